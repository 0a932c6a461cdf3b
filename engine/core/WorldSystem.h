#pragma once
// An engine system hooked into the frame loop (physics, input, animation, audio, drawing). Each
// hook runs at its fixed place in the frame order; systems run in the order they were added.

namespace sk {

class World;
class GameObject;

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Before the fixed block: read this frame's input.
    virtual void SampleInput(World&) {}
    // Inside the fixed block, after every FixedUpdate: step the simulation and deliver its events.
    virtual void FixedStep(World&, float /*dt*/) {}
    // After sequences and scheduled calls: advance animators and apply root motion.
    virtual void Animate(World&, float /*dt*/) {}
    // After LateUpdate and the destruction sweep, before drawing.
    virtual void EndFrame(World&) {}
    // Draw the frame (not called in headless runs without a renderer).
    virtual void Render(World&) {}
    // An object's active state in the hierarchy changed (colliders follow it).
    virtual void OnActiveChanged(GameObject&, bool /*active*/) {}
};

}  // namespace sk
