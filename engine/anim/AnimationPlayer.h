#pragma once
// What the animator and the simple animation component share: a graph playing on a state machine,
// the speed and time base, root motion, and the pose of the object's named parts. The
// AnimatorSystem steps every active, enabled player once a frame after scheduled calls; a
// disabled player stands still (its pose stays where it was).
//
// Pose: each graph part is looked up under the object (a descendant name or path; "." is the
// object itself) the first time the pose is applied; its local position, rotation and scale at
// that moment are its rest pose, and every frame the state's channels are applied on top of it
// (rest + offset, rest * rotation, rest * scale). Only what some state of the graph animates is
// written: a part whose position no channel moves keeps whatever position code gives it. With
// applyPose off the pose is only computed, for whoever draws it.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimController.h"
#include "engine/anim/AnimStateMachine.h"
#include "engine/core/Component.h"

namespace sk {

class AnimationPlayer : public Component {
public:
    AnimController controller;        // the graph (see AnimController.h)
    float speed = 1.0f;               // playback rate; 0 freezes the time and the root motion
    bool applyRootMotion = false;     // move the object by the playing state's root motion
    bool applyPose = true;            // write the pose into the named child parts
    bool unscaledTime = false;        // play on wall time, through pauses (time scale 0)

    // Resolves a controller named but not loaded yet (an error is printed) and starts it.
    void Awake() override;

    // Plays another graph from its entry state; false (nothing changes) when it cannot be loaded.
    bool SetController(const std::string& graphName, std::string& error);
    // Plays `graph` from its entry state (null stops playing anything).
    void SetController(std::shared_ptr<const AnimGraph> graph);
    bool hasGraph() const { return machine_.graph() != nullptr; }

    // The playing state's name ("" without a graph) and normalised time (see AnimStateMachine).
    const std::string& currentStateName() const { return machine_.currentStateName(); }
    float normalizedTime() const { return machine_.normalizedTime(); }
    bool IsInState(std::string_view state) const { return machine_.currentStateName() == state; }

    // The pose of every graph part after the last step, in graph order.
    const std::vector<PartPose>& Pose() const { return pose_; }
    // The pose of one part, or null when the graph does not animate it.
    const PartPose* PoseOf(std::string_view part) const;

    // One frame: advances `dt` seconds (times `speed`) when playing and returns the root motion
    // of that time in the object's local axes. Called by the AnimatorSystem.
    glm::vec3 Step(float dt);
    // Writes the pose into the bound parts (when applyPose). Called by the AnimatorSystem.
    void ApplyPose();

    AnimStateMachine& machine() { return machine_; }
    const AnimStateMachine& machine() const { return machine_; }

protected:
    // Whether time moves on this frame (the simple animation component can be stopped).
    virtual bool Advancing() const { return true; }
    // Whether the graph's transitions move it from state to state (the animator), or the playing
    // state simply runs (the simple animation component plays one clip).
    virtual bool FollowsTransitions() const { return true; }
    // Called after each step that moved time on.
    virtual void AfterStep() {}
    // Puts every bound part back at its rest pose and forgets the binding.
    void RestoreRestPose();
    // Starts the controller's graph when the machine plays another one.
    void Sync();
    // Re-reads the pose from the machine and applies it (after a jump in time).
    void RefreshPose();

private:
    struct BoundPart {
        Ref<GameObject> object;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    void Bind();

    AnimStateMachine machine_;
    std::vector<PartPose> pose_;
    std::vector<BoundPart> bound_;
    const AnimGraph* boundGraph_ = nullptr;
};

}  // namespace sk
