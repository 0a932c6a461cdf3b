#include "player/CameraScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace skarvel {

namespace {
constexpr float kChaseHeight = 20.0f;
constexpr float kNearBack = 20.0f;
constexpr float kFarBack = 60.0f;
constexpr float kSideBack = 10.0f;
const glm::vec3 kEyeOffset{0.0f, 3.7f, 0.0f};
const glm::vec3 kFpsRest{0.0f, 2.3f, 0.0f};
// Share of the way to the target a chase view covers each second: quick enough that a running
// character stays at the same size on screen, slow enough to soften jumps and turns.
constexpr float kFollowRate = 4.0f;
}  // namespace

float CameraScript::BlendFactor(float smoothDeltaTime) { return std::clamp(smoothDeltaTime * kFollowRate, 0.0f, 1.0f); }

void CameraScript::Start() {
    if (name() == "CameraFPS") PosD = kEyeOffset;
}

bool CameraScript::Target(const glm::vec3& c, glm::vec3& t) {
    const std::string& n = name();
    if (n == "Camera3" || n == "Camera4") {
        PosD = glm::vec3(c.x + pos.x, c.y + pos.y + kChaseHeight, c.z + pos.z - kNearBack);
        t = PosD;
    } else if (n == "Camera1") {
        PosD = glm::vec3(c.x + pos.x, c.y + pos.y + kChaseHeight, c.z + pos.z - kFarBack);
        t = PosD;
    } else if (n == "CameraFPS") {
        // PosD stays the fixed eye offset here and pos is overwritten, the reverse of the chase
        // views, where pos is the input.
        pos = c + PosD;
        t = pos;
    } else {
        return false;
    }
    return true;
}

void CameraScript::LateUpdate() {
    // A character that is gone leaves the camera where it is.
    sk::GameObject* who = personnage.get();
    if (!who) return;
    glm::vec3 t;
    if (!Target(who->transform.position(), t)) return;
    const glm::vec3 p = transform().position();
    Smooth = p + (t - p) * BlendFactor(time().smoothDeltaTime);
    transform().SetPosition(Smooth);
}

void CameraScript::Setposition() {
    if (name() == "CameraFPS") transform().SetPosition(kFpsRest);
}

void CameraScript::SetCameraCoter() {
    // Rotate adds to the current turn, so without this latch a second call would turn the camera
    // further.
    if (CameraCoter) return;
    CameraCoter = true;
    transform().Rotate(RotationCameraCoter);
    if (sk::GameObject* who = personnage.get()) CameraPositionCoter.z = who->transform.position().z + pos.z - kSideBack;
    transform().SetPosition(Smooth);
}

}  // namespace skarvel
