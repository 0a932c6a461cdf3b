/*
 * Deletes a life token once Release drops its last holder.
 */
#include "engine/core/Object.h"

namespace sk {

void Object::Free(LifeToken* t) { delete t; }

}  // namespace sk
