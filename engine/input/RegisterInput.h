#pragma once
// Makes the input components loadable from scene data ("OnScreenJoystick").

namespace sk {

class ComponentRegistry;

// Registers OnScreenJoystick with its fields.
void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace sk
