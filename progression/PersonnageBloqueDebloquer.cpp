#include "progression/PersonnageBloqueDebloquer.h"

#include <cctype>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace skarvel {

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The shortest decimal form that reads back as the same value: 8 -> "8", 8.5 -> "8.5".
std::string Decimal(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

PersonnageBloqueDebloquer::PersonnageBloqueDebloquer() { OfferCall("InfoPerso", &PersonnageBloqueDebloquer::InfoPerso); }

void PersonnageBloqueDebloquer::Start() { InfoPerso(); }

std::string PersonnageBloqueDebloquer::CardText(const std::string& name, float vitesse, const std::string& saut,
                                                const std::string& glisser) {
    // The rating is written as the speed followed by "0%": a speed of 8 reads "80%", which is
    // how the cards are authored (8.5 reads "8.50%").
    return "Name : " + Upper(name) + "\n" + "Speed : " + Decimal(vitesse) + "0%" + "\n" + "Jump : " + Upper(saut) +
           "\n" + "Slide : " + Upper(glisser);
}

void PersonnageBloqueDebloquer::InfoPerso() {
    if (!infoTxT) return;
    auto* t = infoTxT->GetComponent<sk::Text>();
    if (!t) return;
    t->text.clear();
    t->text = CardText(gameObject().name, vitesse, saut, glisser);
}

}  // namespace skarvel
