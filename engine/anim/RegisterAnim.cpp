/*
 * Describes the two animation components to the registry, so that scene entries can fill their
 * fields. One template adds the base class's fields for both; Animation adds its own, and its clip
 * name is checked against the graph in a fixup that runs later.
 */
#include "engine/anim/RegisterAnim.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"

namespace sk {

namespace {
// The fields both components share (members of the common base, named through the type).
template <class T>
TypeBuilder<T> PlayerFields(TypeBuilder<T> b) {
    // &T::controller has the type of a pointer to a member of the base class that declares it; the
    // casts make these members of T.
    return b.Field("controller", static_cast<AnimController T::*>(&T::controller))
        .Field("speed", static_cast<float T::*>(&T::speed))
        .Field("applyRootMotion", static_cast<bool T::*>(&T::applyRootMotion))
        .Field("applyPose", static_cast<bool T::*>(&T::applyPose))
        .Field("unscaledTime", static_cast<bool T::*>(&T::unscaledTime));
}
}  // namespace

void RegisterAnimComponents(ComponentRegistry& registry) {
    PlayerFields(registry.Register<Animator>("Animator"));
    PlayerFields(registry.Register<Animation>("Animation"))
        .Custom("clip",
                [](Animation& a, const Json& j, LoadContext& ctx, std::string& err) {
                    if (!j.is_string()) return err = "expected a state name", false;
                    a.clip = j.get<std::string>();
                    // Checked once the whole entry is read: "controller" may come after "clip".
                    const std::string where = ctx.Where();
                    // The fixup runs after this call has returned, so it holds a Ref and a copy of
                    // the location text.
                    Ref<Animation> self(&a);
                    ctx.fixups.push_back([self, where](std::string& error) {
                        const Animation* anim = self.get();
                        // An empty clip passes even without a controller, as it stands for the
                        // entry state.
                        if (!anim || anim->clip.empty()) return true;
                        const auto& graph = anim->controller.graph;
                        if (graph && graph->FindState(anim->clip) >= 0) return true;
                        error = where + (graph ? "graph '" + graph->name + "' has no state '" + anim->clip + "'"
                                               : std::string("a clip needs a controller"));
                        return false;
                    });
                    return true;
                })
        .Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace sk
