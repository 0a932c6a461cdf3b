/*
 * Feeds one torque value to four wheels each frame and turns the meshes to match, taking the speed
 * that WheelVolume computes in its own fixed step.
 */
#include "hazards/S_CarController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace skarvel {

void S_CarController::Update() {
    const float dt = time().deltaTime;
    const float torque = Torque * Acceleration * dt;
    for (auto* w : {&BL_, &BR_, &FL_, &FR_})
        if (WheelVolume* wheel = w->get()) wheel->motorTorque = torque;
    // `FL` stands for the whole mesh set: if it is unset, none of the four meshes turn.
    if (!FL) return;
    const float rpm = BR_ ? BR_->rpm : 0.0f;
    // Turns per minute become degrees for this frame: 60 rpm over 0.02 s gives 7.2 degrees.
    const float degrees = dt * (rpm / 60.0f * 360.0f);
    for (auto* m : {&FL, &FR, &BR, &BL})
        if (sk::GameObject* mesh = m->get()) mesh->transform.Rotate(glm::vec3(degrees, 0.0f, 0.0f));
}

void S_CarController::OnCollisionEnter(sk::Collision& collision) {
    if (!collision.gameObject) return;
    if (collision.gameObject->name == "limite" || collision.gameObject->CompareTag("Car"))
        world().Destroy(&gameObject());
}

}  // namespace skarvel
