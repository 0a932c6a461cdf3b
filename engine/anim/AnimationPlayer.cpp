/*
 * Runs a state machine for one object and carries its pose to the named parts. Step syncs the
 * machine with the controller, advances it and evaluates the pose; ApplyPose, called separately,
 * binds the parts when needed and writes that pose relative to the rest values Bind recorded. A
 * change of graph goes through Sync, which undoes the old binding first.
 */
#include "engine/anim/AnimationPlayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/AnimGraphLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sk {

void AnimationPlayer::Awake() {
    if (!controller.graph && !controller.name.empty()) {
        std::string error;
        controller.graph = AnimGraphLibrary::Resolve(&world(), controller.name, error);
        if (!controller.graph) std::fprintf(stderr, "object '%s': animator: %s\n", name().c_str(), error.c_str());
    }
    Sync();
}

bool AnimationPlayer::SetController(const std::string& graphName, std::string& error) {
    auto graph = AnimGraphLibrary::Resolve(&world(), graphName, error);
    if (!graph) return false;
    SetController(std::move(graph));
    return true;
}

void AnimationPlayer::SetController(std::shared_ptr<const AnimGraph> graph) {
    controller = AnimController(std::move(graph));
    Sync();
}

void AnimationPlayer::Sync() {
    // Graphs are compared by pointer, so the one already playing keeps its state and time, and
    // Step can call this each frame.
    if (controller.graph == machine_.sharedGraph()) return;
    // Must come before Reset: boundGraph_ is a raw pointer to the old graph, which the machine
    // still shares ownership of here.
    RestoreRestPose();
    machine_.Reset(controller.graph);
    machine_.EvaluatePose(pose_);
}

void AnimationPlayer::RefreshPose() {
    machine_.EvaluatePose(pose_);
    ApplyPose();
}

const PartPose* AnimationPlayer::PoseOf(std::string_view part) const {
    for (const PartPose& p : pose_)
        if (p.part == part) return &p;
    return nullptr;
}

glm::vec3 AnimationPlayer::Step(float dt) {
    Sync();
    glm::vec3 motion(0.0f);
    if (Advancing() && dt > 0.0f && speed > 0.0f) {
        motion = machine_.Advance(dt * speed, FollowsTransitions());
        AfterStep();
    }
    machine_.EvaluatePose(pose_);
    return motion;
}

void AnimationPlayer::Bind() {
    const AnimGraph* graph = machine_.graph();
    // One entry per graph part, found or not, so that an index means the same part here, in pose_
    // and in partUse.
    bound_.assign(graph->parts.size(), {});
    for (size_t p = 0; p < bound_.size(); ++p) {
        Transform* t = graph->parts[p] == "." ? &transform() : transform().Find(graph->parts[p]);
        if (!t) continue;   // a part this model lacks is simply not drawn moving
        bound_[p] = {Ref<GameObject>(&t->gameObject()), t->localPosition, t->localRotation, t->localScale};
    }
    boundGraph_ = graph;
}

void AnimationPlayer::ApplyPose() {
    if (!applyPose || !machine_.graph()) return;
    if (boundGraph_ != machine_.graph()) Bind();
    const size_t n = std::min(bound_.size(), pose_.size());
    for (size_t p = 0; p < n; ++p) {
        GameObject* part = bound_[p].object.get();
        if (!part) continue;
        Transform& t = part->transform;
        const AnimGraph::PartUse& use = machine_.graph()->partUse[p];
        // Built from the rest value, not the current one, so nothing accumulates: a rest height of
        // 2 with a steady offset of 0.5 gives 2.5 on every frame.
        if (use.offset) t.localPosition = bound_[p].position + pose_[p].offset;
        if (use.rotation) t.localRotation = bound_[p].rotation * pose_[p].rotation;
        if (use.scale) t.localScale = bound_[p].scale * pose_[p].scale;
    }
}

void AnimationPlayer::RestoreRestPose() {
    const AnimGraph* graph = boundGraph_;
    for (size_t p = 0; p < bound_.size(); ++p) {
        const BoundPart& b = bound_[p];
        GameObject* part = b.object.get();
        if (!part || !graph || p >= graph->partUse.size()) continue;
        const AnimGraph::PartUse& use = graph->partUse[p];
        // Channels the graph leaves alone stay as they are, since other code may have moved them.
        if (use.offset) part->transform.localPosition = b.position;
        if (use.rotation) part->transform.localRotation = b.rotation;
        if (use.scale) part->transform.localScale = b.scale;
    }
    bound_.clear();
    boundGraph_ = nullptr;
}

}  // namespace sk
