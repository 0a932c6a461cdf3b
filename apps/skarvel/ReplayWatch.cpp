#include "ReplayWatch.h"

#include <SDL.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "player/GestionneurOnePlayer.h"
#include "replay/ReplayPlayer.h"

namespace skarvel {

namespace {
// The result screen stays up this long after the run before the window closes.
constexpr double kLingerSeconds = 4.0;
}

void ReplayWatch::Keys() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    const SDL_Scancode codes[6] = {SDL_SCANCODE_SPACE, SDL_SCANCODE_1, SDL_SCANCODE_2,
                                   SDL_SCANCODE_4, SDL_SCANCODE_C, SDL_SCANCODE_ESCAPE};
    for (int i = 0; i < 6; ++i) {
        const bool down = keys && keys[codes[i]];
        const bool pressed = down && !held_[i];
        held_[i] = down;
        if (!pressed) continue;
        switch (i) {
        case 0: paused_ = !paused_; break;
        case 1: speed_ = 1; break;
        case 2: speed_ = 2; break;
        case 3: speed_ = 4; break;
        case 4: view_ = (view_ + 1) % 3; break;
        case 5: leave_ = true; break;
        }
    }
}

void ReplayWatch::PlaceCamera(sk::World& world) {
    auto* level = world.FindObjectOfType<GestionneurOnePlayer>();
    if (view_ == 0 || !level || !level->player) {
        if (camera_) camera_->SetActive(false);
        return;
    }
    if (!camera_) {
        sk::GameObject* obj = world.CreateObject("ReplayCamera");
        auto* cam = obj->AddComponent<sk::Camera>();
        cam->depth = 1000;   // above every camera of the level while it is chosen
        camera_ = sk::Ref<sk::GameObject>(obj);
    }
    camera_->SetActive(true);
    const glm::vec3 target = level->player->transform.position() + glm::vec3(0, 1, 0);
    const glm::vec3 eye = target + (view_ == 1 ? glm::vec3(0, 45, -25) : glm::vec3(22, 6, 0));
    camera_->transform.SetPosition(eye);
    camera_->transform.SetForward(glm::normalize(target - eye));
}

bool ReplayWatch::Frame(sk::World& world, double dt) {
    Keys();
    if (leave_) return false;
    if (player_.finished()) {
        lingered_ += dt;
        if (lingered_ > kLingerSeconds) return false;
    }
    const int steps = paused_ ? 0 : speed_;
    float frameDt = 0.0f;
    for (int i = 0; i < steps; ++i) {
        if (!player_.NextFrame(frameDt)) {
            if (!player_.finished()) return false;
            world.Step(static_cast<float>(dt));   // the result screen stays up a moment
            break;
        }
        PlaceCamera(world);
        world.Step(frameDt);
    }
    if (steps == 0) {
        PlaceCamera(world);
        if (auto* renderer = world.GetSystem<sk::GLRenderer>()) renderer->Render(world);
    }
    return true;
}

}  // namespace skarvel
