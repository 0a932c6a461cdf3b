#pragma once
// One device of a race, on a bare world: the game state, the race manager with its HUD texts, a
// floor's bonus manager with respawn points and a star field, and the racers' characters, each a
// copy carrying the networked rules. Frames are fixed at 1/60 s and the world is seeded.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "items/GestionneurBonus.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "RaceRoom.h"

namespace skarvel::test {

class RaceDevice {
public:
    RaceDevice(int players, int local, const LevelPtr& level) : room(players, local), world(7) {
        world.Provide<sk::net::NetworkService>(&room);
        sk::GameObject* g = world.CreateObject("Gestionneur");
        state = g->AddComponent<GestionGame>();
        world.RunFrames(1);
        state->Multijoueur = true;
        state->Actuel_Level = level;
        state->Keys = 4;
        state->NomJoueur = room.Nickname();

        sk::GameObject* floor = world.CreateObject("Bonus");
        bonus = floor->AddComponent<GestionneurBonus>();
        for (int i = 0; i < 3; ++i) {
            sk::GameObject* p = world.CreateObject("Respawn" + std::to_string(i));
            p->transform.SetPosition(glm::vec3(10.0f * i, 0.0f, 5.0f));
            bonus->RepawnsPlayer.emplace_back(p);
        }
        sk::GameObject* field = world.CreateObject("StarField");
        field->transform.SetPosition(glm::vec3(0.0f, 2.0f, 0.0f));
        field->transform.localScale = glm::vec3(8.0f, 1.0f, 4.0f);
        bonus->champsStars.emplace_back(field);

        sk::GameObject* m = world.CreateObject("GestionneurMultiplayer");
        race = m->AddComponent<GestionneurMultiplayer>();
        race->LevelActuel = level;
        race->vie = level->Nb_LifeLvl;
        race->decompte = level->decompte;
        race->decompteGeneral = level->decompteGeneral;
        race->StarsGO.name = "Star";
        race->GestionBonus.Reset(bonus);
        race->TxtInfoGame.Reset(Text("Info"));
        race->TxtVie.Reset(Text("Vie"));
        race->TxtDecompte.Reset(Text("Decompte"));
        world.RunFrames(1);
    }

    // A copy of player `actor`'s character; owned here when `actor` is the local player.
    PersonnageMultiplayer* Racer(int actor) {
        sk::GameObject* o = world.CreateObject("Racer" + std::to_string(actor));
        o->tag = "Player";
        auto* p = o->AddComponent<PersonnageMultiplayer>();
        p->viewId = sk::net::ViewId{actor * 1000 + 1};
        if (room.LocalPlayer().actorNumber == actor) room.mine.push_back(p->viewId);
        world.RunFrames(1);
        return p;
    }

    sk::Text* Text(const std::string& name) {
        return world.CreateObject(name)->AddComponent<sk::Text>();
    }

    void RunFor(double seconds) { world.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    RaceRoom room;
    sk::World world;
    GestionGame* state = nullptr;
    GestionneurBonus* bonus = nullptr;
    GestionneurMultiplayer* race = nullptr;
};

inline LevelPtr RaceLevel(bool starsLevel, int nbStars = 5) {
    auto l = std::make_shared<ParametreLevels>();
    l->Level = "A1";
    l->Multijoueur = true;
    l->Nb_LifeLvl = 3;
    l->decompte = 60.0f;
    l->decompteGeneral = 90.0f;
    if (starsLevel) {
        l->stars = true;
        l->StarsLvl = true;
        l->_NbStars = nbStars;
    } else {
        l->Point_arriver = true;
    }
    return l;
}

}  // namespace skarvel::test
