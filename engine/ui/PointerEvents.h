#pragma once
// Pointer events and the interfaces that receive them. A component (widget or game code) that
// wants an event implements its interface; the UISystem delivers each event to the first active,
// enabled implementer on the object under the pointer or, failing that, on its parents, so a
// button receives the clicks that land on its label.
//
//   down   on press, to the first PointerDownHandler above the hit (the "pressed" one)
//   up     on release, to the pressed one, wherever the pointer is
//   click  on release, to the pressed one when the release lands on it (or a child) again
//   drag   Begin/Drag/End to the first DragHandler above the press, once the pointer has moved
//          kDragThreshold pixels (at once for sliders); a drag that begins on another component
//          than the pressed one (a list scrolled by a finger starting on a row's button) ends
//          the press without a click
//   enter / exit  as the pointer moves onto and off a PointerEnterHandler / PointerExitHandler

#include <glm/glm.hpp>

namespace sk {

class GameObject;

constexpr float kDragThreshold = 10.0f;   // pixels

struct PointerEvent {
    int pointerId = 0;               // 0: the mouse; others: touches
    glm::vec2 position{0.0f};        // UI space pixels (y-up)
    glm::vec2 pressPosition{0.0f};   // where it went down
    glm::vec2 delta{0.0f};           // since the previous event of this pointer
    double pressTime = 0.0;          // unscaled time of the press
    GameObject* target = nullptr;    // the object that was hit (may be a child of the receiver)
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent&) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent&) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent&) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEvent&) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) = 0;
    virtual void OnEndDrag(const PointerEvent&) {}
    // False for widgets that follow the pointer from the first pixel (sliders, scrollbars).
    virtual bool UsesDragThreshold() const { return true; }
};

// The widget that holds the keyboard (a text field being edited) hears when a press lands
// anywhere else.
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// The mouse wheel over a widget (lists scroll with it).
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    // `delta` in wheel notches: y > 0 away from the player (towards the top of a list).
    virtual void OnScroll(glm::vec2 delta) = 0;
};

}  // namespace sk
