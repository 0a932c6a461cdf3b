#include "engine/anim/RegisterAnim.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"

namespace sk {

namespace {
// The fields both components share (members of the common base, named through the type).
template <class T>
TypeBuilder<T> PlayerFields(TypeBuilder<T> b) {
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
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace sk
