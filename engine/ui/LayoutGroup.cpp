/*
 * Lines up the active children along one axis by writing their anchors, positions and, when
 * stretching, cross-axis sizes. Both methods walk the same filtered children, so the measured
 * length matches what is arranged. Sizes along the main axis are read and never changed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace sk {

namespace {
// Inactive children and those without a RectTransform take no space and no spacing.
template <class Fn>
void ForLaidChildren(const GameObject& obj, Fn fn) {
    for (Transform* t : obj.transform.children())
        if (t->gameObject().activeSelf())
            if (auto* rt = t->gameObject().GetComponent<RectTransform>()) fn(*rt);
}
}  // namespace

float LayoutGroup::PreferredLength() const {
    const bool vertical = axis == LayoutAxis::Vertical;
    float len = vertical ? padding.z + padding.w : padding.x + padding.y;
    int n = 0;
    ForLaidChildren(gameObject(), [&](RectTransform& rt) {
        len += vertical ? rt.sizeDelta.y : rt.sizeDelta.x;
        ++n;
    });
    // Spacing goes between children only: three of 40 with spacing 5 and padding 10 + 10 make 150.
    if (n > 1) len += spacing * static_cast<float>(n - 1);
    return len;
}

void LayoutGroup::Arrange() const {
    const bool vertical = axis == LayoutAxis::Vertical;
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    float cursor = 0.0f;
    ForLaidChildren(gameObject(), [&](RectTransform& rt) {
        const glm::vec2 p = rt.pivot;
        if (vertical) {
            const float h = rt.sizeDelta.y;
            rt.anchorMin.y = rt.anchorMax.y = 1.0f;
            // Positions are measured to the pivot, down from the top edge. With top 10, spacing 5,
            // height 40 and pivot 0.5, the first child lands at -30 and the second at -75.
            rt.anchoredPosition.y = -top - cursor - h * (1.0f - p.y);
            if (expandCrossAxis) {
                rt.anchorMin.x = 0.0f;
                rt.anchorMax.x = 1.0f;
                // Between stretched anchors the size is relative to the parent, so minus both
                // paddings leaves the inner width. The offset then allows for the pivot: 10 left,
                // 20 right and pivot 0.5 give -5.
                rt.sizeDelta.x = -(left + right);
                rt.anchoredPosition.x = left - (left + right) * p.x;
            } else {
                rt.anchorMin.x = rt.anchorMax.x = 0.0f;
                rt.anchoredPosition.x = left + rt.sizeDelta.x * p.x;
            }
            cursor += h + spacing;
        } else {
            const float w = rt.sizeDelta.x;
            rt.anchorMin.x = rt.anchorMax.x = 0.0f;
            rt.anchoredPosition.x = left + cursor + w * p.x;
            if (expandCrossAxis) {
                rt.anchorMin.y = 0.0f;
                rt.anchorMax.y = 1.0f;
                rt.sizeDelta.y = -(top + bottom);
                rt.anchoredPosition.y = bottom - (top + bottom) * p.y;
            } else {
                rt.anchorMin.y = rt.anchorMax.y = 1.0f;
                rt.anchoredPosition.y = -top - rt.sizeDelta.y * (1.0f - p.y);
            }
            cursor += w + spacing;
        }
    });
}

}  // namespace sk
