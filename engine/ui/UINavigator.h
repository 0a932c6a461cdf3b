#pragma once
// The menus by keyboard and gamepad. At the start of each frame, right after the UI has read the
// pointers:
//
// - the back key (Escape; a gamepad's B on a navigable screen) runs the topmost BackAction shown;
// - on a navigable screen (no BackAction, or the topmost one says so) the arrows, Tab / Shift+Tab,
//   the d-pad and the left stick move a visible focus frame between the widgets a click could
//   reach now (nothing drawn over their centre), and Enter or the pad's A presses the focused one
//   the way a click does; left and right move a focused slider instead.
//
// While a widget holds the keyboard (a text field being typed in, a key being rebound) it keeps
// every key. The frame shows once a key or the pad has moved it, and hides when the mouse moves.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace sk {

class BackAction;
class GameObject;
class Image;
class Input;
class Selectable;
class UISystem;
class World;

class UINavigator : public WorldSystem {
public:
    explicit UINavigator(World& world) : world_(world) {}
    // The world's navigator, added on first use (after the UI system, which it reads).
    static UINavigator& Of(World& world);
    static UINavigator* Find(const World& world);

    // The back key was used by a BackAction this frame (so a level's own pause key does not
    // toggle the pause a second time).
    bool backTakenThisFrame() const;
    // The topmost BackAction showing, or null.
    BackAction* TopBackAction() const;
    // The widget with the keyboard focus now, or null; whether its frame is shown.
    Selectable* focused() const { return focused_.get(); }
    bool focusShown() const { return shown_; }
    // Puts the focus on a widget (a screen that opens says where to start).
    void Focus(Selectable* s);
    // The widgets the focus may go to now, in reading order (top row first, left to right).
    std::vector<Selectable*> Candidates() const;

    void SampleInput(World&) override;
    void EndFrame(World&) override;

private:
    void Move(glm::vec2 dir);
    void Step(int by);
    void FocusFirst(const std::vector<Selectable*>& all);
    void PressFocused();
    bool Reachable(Selectable& s) const;
    void PlaceFrame();

    World& world_;
    Ref<Selectable> focused_;
    bool shown_ = false;
    uint64_t backFrame_ = ~0ull;
    glm::vec2 stickWas_{0.0f};
    glm::vec2 mouseWas_{-1.0f};
    Ref<GameObject> frame_;               // the focus frame's canvas
    std::vector<Ref<Image>> edges_;       // its four edges
};

}  // namespace sk
