/*
 * Plays a recorded run in the window under keyboard control. An SDL event watch queues key presses
 * in pressed_; once per window frame, Frame applies them, refreshes the strip, then steps the
 * world through as many replay frames as the speed asks. Frame returns false once the watcher
 * leaves, the result screen has lingered or the replay stops before it is finished.
 */
#include "ReplayWatch.h"

#include <SDL.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GLRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/GestionneurOnePlayer.h"
#include "replay/ReplayPlayer.h"
#include "services/ui/OverlayWidgets.h"

namespace skarvel {

namespace {
// The result screen stays up this long after the run before the window closes.
constexpr double kLingerSeconds = 4.0;
}

ReplayWatch::ReplayWatch(ReplayPlayer& player) : player_(player) { SDL_AddEventWatch(&ReplayWatch::OnEvent, this); }

// SDL matches a watch by callback and pointer together, so both must equal those given in the
// constructor; left registered, it would be called with a dead object.
ReplayWatch::~ReplayWatch() { SDL_DelEventWatch(&ReplayWatch::OnEvent, this); }

// Every key press is seen, even one pressed and released between two frames.
int ReplayWatch::OnEvent(void* self, SDL_Event* event) {
    if (event->type == SDL_KEYDOWN && !event->key.repeat)
        static_cast<ReplayWatch*>(self)->pressed_.push_back(event->key.keysym.scancode);
    return 0;
}

void ReplayWatch::Keys() {
    // Presses apply in the order they came: two Spaces within one frame cancel out, and 2 then 4
    // leaves speed 4.
    for (int code : pressed_) {
        switch (code) {
        case SDL_SCANCODE_SPACE: paused_ = !paused_; break;
        case SDL_SCANCODE_1: speed_ = 1; break;
        case SDL_SCANCODE_2: speed_ = 2; break;
        case SDL_SCANCODE_4: speed_ = 4; break;
        case SDL_SCANCODE_C: view_ = (view_ + 1) % 3; break;
        case SDL_SCANCODE_ESCAPE: leave_ = true; break;
        default: break;
        }
    }
    pressed_.clear();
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
    // The offsets lie along the world's axes, so neither view turns with the player.
    const glm::vec3 eye = target + (view_ == 1 ? glm::vec3(0, 45, -25) : glm::vec3(22, 6, 0));
    camera_->transform.SetPosition(eye);
    camera_->transform.SetForward(glm::normalize(target - eye));
}

void ReplayWatch::ShowStrip(sk::World& world) {
    if (!strip_) {
        sk::GameObject* canvas = OverlayWidgets::Canvas(world, "ReplayStrip", 900);
        world.DontDestroyOnLoad(canvas);
        // Nothing of it catches the pointer: the run's own clicks land where they did.
        OverlayWidgets::Panel(*canvas, "Back", {0, -338}, {980, 40}, sk::Color{0, 0, 0, 0.55f})->raycastTarget = false;
        strip_ = sk::Ref<sk::Text>(OverlayWidgets::Label(*canvas, "Keys", {0, -338}, {960, 36}, "", 20));
    }
    static const char* kViews[] = {"level camera", "high view", "side view"};
    const std::string state = paused_ ? "PAUSED" : speed_ == 1 ? "REPLAY" : "REPLAY x" + std::to_string(speed_);
    strip_->SetText(state + "   " + player_.run().level + ", " + kViews[view_] +
                    "   Space pause   1 2 4 speed   C camera   Esc leave");
}

bool ReplayWatch::Frame(sk::World& world, double dt) {
    Keys();
    ShowStrip(world);
    if (leave_) return false;
    // This counts window time even while paused, so Space does not hold the result screen open.
    if (player_.finished()) {
        lingered_ += dt;
        if (lingered_ > kLingerSeconds) return false;
    }
    const int steps = paused_ ? 0 : speed_;
    float frameDt = 0.0f;
    // Speed adds steps instead of stretching them: at 4 the world takes four steps, each of the
    // length NextFrame gave, not one step four times as long.
    for (int i = 0; i < steps; ++i) {
        if (!player_.NextFrame(frameDt)) {
            if (!player_.finished()) return false;
            world.Step(static_cast<float>(dt));   // the result screen stays up a moment
            break;
        }
        PlaceCamera(world);
        world.Step(frameDt);
    }
    // No Step runs while paused, so the picture is drawn here; a view change or new strip text
    // still shows.
    if (steps == 0) {
        PlaceCamera(world);
        if (auto* renderer = world.GetSystem<sk::GLRenderer>()) renderer->Render(world);
    }
    return true;
}

}  // namespace skarvel
