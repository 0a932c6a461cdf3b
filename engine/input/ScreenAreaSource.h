#pragma once
// Where a UI object sits on screen, for input components that take their area from the layout
// (the on-screen joystick). The UI system provides it to the world
// (world.Provide<sk::ScreenAreaSource>(this)); without it those components use their own area.

#include <glm/glm.hpp>

namespace sk {

class GameObject;

class ScreenAreaSource {
public:
    virtual ~ScreenAreaSource() = default;
    // The object's laid-out rectangle in UI space (pixels, y up); false when it has none yet.
    virtual bool ScreenAreaOf(const GameObject& object, glm::vec2& min, glm::vec2& max) const = 0;
};

}  // namespace sk
