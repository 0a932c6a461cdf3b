#pragma once
// The axis a slider or scrollbar runs along, and the two pieces of arithmetic both share: where a
// pointer falls along that axis, and anchoring a fill or handle between two fractions of it.

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRect.h"

namespace sk {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// The pointer's place along the axis of `track`, 0 at the start and 1 at the end (clamped).
float FractionAlong(SlideDirection dir, const UIRect& track, glm::vec2 screenPoint);

// Anchors `rt` to span fractions [from, to] of its parent along the axis and the whole cross
// axis (its sizeDelta and anchoredPosition stay as authored).
void AnchorAlong(RectTransform& rt, SlideDirection dir, float from, float to);

}  // namespace sk
