#pragma once
// A single-player level as the player meets it: "MainGame" opened on a level definition built by
// the test, the floor loaded, the real character spawned and launched by the level manager.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "player/ButtonEvent.h"
#include "player/Deplacement.h"
#include "player/DeplacementRegistry.h"
#include "player/GestionneurBooster.h"
#include "player/GestionneurOnePlayer.h"
#include "player/ColliderPlayer.h"
#include "player/PersonnageOnePlayer.h"
#include "stage/GestionCamera.h"

namespace skarvel::test {

// Runs a test's action inside the next frame's updates, where the game's own handlers run (a
// scene change asked there happens at the end of that frame, as in play).
class FrameAction : public sk::Component {
public:
    std::function<void()> action;
    void Update() override {
        if (action) std::exchange(action, nullptr)();
        world().Destroy(&gameObject());
    }
};

inline HeadlessOptions PlayingPlayer() {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}, {"Turbo", 3}, {"Magnet", 3}, {"Finder", 3}};
    return o;
}

inline LevelPtr PlayLevel(const std::function<void(ParametreLevels&)>& set = {}) {
    auto l = std::make_shared<ParametreLevels>();
    l->Level = "A2";
    l->Nb_LifeLvl = 3;
    l->decompte = 60;
    l->decompteGeneral = 120;
    if (set) set(*l);
    return l;
}

class PlayLevelFixture {
public:
    PlayLevelFixture() : game(std::make_unique<HeadlessGame>(PlayingPlayer())) {
        RegisterMovementComponents(sk::ComponentRegistry::Global());
    }

    // Opens "MainGame" on `level`; with `launch`, runs until the character's opening idle is over
    // and the countdown runs.
    void Open(const LevelPtr& level, bool launch = true) {
        game->RunFrames(1);
        GestionGame& g = game->State();
        g.Actuel_Level = level;
        g.Multijoueur = false;
        g.personnage = {sk::TemplateRef{"Personnage0"}};
        g.Index_joueur = 0;
        ASSERT_TRUE(game->LoadScene("MainGame"));
        manager = World().FindObjectOfType<GestionneurOnePlayer>(true);
        ASSERT_NE(manager, nullptr);
        if (!launch) return;
        ASSERT_TRUE(game->RunUntil([&] { return manager->PartieLancer; }, 10.0)) << "the level never launched";
        ASSERT_TRUE(manager->player);
        hero = manager->player.get();
        perso = hero->GetComponent<PersonnageOnePlayer>();
        ASSERT_NE(perso, nullptr) << "the character template lacks its contact rules";
        ASSERT_TRUE(game->RunUntil([&] { return manager->paramettreIdle; }, 10.0)) << "the opening idle never ended";
    }

    sk::World& World() { return game->World(); }
    // `action` inside one frame, then that frame's end.
    void InFrame(std::function<void()> action) {
        World().CreateObject("TestAction")->AddComponent<FrameAction>()->action = std::move(action);
        game->RunFrames(1);
    }
    GestionGame& State() { return game->State(); }
    std::string Info() const { return manager->TxtInfoGame ? manager->TxtInfoGame->text : std::string("<no info line>"); }
    bool Finished() { return game->IsLoaded("FinishLevel"); }

    // A trigger volume standing somewhere in the level, for contacts the test hands over itself.
    sk::Collider& Volume(const std::string& name, const std::string& tag) {
        sk::GameObject* o = World().CreateObject(name);
        o->tag = tag;
        o->transform.SetPosition({0.0f, -50.0f, 0.0f});
        auto* box = o->AddComponent<sk::BoxCollider>();
        box->isTrigger = true;
        return *box;
    }

    std::unique_ptr<HeadlessGame> game;
    GestionneurOnePlayer* manager = nullptr;
    sk::GameObject* hero = nullptr;
    PersonnageOnePlayer* perso = nullptr;
};

}  // namespace skarvel::test
