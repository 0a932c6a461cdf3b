/*
 * Drives a strip of child tiles from a scrollbar value between 0 and 1. Update spreads one anchor
 * per living child over that range, then either records the scrollbar's value while the pointer is
 * down or eases the scrollbar towards the anchor nearest the recorded value. The same recorded
 * scroll_pos picks the tile that grows, so it links both halves.
 */
#include "levels/swipe.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"

namespace skarvel {

bool swipe::PointerDown() const {
    if (pointerHeld || (scrollbar && scrollbar->isPointerDown())) return true;
    const sk::Input& in = sk::Input::Of(world());
    return in.GetMouseButton(sk::MouseButton::Left) || in.touchCount() > 0;
}

void swipe::Update() {
    std::vector<sk::Transform*> tiles;
    for (sk::Transform* ch : transform().children())
        if (!ch->gameObject().destroying()) tiles.push_back(ch);
    const size_t n = tiles.size();
    pos.assign(n, 0.0f);
    // One tile has no spacing: nothing snaps or scales.
    if (n < 2) return;
    // Five tiles give a step of 0.25 and h of 0.125, so the tile at 0.5 owns the values between
    // 0.375 and 0.625.
    const float step = 1.0f / static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) pos[i] = static_cast<float>(i) * step;
    const float h = 0.5f * step;

    if (PointerDown()) {
        // scroll_pos changes only here, so after release it keeps the last held value and the
        // target does not shift while the scrollbar glides.
        if (scrollbar) scroll_pos = scrollbar->value();
    } else if (scrollbar) {
        for (size_t i = 0; i < n; ++i)
            if (scroll_pos < pos[i] + h && scroll_pos > pos[i] - h) {
                const float v = scrollbar->value();
                // Covers a tenth of the remaining gap per frame: from 0.40 towards 0.50 it goes to
                // 0.41, then 0.419.
                scrollbar->SetValue(v + (pos[i] - v) * 0.1f);
            }
    }

    for (size_t i = 0; i < n; ++i) {
        glm::vec3& s = tiles[i]->localScale;
        const bool centred = scroll_pos < pos[i] + h && scroll_pos > pos[i] - h;
        const float target = centred ? 1.0f : 0.5f;
        // The scale eases by the same tenth per frame, so a tile approaches 1.0 or 0.5 without
        // jumping.
        s.x += (target - s.x) * 0.1f;
        s.y += (target - s.y) * 0.1f;
        s.z = 0.0f;
    }
}

}  // namespace skarvel
