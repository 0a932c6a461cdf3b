#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"

namespace sk {

namespace {

// The first active, enabled component on `obj` or its parents that implements I.
template <class I>
Component* FindHandler(GameObject* obj) {
    // Starts at the object itself, so a hit on a label inside a button finds the button. The
    // Component is returned, not the interface, so callers can store it in a Ref and compare
    // identity.
    for (Transform* t = obj ? &obj->transform : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->Alive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
}

// Every such component on `obj` and its parents (enter and exit go to all of them).
template <class I>
std::vector<Component*> FindHandlers(GameObject* obj) {
    // Filled from the hit object outwards, which is also the order of the enter calls.
    std::vector<Component*> out;
    for (Transform* t = obj ? &obj->transform : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->Alive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) out.push_back(c.get());
    return out;
}

bool CatchesPointer(const GameObject& obj) {
    for (auto* g : obj.GetComponents<Graphic>())
        if (g->raycastTarget && g->enabled()) return true;
    return false;
}

// A label that keeps its pixel size over a point of the world (a runner's name tag) reads as part
// of the screen, not of the scene: it draws over the HUD.
bool IsWorldLabel(const Canvas& c) {
    return c.renderMode == CanvasRenderMode::WorldSpace && c.scaleMode == CanvasScaleMode::ConstantPixelSize;
}

// A shown panel over the whole screen that takes the pointer is a popup in front of the game
// (pause, give up, a notice): world labels go under it. A full-screen tint that lets the pointer
// through (a hurt vignette) is part of the HUD and does not count.
bool CoversScreen(const UINode& n, glm::vec2 screen) {
    if (!n.object || n.alpha <= 0.0f || !n.blocksRaycasts) return false;
    if (n.screen.min.x > 0.5f || n.screen.min.y > 0.5f || n.screen.max.x < screen.x - 0.5f ||
        n.screen.max.y < screen.y - 0.5f)
        return false;
    for (auto* g : n.object->GetComponents<Graphic>())
        if (g->raycastTarget && g->enabled() && g->color.a > 0.0f) return true;
    return false;
}

}  // namespace

UISystem::UISystem(World& world) : world_(world) { world.Provide<ScreenAreaSource>(this); }

void UISystem::SetScreenSize(glm::vec2 size) {
    // Keeps each axis at least one pixel, so a window of size zero still has a usable area.
    screen_ = glm::max(size, glm::vec2(1.0f));
    if (Input* in = Input::Find(world_)) in->SetScreenSize(screen_);
}

bool UISystem::ScreenAreaOf(const GameObject& object, glm::vec2& min, glm::vec2& max) const {
    const auto* rt = object.GetComponent<RectTransform>();
    // An object no pass has reached has no area; min and max are then left untouched.
    if (!rt || !rt->laidOut()) return false;
    const UIRect r = rt->screenRect();
    min = r.min;
    max = r.max;
    return true;
}

UISystem& UISystem::Of(World& world) {
    if (auto* s = world.GetSystem<UISystem>()) return *s;
    return world.AddSystem<UISystem>(world);
}

std::vector<Canvas*> UISystem::RootCanvases() const {
    std::vector<Canvas*> screen;
    std::vector<std::pair<float, Canvas*>> inWorld;
    for (Canvas* c : world_.FindObjectsOfType<Canvas>()) {
        if (!c->enabled() || !c->isRootCanvas()) continue;
        if (c->renderMode == CanvasRenderMode::ScreenSpace) {
            screen.push_back(c);
            continue;
        }
        glm::vec2 at;
        float scale = 0.0f, ppu = 0.0f;
        if (UILayout::ProjectWorldCanvas(*c, at, scale, &ppu)) inWorld.emplace_back(ppu, c);
    }
    std::stable_sort(screen.begin(), screen.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
    // World canvases first, the farthest (fewest pixels per unit) first; then the screen ones.
    std::stable_sort(inWorld.begin(), inWorld.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Canvas*> roots;
    for (auto& [ppu, c] : inWorld) roots.push_back(c);
    roots.insert(roots.end(), screen.begin(), screen.end());
    return roots;
}

void UISystem::Layout() {
    nodes_.clear();
    std::vector<UINode> labels;
    for (Canvas* c : RootCanvases()) UILayout::LayoutCanvas(*c, screen_, IsWorldLabel(*c) ? &labels : &nodes_);
    if (labels.empty()) return;
    // Over every screen canvas, under the topmost popup that covers the screen.
    auto at = nodes_.end();
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it)
        if (CoversScreen(*it, screen_)) at = it;
    nodes_.insert(at, std::make_move_iterator(labels.begin()), std::make_move_iterator(labels.end()));
}

void UISystem::Relayout() {
    // Within one input batch the first event lays out and later ones reuse the result. Outside a
    // batch every call lays out afresh.
    if (batching_ && batchLaidOut_) return;
    Layout();
    batchLaidOut_ = true;
}

GameObject* UISystem::Raycast(glm::vec2 p) const {
    // Walks the draw order backwards, so the topmost object is tried first. One that catches
    // nothing lets the point through to what lies beneath. Alpha is not looked at, so a fully
    // faded object can still be hit.
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const UINode& n = *it;
        if (!n.blocksRaycasts || !n.object || !n.object->Alive()) continue;
        if (n.clipped && !n.clip.Contains(p)) continue;
        // A handler earlier in the same frame may have hidden it since the layout.
        if (n.screen.Contains(p) && CatchesPointer(*n.object) && n.object->activeInHierarchy()) return n.object;
    }
    return nullptr;
}

Dropdown* UISystem::OpenDropdown() const {
    for (Dropdown* d : world_.FindObjectsOfType<Dropdown>())
        if (d->expanded()) return d;
    return nullptr;
}

bool UISystem::IsOverUI(glm::vec2 p) const {
    // The rows of an open list are tested apart from the laid-out nodes.
    if (Dropdown* d = OpenDropdown())
        for (const UIRect& r : d->ItemRects())
            if (r.Contains(p)) return true;
    return Raycast(p) != nullptr;
}

bool UISystem::IsPointerOverUI(int id) const {
    auto it = pointers_.find(id);
    // Reports where the press began: true while a press that started on UI is held, even after it
    // slides off, and false for a pointer that only hovers.
    return it != pointers_.end() && it->second.down && it->second.onUI;
}

PointerEvent UISystem::MakeEvent(const Pointer& p, int id, glm::vec2 point, GameObject* hit) const {
    PointerEvent e;
    e.pointerId = id;
    e.position = point;
    e.pressPosition = p.pressPosition;
    // Measured from the stored position, so callers must build the event before they update it.
    e.delta = point - p.position;
    e.pressTime = p.pressTime;
    e.target = hit;
    return e;
}

// Compares the old and new handler lists, sending exits first and then enters. Moving between two
// rows of one list exits the first row and enters the second, while a handler on the list itself
// hears nothing.
void UISystem::Hover(Pointer& p, int id, GameObject* hit) {
    std::vector<Component*> now = FindHandlers<PointerEnterHandler>(hit);
    const PointerEvent e = MakeEvent(p, id, p.position, hit);
    const auto before = p.entered;
    for (const Ref<Component>& old : before) {
        Component* c = old.get();
        if (c && std::find(now.begin(), now.end(), c) == now.end())
            if (auto* h = dynamic_cast<PointerExitHandler*>(c)) h->OnPointerExit(e);
    }
    std::vector<Ref<Component>> entered;
    for (Component* c : now) {
        const bool was = std::any_of(before.begin(), before.end(), [c](const Ref<Component>& r) { return r.get() == c; });
        // An earlier enter call may have destroyed this one. The cast cannot give null, since
        // FindHandlers picked the component by that interface.
        if (!was && c->Alive()) dynamic_cast<PointerEnterHandler*>(c)->OnPointerEnter(e);
        entered.emplace_back(c);
    }
    p.entered = std::move(entered);
}

void UISystem::PointerDown(int id, glm::vec2 point) {
    Relayout();
    Pointer& p = pointers_[id];
    if (p.down) PointerUp(id, p.position);   // a press we never saw end
    // The hover list survives the reset; without it the widgets already entered would not get
    // their exit.
    std::vector<Ref<Component>> entered = std::move(p.entered);
    p = Pointer{};
    p.entered = std::move(entered);
    p.down = true;
    p.position = p.pressPosition = point;
    p.pressTime = world_.time().unscaledTime;

    Dropdown* open = OpenDropdown();
    // With a list open nothing counts as hit, so the widgets beneath it do not see the press.
    GameObject* hit = open ? nullptr : Raycast(point);
    Component* pressed = FindHandler<PointerDownHandler>(hit);
    // A widget that only handles clicks still has to be remembered, or PointerUp could not match
    // the release to it.
    if (!pressed) pressed = FindHandler<PointerClickHandler>(hit);
    // A press anywhere but on the widget holding the keyboard takes the keyboard from it.
    if (Component* sel = selected_.get(); sel && sel != pressed) {
        // Cleared before the call, so OnDeselect already sees the keyboard as free.
        selected_.Reset();
        if (auto* d = dynamic_cast<DeselectHandler*>(sel)) d->OnDeselect();
    }

    // An open list takes the whole press: a row chooses, anywhere else closes it.
    if (open) {
        p.dropdown.Reset(open);
        p.onUI = true;
        return;
    }
    p.onUI = hit != nullptr;
    Hover(p, id, hit);
    if (!hit) return;
    const PointerEvent e = MakeEvent(p, id, point, hit);
    p.pressed.Reset(pressed);
    p.clickable = pressed != nullptr;
    if (Component* drag = FindHandler<DragHandler>(hit)) p.drag.Reset(drag);
    if (auto* h = dynamic_cast<PointerDownHandler*>(pressed)) h->OnPointerDown(e);
    // Widgets that follow the pointer from the first pixel start dragging at the press.
    Pointer& q = pointers_[id];
    // Applies only when the dragged component is also the pressed one. A list whose row was
    // pressed waits for PointerMove to decide between a click and a drag.
    if (auto* d = dynamic_cast<DragHandler*>(q.drag.get()); d && !d->UsesDragThreshold() && q.drag == q.pressed) {
        q.dragging = true;
        d->OnBeginDrag(e);
    }
}

void UISystem::PointerMove(int id, glm::vec2 point) {
    Relayout();
    Pointer& p = pointers_[id];
    if (p.dropdown) {
        // The choice is made on release, so until then only the position is tracked.
        p.position = point;
        return;
    }
    GameObject* hit = Raycast(point);
    const PointerEvent e = MakeEvent(p, id, point, hit);
    p.position = point;
    // The mouse hovers at any time, other pointers only while down.
    if (id == 0 || p.down) Hover(p, id, hit);
    if (!p.down) return;
    auto* drag = dynamic_cast<DragHandler*>(p.drag.get());
    // The distance is taken from the press point, not the last move, so slow movement still adds
    // up to a drag.
    if (drag && !p.dragging &&
        (!drag->UsesDragThreshold() || glm::length(point - p.pressPosition) >= kDragThreshold)) {
        p.dragging = true;
        // A drag that another component takes over (a list scrolled from a row's button) ends
        // the press: the button is released and will not click.
        if (p.pressed && p.pressed.get() != p.drag.get()) {
            Component* was = p.pressed.get();
            // Emptied before the call, so the later PointerUp does not send a second release.
            p.pressed.Reset();
            p.clickable = false;
            if (auto* up = dynamic_cast<PointerUpHandler*>(was)) up->OnPointerUp(e);
        }
        // Fetched again because OnPointerUp may have destroyed the component.
        if (auto* d = dynamic_cast<DragHandler*>(p.drag.get())) d->OnBeginDrag(e);
    }
    // The move that starts a drag also delivers its first OnDrag.
    if (p.dragging)
        if (auto* d = dynamic_cast<DragHandler*>(p.drag.get())) d->OnDrag(e);
}

void UISystem::PointerUp(int id, glm::vec2 point) {
    Relayout();
    auto found = pointers_.find(id);
    // A release without a press, or a second release, does nothing.
    if (found == pointers_.end() || !found->second.down) return;
    Pointer p = std::move(found->second);
    // The slot is cleared before any handler runs, so one that asks about this pointer finds it
    // up.
    found->second = Pointer{};
    found->second.position = point;
    if (p.dropdown) {
        if (Dropdown* d = p.dropdown.get()) d->ChooseAt(point);
        return;
    }
    GameObject* hit = Raycast(point);
    const PointerEvent e = MakeEvent(p, id, point, hit);
    Component* pressed = p.pressed.get();
    if (auto* up = dynamic_cast<PointerUpHandler*>(pressed)) up->OnPointerUp(e);
    // A click needs the release to resolve to the component that was pressed; sliding off and
    // letting go does not click. Alive is checked because OnPointerUp has just run.
    if (p.clickable && pressed && pressed->Alive() && FindHandler<PointerClickHandler>(hit) == pressed)
        if (auto* c = dynamic_cast<PointerClickHandler*>(pressed)) c->OnPointerClick(e);
    // Comes after the click, so a widget dragged by its own press can get both, in that order.
    if (p.dragging)
        if (auto* d = dynamic_cast<DragHandler*>(p.drag.get())) d->OnEndDrag(e);
    // Looked up again, as the handlers may have changed pointers_. The hover list goes back in so
    // that Hover can send the exits.
    Pointer& after = pointers_[id];
    after.entered = std::move(p.entered);
    // A finger that lifts is gone; the mouse stays where it is.
    Hover(after, id, id == 0 ? Raycast(point) : nullptr);
}

void UISystem::SetSelected(Component* c) {
    Component* old = selected_.get();
    if (old == c) return;
    // Stored before the call, so the old component already sees its successor. Passing null just
    // clears the selection.
    selected_.Reset(c);
    if (auto* d = dynamic_cast<DeselectHandler*>(old)) d->OnDeselect();
}

void UISystem::ClearSelected(Component* c) {
    // Does nothing unless c holds the keyboard, so a widget cannot drop another's selection. No
    // OnDeselect is sent.
    if (selected_.get() == c) selected_.Reset();
}

void UISystem::Scroll(glm::vec2 point, glm::vec2 delta) {
    Relayout();
    if (delta == glm::vec2(0.0f) || OpenDropdown()) return;
    // Goes to the nearest parent that scrolls, so the wheel over a row moves its list.
    if (auto* s = dynamic_cast<ScrollHandler*>(FindHandler<ScrollHandler>(Raycast(point)))) s->OnScroll(delta);
}

void UISystem::Tap(glm::vec2 point, int id) {
    PointerDown(id, point);
    PointerUp(id, point);
}

bool UISystem::Click(Button& button) {
    // Calls Layout directly, so the rect is current even in the middle of a batch.
    Layout();
    auto* rt = button.GetComponent<RectTransform>();
    if (!rt || !rt->laidOut() || !button.isActiveAndEnabled() || !button.IsInteractable()) return false;
    const glm::vec2 c = rt->screenRect().center();
    GameObject* hit = Raycast(c);
    // Uses the same hit test as a real pointer, so a button covered at its centre is refused.
    if (!hit || FindHandler<PointerClickHandler>(hit) != &button) return false;
    Tap(c, -1);   // a pointer of its own: neither the mouse nor a finger
    return true;
}

void UISystem::ReadInput(const Input& in) {
    screen_ = in.screenSize();
    // The mouse: hover while it moves, and its left button. A click within one frame still
    // presses and releases, in that order. While fingers are down the mouse is left alone: a
    // touch screen also reports each touch as a mouse press, which must not click twice.
    bool fingers = in.touchCount() > 0;
    // Counts a finger whose press is still open here even when the input lists no touch.
    for (const auto& [pid, ptr] : pointers_) fingers |= pid > 0 && ptr.down;
    if (in.mousePresent() && !fingers) {
        const glm::vec2 p = in.mousePosition();
        if (p != pointers_[0].position) PointerMove(0, p);
        if (in.GetMouseButtonDown(MouseButton::Left) && !pointers_[0].down) PointerDown(0, p);
        // Also releases when the button is simply no longer held, so a missed up event cannot
        // leave the press stuck.
        if (pointers_[0].down && (in.GetMouseButtonUp(MouseButton::Left) || !in.GetMouseButton(MouseButton::Left)))
            PointerUp(0, p);
        Scroll(p, in.mouseScrollDelta());
    }
    // Fingers are pointers 1 and up.
    for (const Touch& t : in.touches()) {
        // The mask keeps 30 bits and the 1 is added after it, so the id fits an int and is never
        // 0, the mouse, or -1, used by Click. Finger 5 becomes 6.
        const int id = 1 + static_cast<int>(t.fingerId & 0x3fffffff);
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(id, t.position); break;
            case TouchPhase::Moved: PointerMove(id, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended:
                // Lets a drag reach the final position before it ends.
                if (pointers_[id].position != t.position) PointerMove(id, t.position);
                PointerUp(id, t.position);
                break;
        }
    }
}

void UISystem::SampleInput(World& world) {
    batching_ = true;
    // Makes the first event of this batch lay out again.
    batchLaidOut_ = false;
    if (!source_) {
        if (const Input* in = Input::Find(world)) ReadInput(*in);
        batching_ = false;
        return;
    }
    std::vector<PointerSample> samples;
    source_(samples);
    for (const PointerSample& s : samples) {
        const glm::vec2 p = ScreenFromWindow(s.windowPosition, screen_);
        // Samples carry a state, not an event, so each is compared with the last one for its id. A
        // change sends a press or release at the new position; otherwise a move is sent only if
        // the position differs.
        bool& was = sourceDown_[s.id];
        if (s.down && !was) PointerDown(s.id, p);
        else if (!s.down && was) PointerUp(s.id, p);
        else if (pointers_[s.id].position != p) PointerMove(s.id, p);
        was = s.down;
    }
    batching_ = false;
}

// Leaves rects and nodes_ matching whatever changed during the frame.
void UISystem::EndFrame(World&) { Layout(); }

}  // namespace sk
