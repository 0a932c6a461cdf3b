/*
 * Keeps one normalised position in step between the content, the two scrollbars and the listeners.
 * Drags, wheel steps and bar moves end in Set, which clamps, stores, updates the bars and then
 * notifies. ContentOffset turns that position into an offset for the content and remembers the
 * sizes that drags and wheel steps divide by, so until it has run they move nothing.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sk {

void ScrollList::Set(glm::vec2 p, bool notify, const Scrollbar* source) {
    p = glm::clamp(p, glm::vec2(0.0f), glm::vec2(1.0f));
    const bool changed = p != normalized_;
    normalized_ = p;
    SyncScrollbars(source);
    if (changed && notify) onValueChanged.Invoke(normalized_);
}

void ScrollList::SetNormalizedPosition(glm::vec2 p) { Set(p, true, nullptr); }

void ScrollList::SyncScrollbars(const Scrollbar* except) {
    // SetValue below can fire the bars' onValueChanged, and the listeners added in OnEnable would
    // feed that back into Set; the flag makes them ignore it.
    syncing_ = true;
    auto share = [](float view, float content) { return content > 0.0f ? std::min(1.0f, view / content) : 1.0f; };
    if (Scrollbar* h = horizontalScrollbar.get(); h && h != except) {
        h->SetSize(share(viewSize_.x, contentSize_.x));
        h->SetValue(normalized_.x);
    }
    if (Scrollbar* v = verticalScrollbar.get(); v && v != except) {
        v->SetSize(share(viewSize_.y, contentSize_.y));
        v->SetValue(normalized_.y);
    }
    syncing_ = false;
}

glm::vec2 ScrollList::ContentOffset(glm::vec2 contentSize, glm::vec2 viewSize) {
    const bool resized = contentSize != contentSize_ || viewSize != viewSize_;
    contentSize_ = contentSize;
    viewSize_ = viewSize;
    if (resized) SyncScrollbars(nullptr);
    const glm::vec2 spare = glm::max(contentSize - viewSize, glm::vec2(0.0f));
    // x 0 and y 1 both give no offset. With content 1000 high in a view of 400, spare.y is 600, so
    // y 0.25 moves the content by 450.
    return {horizontal ? -spare.x * normalized_.x : 0.0f, vertical ? spare.y * (1.0f - normalized_.y) : 0.0f};
}

void ScrollList::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.get())
        hListener_ = h->onValueChanged.AddListener([this, h](float v) {
            // Passing h as the source leaves the bar being moved alone, since it already holds
            // this value.
            if (!syncing_) Set({v, normalized_.y}, true, h);
        });
    if (Scrollbar* v = verticalScrollbar.get())
        vListener_ = v->onValueChanged.AddListener([this, v](float y) {
            if (!syncing_) Set({normalized_.x, y}, true, v);
        });
}

void ScrollList::OnDisable() {
    if (Scrollbar* h = horizontalScrollbar.get()) h->onValueChanged.RemoveListener(hListener_);
    if (Scrollbar* v = verticalScrollbar.get()) v->onValueChanged.RemoveListener(vListener_);
    hListener_ = vListener_ = 0;
}

void ScrollList::OnDrag(const PointerEvent& e) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // The floor keeps a zero scale from causing a division by zero.
    const glm::vec2 scale = glm::max(glm::abs(rt->frame().scale), glm::vec2(1e-6f));
    const glm::vec2 spare = contentSize_ - viewSize_;
    const glm::vec2 d = e.delta / scale;   // canvas units the finger moved
    glm::vec2 p = normalized_;
    // Content follows the finger: dragging left shows what lies to the right, dragging up what
    // lies below.
    if (horizontal && spare.x > 0.0f) p.x -= d.x / spare.x;
    if (vertical && spare.y > 0.0f) p.y -= d.y / spare.y;
    SetNormalizedPosition(p);
}

void ScrollList::OnScroll(glm::vec2 delta) {
    if (!isActiveAndEnabled()) return;
    // A wheel step of y -1 becomes x 1, towards the right end.
    if (horizontal && !vertical && delta.x == 0.0f) delta.x = -delta.y;
    const glm::vec2 spare = contentSize_ - viewSize_;
    glm::vec2 p = normalized_;
    if (horizontal && spare.x > 0.0f) p.x += delta.x * scrollSensitivity / spare.x;
    if (vertical && spare.y > 0.0f) p.y += delta.y * scrollSensitivity / spare.y;
    SetNormalizedPosition(p);
}

}  // namespace sk
