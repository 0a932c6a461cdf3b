/*
 * Fills one level record from a JSON object through a table that maps field names to reader
 * functions. ReadParametreLevels takes the level's name first, then hands each key to its reader
 * and stops at the first failure, adding level and field to the reader's message. A missing key
 * leaves the record's value untouched, so defaults hold only if the caller passes a fresh record,
 * as the FieldCodec for LevelPtr does.
 */
#include "levels/ParametreLevels.h"

#include <functional>
#include <map>

#include "engine/store/SettingsStore.h"

namespace skarvel {

namespace {

using Reader = std::function<bool(const sk::Json&, ParametreLevels&, sk::LoadContext&, std::string&)>;

// Wraps the codec of the member's own type, so one template serves flags, numbers, texts and
// clips. The lambda keeps the pointer to member by value and can outlive this call.
template <class V>
Reader Plain(V ParametreLevels::*member) {
    return [member](const sk::Json& j, ParametreLevels& p, sk::LoadContext& ctx, std::string& err) {
        return sk::FieldCodec<V>::Read(j, p.*member, ctx, err);
    };
}

// Every field a level object may carry, by its name in data.
const std::map<std::string, Reader>& Readers() {
    // Built once, on the first call, then shared. A new field of the struct needs an entry here,
    // or its key is refused as unknown.
    static const std::map<std::string, Reader> readers = {
        {"Multijoueur", Plain(&ParametreLevels::Multijoueur)},
        {"Cars", Plain(&ParametreLevels::Cars)},
        {"Level", Plain(&ParametreLevels::Level)},
        {"Point_arriver", Plain(&ParametreLevels::Point_arriver)},
        {"stars", Plain(&ParametreLevels::stars)},
        {"CR_PA", Plain(&ParametreLevels::CR_PA)},
        {"CR_Stars", Plain(&ParametreLevels::CR_Stars)},
        {"PA_Stars", Plain(&ParametreLevels::PA_Stars)},
        {"CR_PA_Stars", Plain(&ParametreLevels::CR_PA_Stars)},
        {"decompte", Plain(&ParametreLevels::decompte)},
        {"decompteGeneral", Plain(&ParametreLevels::decompteGeneral)},
        {"_NbStars", Plain(&ParametreLevels::_NbStars)},
        {"Illustration",
         [](const sk::Json& j, ParametreLevels& p, sk::LoadContext&, std::string& err) {
             // The comma operator performs the assignment and then yields the returned bool. Null
             // clears the picture; an empty name is accepted too.
             if (j.is_null()) return p.Illustration = {}, true;
             if (!j.is_string()) return err = "expected a picture name", false;
             const std::string name = j.get<std::string>();
             // Picture names become file names: no way out of the picture folder.
             if (name.find("..") != std::string::npos || (!name.empty() && name.front() == '/'))
                 return err = "'" + name + "' is not a valid picture name", false;
             p.Illustration.name = name;
             return true;
         }},
        {"Nb_LifeLvl", Plain(&ParametreLevels::Nb_LifeLvl)},
        {"ChronoLvl", Plain(&ParametreLevels::ChronoLvl)},
        {"StarsLvl", Plain(&ParametreLevels::StarsLvl)},
        {"piecesLvl", Plain(&ParametreLevels::piecesLvl)},
        {"SpawnLife", Plain(&ParametreLevels::SpawnLife)},
        {"SpawnTime", Plain(&ParametreLevels::SpawnTime)},
        {"Panier", Plain(&ParametreLevels::Panier)},
        {"nombrePanier", Plain(&ParametreLevels::nombrePanier)},
        {"Banane", Plain(&ParametreLevels::Banane)},
        {"Nb_Banane", Plain(&ParametreLevels::Nb_Banane)},
        {"Pomme", Plain(&ParametreLevels::Pomme)},
        {"Nb_Pomme", Plain(&ParametreLevels::Nb_Pomme)},
        {"Lettres", Plain(&ParametreLevels::Lettres)},
        {"Mot", Plain(&ParametreLevels::Mot)},
        {"isComingSoon", Plain(&ParametreLevels::isComingSoon)},
        {"Animal", Plain(&ParametreLevels::Animal)},
        {"Lion", Plain(&ParametreLevels::Lion)},
        {"LionFemelle", Plain(&ParametreLevels::LionFemelle)},
        {"Tigre", Plain(&ParametreLevels::Tigre)},
        {"PetitJaguar", Plain(&ParametreLevels::PetitJaguar)},
        {"PetitJaguar1", Plain(&ParametreLevels::PetitJaguar1)},
        {"Music", Plain(&ParametreLevels::Music)},
        {"MusicLevel", Plain(&ParametreLevels::MusicLevel)},
    };
    return readers;
}

}  // namespace

// The level's name is the key, so it must be set before this call: "C10" reads the integer stored
// under "C10".
void ParametreLevels::GetEtoile(const sk::SettingsStore& store) { Etoile = store.GetInt(Level); }

bool ReadParametreLevels(const sk::Json& j, ParametreLevels& out, sk::LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected a level object", false;
    // The name first, so every later error can say which level it is about.
    auto name = j.find("Level");
    // Checked by hand since the table cannot enforce presence. The loop below reads the key a
    // second time with the same result.
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        return err = "field 'Level': expected the level's name (floor letter and number)", false;
    out.Level = name->get<std::string>();
    const auto& readers = Readers();
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto r = readers.find(it.key());
        if (r == readers.end()) {
            // The derived fields are recomputed on the device and never come from data.
            err = "level '" + out.Level + "': unknown field '" + it.key() + "'";
            return false;
        }
        std::string why;
        // On failure, fields read earlier stay written in the record, so a caller should discard
        // it.
        if (!r->second(it.value(), out, ctx, why)) {
            err = "level '" + out.Level + "': field '" + it.key() + "': " + why;
            return false;
        }
    }
    return true;
}

}  // namespace skarvel
