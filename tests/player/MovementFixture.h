#pragma once
// A character on a flat floor, in a headless game with no scene: the real character template, a
// touch joystick the script can hold, and the game state when a test needs the inventory.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "player/Deplacement.h"
#include "player/DeplacementRegistry.h"
#include "progression/GestionneurJobs.h"

namespace skarvel::test {

class MovementWorld {
public:
    static HeadlessOptions NoScene() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    explicit MovementWorld(bool withState = false, const std::string& character = "Personnage0")
        : game_(std::make_unique<HeadlessGame>(NoScene())) {
        RegisterMovementComponents(sk::ComponentRegistry::Global());
        if (withState) state = &BuildGestionneur(*game_);
        sk::World& w = World();
        sk::GameObject* floor = w.CreateObject("Floor");
        floor->transform.SetPosition({0.0f, -0.5f, 100.0f});
        floor->AddComponent<sk::BoxCollider>()->size = glm::vec3(200.0f, 1.0f, 400.0f);

        sk::GameObject* pad = w.CreateObject("Joystick");
        joystick = pad->AddComponent<sk::OnScreenJoystick>();
        joystick->areaMin = {0.0f, 0.0f};
        joystick->areaMax = {400.0f, 400.0f};

        hero = w.Instantiate(character, glm::vec3(0.0f, 0.05f, 0.0f));
        if (!hero) {
            ADD_FAILURE() << "the character template " << character << " did not load";
            return;
        }
        move = hero->GetComponent<Deplacement>();
        capsule = hero->GetComponent<sk::CharacterController>();
        move->variableJoystick.Reset(joystick);
    }

    sk::World& World() { return game_->World(); }
    HeadlessGame& Game() { return *game_; }
    sk::ScriptedInput& Script() { return *game_->Input(); }

    // Past the opening idle, play started, standing on the floor.
    void Launch() {
        move->PartieLancer = true;
        World().RunFor(move->temps_Idle + 0.2);
    }
    // Holds the joystick at (h, v) in -1..1 (a finger on its area); (0, 0) lets go. A new finger
    // lands on the centre and reaches its place one frame later.
    void Stick(float h, float v) {
        if (h == 0.0f && v == 0.0f) {
            if (held_) Script().TouchUp(1, finger_);
            held_ = false;
            return;
        }
        // The area is 400 px wide from the bottom-left corner; window pixels count from the top.
        const glm::vec2 centre{200.0f, 720.0f - 200.0f};
        finger_ = centre + glm::vec2(h * 200.0f, -v * 200.0f);
        if (!held_) {
            Script().TouchDown(1, centre);
            const glm::vec2 to = finger_;
            Script().At(1, [to](sk::ScriptedInput& s) { s.TouchMove(1, to); });
        } else {
            Script().TouchMove(1, finger_);
        }
        held_ = true;
    }
    int Jumps() const { return state && state->jobs ? state->jobs->Jb_jump : -1; }

    GestionGame* state = nullptr;
    sk::GameObject* hero = nullptr;
    Deplacement* move = nullptr;
    sk::CharacterController* capsule = nullptr;
    sk::OnScreenJoystick* joystick = nullptr;

private:
    std::unique_ptr<HeadlessGame> game_;
    glm::vec2 finger_{0.0f};
    bool held_ = false;
};

}  // namespace skarvel::test
