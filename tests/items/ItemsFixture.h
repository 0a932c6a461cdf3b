#pragma once
// A single-player level opened on a test-built definition, with the floor's bonus manager and
// helpers to drop pickups next to (or away from) the real character.

#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "items/GestionneurBonus.h"
#include "items/MagnetEffect.h"
#include "player/PlayFixture.h"

namespace skarvel::test {

class ItemsLevel : public PlayLevelFixture {
public:
    void OpenLevel(const LevelPtr& level) {
        Open(level);
        bonus = World().FindObjectOfType<GestionneurBonus>(true);
        ASSERT_NE(bonus, nullptr) << "the floor has no bonus manager";
        booster = World().FindObjectOfType<GestionneurBooster>(true);
        ASSERT_NE(booster, nullptr);
    }

    // A template instance well away from the character, so nothing touches it by itself.
    sk::GameObject* Spawn(const std::string& tpl, glm::vec3 at = {0.0f, 1.0f, -30.0f}) {
        sk::GameObject* o = World().Instantiate(tpl, at);
        EXPECT_NE(o, nullptr) << "template " << tpl;
        return o;
    }

    // The magnet field the character carries.
    MagnetEffect* Magnet() { return hero->GetComponentInChildren<MagnetEffect>(true); }

    void Frames(int n) { game->RunFrames(n); }

    sk::CapsuleCollider& Body() { return *hero->GetComponent<sk::CapsuleCollider>(); }
    sk::CharacterController& Mover() { return *hero->GetComponent<sk::CharacterController>(); }

    template <class T>
    size_t Count() { return World().FindObjectsOfType<T>().size(); }

    GestionneurBonus* bonus = nullptr;
    GestionneurBooster* booster = nullptr;
};

}  // namespace skarvel::test
