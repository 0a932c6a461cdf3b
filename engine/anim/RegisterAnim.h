#pragma once
// Makes the animation components loadable from scene data ("Animator", "Animation").

namespace sk {

class ComponentRegistry;

// Registers Animator and Animation with their fields.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace sk
