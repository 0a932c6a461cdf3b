#pragma once
// A scrolling view (the shop's articles, the jobs, the level tiles): its `content` child, usually
// a LayoutGroup with fitContent, is moved inside this object's rect, which clips it. Dragging
// scrolls along the allowed axes; the position is normalised like a scrollbar: x 0 shows the
// left end, y 1 shows the top. Scrollbars given to it follow the position, and moving one (by
// the pointer or by code) scrolls the content.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class ScrollList : public Component, public DragHandler, public ScrollHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    bool clipContent = true;
    float scrollSensitivity = 40.0f;   // canvas units per mouse-wheel notch
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UIEvent<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const { return normalized_; }
    // Clamps to 0..1, moves the content at the next layout pass, updates the scrollbars and runs
    // onValueChanged when it changed.
    void SetNormalizedPosition(glm::vec2 p);

    // Layout pass hook: the content's top-left corner relative to the view's top-left corner,
    // in canvas units, for content and view of those sizes (remembered for dragging).
    glm::vec2 ContentOffset(glm::vec2 contentSize, glm::vec2 viewSize);

    void OnEnable() override;
    void OnDisable() override;
    void OnDrag(const PointerEvent& e) override;
    // The wheel scrolls along the list's axis; a list that only runs sideways takes the
    // ordinary up/down wheel as left/right.
    void OnScroll(glm::vec2 delta) override;

private:
    void Set(glm::vec2 p, bool notify, const Scrollbar* source);
    void SyncScrollbars(const Scrollbar* except);

    glm::vec2 normalized_{0.0f, 1.0f};
    glm::vec2 contentSize_{0.0f};
    glm::vec2 viewSize_{0.0f};
    UIEvent<float>::ListenerId hListener_ = 0, vListener_ = 0;
    bool syncing_ = false;
};

}  // namespace sk
