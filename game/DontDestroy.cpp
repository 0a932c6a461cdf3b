#include "game/DontDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace skarvel {

void DontDestroy::Awake() {
    // Only a root object can outlive its scene; a child goes with its root.
    if (!gameObject().transform.parent()) world().DontDestroyOnLoad(&gameObject());
}

void DontDestroy::DestroyReseau() { world().Destroy(&gameObject()); }

}  // namespace skarvel
