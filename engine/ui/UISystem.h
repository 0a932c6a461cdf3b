#pragma once
// The UI's engine system: lays every root canvas out for the screen size, turns pointer presses,
// moves and releases into widget events, and answers what the pointer is over.
//
// Hit tests run in draw order, topmost first: the last drawn object under the point that carries
// an enabled Graphic with raycastTarget, inside every clip above it and under no CanvasGroup that
// lets the pointer through, is hit; nothing behind it is. An open Dropdown list sits above all.
//
// Pointer positions are UI space: pixels, origin bottom-left, y up (UIRect.h). At the start of each
// frame the system reads the world's Input (the mouse's left button and every touch; Input must
// be added before the UI system so both read the same frame, as InstallUI does), or a pointer
// source set here instead; anything may also call PointerDown/Move/Up directly (tests, the
// autopilot). The screen size follows Input's when there is one. Pointer 0 is the mouse, 1 and up
// are fingers, and Click uses a pointer of its own (-1).

#include <functional>
#include <map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/ScreenAreaSource.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UILayout.h"

namespace sk {

class Button;
class Component;
class Dropdown;
class GameObject;
class World;

// One pointer as a device sees it now: window pixels (origin top-left, y down) and whether it is
// pressed. Id 0 is the mouse; touches use other ids.
struct PointerSample {
    int id = 0;
    glm::vec2 windowPosition{0.0f};
    bool down = false;
};

class UISystem : public WorldSystem, public ScreenAreaSource {
public:
    // Offers itself to the world as the ScreenAreaSource of input components.
    explicit UISystem(World& world);

    // The UI system of a world, added on first use.
    static UISystem& Of(World& world);

    // The screen in pixels (the window's drawable size; 1280x720 headless).
    glm::vec2 screenSize() const { return screen_; }
    // Sets it here and on the world's Input, so pointer positions and layout agree.
    void SetScreenSize(glm::vec2 size);

    // Panel animations play their in-animation by themselves when they are enabled, unless this
    // is switched off (a menu that starts its animations itself does so).
    bool autoPlayPanels = true;

    // Where device pointers come from; polled before every frame's fixed block.
    void SetPointerSource(std::function<void(std::vector<PointerSample>&)> source) { source_ = std::move(source); }

    // Lays every root canvas out now and lists the laid-out objects in draw order.
    void Layout();
    const std::vector<UINode>& nodes() const { return nodes_; }
    // Root canvases in draw order (sortingOrder, then creation).
    std::vector<Canvas*> RootCanvases() const;

    // The topmost object hit at a UI point (see above), or null. Uses the last layout.
    GameObject* Raycast(glm::vec2 point) const;
    // Whether a point is over any UI that catches the pointer, an open Dropdown list included.
    bool IsOverUI(glm::vec2 point) const;
    // Whether a pressed pointer went down on the UI (game input ignores such presses).
    bool IsPointerOverUI(int pointerId) const;

    // Pointer events, UI space. Each lays the UI out first, so they see this frame's rects.
    void PointerDown(int id, glm::vec2 point);
    void PointerMove(int id, glm::vec2 point);
    void PointerUp(int id, glm::vec2 point);
    // The mouse wheel at a UI point: the list under it scrolls (notches, y > 0 towards the top).
    void Scroll(glm::vec2 point, glm::vec2 delta);
    // The widget that holds the keyboard (a text field being edited): a press anywhere else
    // tells it (DeselectHandler) and clears it.
    void SetSelected(Component* c);
    void ClearSelected(Component* c);
    Component* selected() const { return selected_.get(); }
    // A press and release at the same point (a tap of the mouse, pointer 0 unless given).
    void Tap(glm::vec2 point, int id = 0);
    // Presses a button the way a finger would, at its rect's centre, through the hit test; false
    // when something else is on top there or the button cannot be clicked.
    bool Click(Button& button);

    // The laid-out rect of a UI object (the on-screen joystick's area).
    bool ScreenAreaOf(const GameObject& object, glm::vec2& min, glm::vec2& max) const override;

    void SampleInput(World&) override;
    void EndFrame(World&) override;

private:
    struct Pointer {
        bool down = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        double pressTime = 0.0;
        Ref<Component> pressed;      // receives up, and click when released over it
        Ref<Component> drag;         // receives drag events
        bool dragging = false;
        bool clickable = false;
        bool onUI = false;
        Ref<Dropdown> dropdown;      // the press landed while this dropdown's list was open
        std::vector<Ref<Component>> entered;
    };

    void Hover(Pointer& p, int id, GameObject* hit);
    Dropdown* OpenDropdown() const;
    PointerEvent MakeEvent(const Pointer& p, int id, glm::vec2 point, GameObject* hit) const;

    World& world_;
    glm::vec2 screen_{1280.0f, 720.0f};
    std::vector<UINode> nodes_;
    std::map<int, Pointer> pointers_;
    Ref<Component> selected_;
    std::map<int, bool> sourceDown_;
    void ReadInput(const class Input& in);
    void Relayout();
    bool batching_ = false;    // the events of one frame's input share one layout...
    bool batchLaidOut_ = false;   // ...made at the first of them
    std::function<void(std::vector<PointerSample>&)> source_;
};

}  // namespace sk
