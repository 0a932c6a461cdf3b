/*
 * Restarts the controller's graph after putting the bound parts back at rest.
 */
#include "engine/anim/Animator.h"

namespace sk {

void Animator::Rebind() {
    RestoreRestPose();
    machine().Reset(controller.graph);
}

}  // namespace sk
