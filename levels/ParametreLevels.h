#pragma once
// One level's definition: the challenge it sets, its timings, lives, collectibles, animals and
// music, plus three fields the selection screen derives on this device (Etoile, disponible,
// isDernierlevel). Levels live in the catalogue (LevelGame) and are shared by pointer, so the
// selection screen, the tiles and the game state all see the same record.
//
// In data (the catalogue file), one JSON object per level with the field names below; every key
// but "Level" is optional and defaults as written here. Illustration is a picture name,
// MusicLevel a clip name.

#include <memory>
#include <string>

#include "engine/audio/ClipRef.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/PictureRef.h"

namespace sk {
class SettingsStore;
}

namespace skarvel {

struct ParametreLevels {
    bool Multijoueur = false;     // offered for online races
    bool Cars = false;            // traffic ambience at level start
    std::string Level;            // "A1", "C10": floor letter + number; also its star key
    // Challenges, tested in this order; the first set wins.
    bool Point_arriver = false;
    bool stars = false;
    bool CR_PA = false;
    bool CR_Stars = false;
    bool PA_Stars = false;
    bool CR_PA_Stars = false;
    float decompte = 0.0f;         // seconds: countdown of timed challenges and chrono levels
    float decompteGeneral = 0.0f;  // seconds: time limit of every other level
    int _NbStars = 0;
    sk::PictureRef Illustration;
    int Nb_LifeLvl = 0;
    bool ChronoLvl = false;
    bool StarsLvl = false;
    bool piecesLvl = false;
    bool SpawnLife = false;        // trap spawners placed at level start
    bool SpawnTime = false;        // time bonuses spawned during single-player play
    int Etoile = 0;                // best stars on this device, filled by GetEtoile
    bool disponible = false;       // unlocked; maintained by the selection screen
    bool Panier = false;
    int nombrePanier = 0;
    bool Banane = false;
    int Nb_Banane = 0;
    bool Pomme = false;
    int Nb_Pomme = 0;
    bool Lettres = false;
    std::string Mot;
    bool isDernierlevel = false;   // furthest unlocked level; maintained by the selection screen
    bool isComingSoon = false;     // placeholder that can be selected but never played
    bool Animal = false;
    bool Lion = false;
    bool LionFemelle = false;
    bool Tigre = false;
    bool PetitJaguar = false;
    bool PetitJaguar1 = false;
    bool Music = false;
    sk::ClipRef MusicLevel;

    // Etoile = the integer stored under the level's name (0 when absent).
    void GetEtoile(const sk::SettingsStore& store);
    // The floor letter of the level (its name's first character), or "" for an unnamed level.
    std::string FloorScene() const { return Level.empty() ? std::string() : Level.substr(0, 1); }
    // A flag goal is part of the challenge (Point_arriver, PA_Stars, CR_PA or CR_PA_Stars).
    bool HasFlagGoal() const { return Point_arriver || PA_Stars || CR_PA || CR_PA_Stars; }
    // A timed challenge (CR_PA, CR_Stars, CR_PA_Stars).
    bool IsTimedChallenge() const { return CR_PA || CR_Stars || CR_PA_Stars; }
};

using LevelPtr = std::shared_ptr<ParametreLevels>;

// Reads one level object; errors name the level (by its "Level" when known) and the field.
bool ReadParametreLevels(const sk::Json& j, ParametreLevels& out, sk::LoadContext& ctx, std::string& err);

}  // namespace skarvel

namespace sk {
template <>
struct FieldCodec<skarvel::LevelPtr> {
    static bool Read(const Json& j, skarvel::LevelPtr& v, LoadContext& ctx, std::string& err) {
        v = std::make_shared<skarvel::ParametreLevels>();
        return skarvel::ReadParametreLevels(j, *v, ctx, err);
    }
};
}  // namespace sk
