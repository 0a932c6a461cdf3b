#pragma once
// A driven wheel: a motor torque spins it up against rolling resistance, and a spinning wheel that
// touches nothing in particular pushes its car's body forward along the car's own axis. The engine
// offers no wheel collider, so the wheeled car drives through these.

#include "engine/core/Component.h"

namespace skarvel {

class WheelVolume : public sk::Component {
public:
    float radius = 0.35f;         // wheel radius, units
    float inertia = 1.0f;         // resistance to spinning up
    float rollingDrag = 0.5f;     // share of the spin lost per second
    float motorTorque = 0.0f;     // set every frame by the car
    float rpm = 0.0f;             // turns per minute, read by the car for its wheel meshes

    void FixedUpdate() override;
};

}  // namespace skarvel
