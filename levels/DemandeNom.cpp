/*
 * Shows the name panel at start when the game state has no chosen name, then cleans the typed
 * text, stores it and hides the panel.
 */
#include "levels/DemandeNom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"

namespace skarvel {

DemandeNom::DemandeNom() { OfferCall("Valider", &DemandeNom::Valider); }

std::string DemandeNom::Clean(const std::string& text) {
    const size_t from = text.find_first_not_of(" \t");
    if (from == std::string::npos) return "";
    std::string name = text.substr(from, text.find_last_not_of(" \t") - from + 1);
    // Cut on whole characters, never inside one.
    size_t at = 0, count = 0;
    // The lead byte gives the length of a UTF-8 character, so the limit counts characters, not
    // bytes: sixteen "é" keep 32 bytes. The min below covers a last character whose bytes run past
    // the end.
    while (at < name.size() && count < kLongest) {
        const unsigned char c = static_cast<unsigned char>(name[at]);
        at += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++count;
    }
    return name.substr(0, std::min(at, name.size()));
}

void DemandeNom::Start() {
    GestionGame* g = GestionGame::Instance(world());
    const bool ask = g && !g->NameChosen();
    if (PanelNom) PanelNom->SetActive(ask);
}

// The argument is ignored; Valider reads the entry field itself.
void DemandeNom::SetNom(const std::string&) { Valider(); }

void DemandeNom::Valider() {
    GestionGame* g = GestionGame::Instance(world());
    const std::string name = champ ? Clean(champ->text()) : "";
    if (!g || name.empty()) return;   // nothing typed yet: the question stays
    g->Nameplayer(name);
    if (nameUser) nameUser->text = name;
    if (PanelNom) PanelNom->SetActive(false);
}

}  // namespace skarvel
