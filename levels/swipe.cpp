/*
 * Keeps one tile of the strip in the middle by easing the scrollbar and the tile scales a little
 * each frame. Update spreads one anchor per tile over 0 to 1, lets the focus and the wheel pick a
 * scroll position, then either reads the scrollbar (pointer down) or pulls it to the anchor
 * (pointer up). The anchors must be rebuilt before the focus and wheel are read, since both index
 * them by tile.
 */
#include "levels/swipe.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UINavigator.h"

namespace skarvel {

bool swipe::PointerDown() const {
    if (pointerHeld || (scrollbar && scrollbar->isPointerDown())) return true;
    const sk::Input& in = sk::Input::Of(world());
    return in.GetMouseButton(sk::MouseButton::Left) || in.touchCount() > 0;
}

void swipe::FollowKeysAndWheel(const std::vector<sk::Transform*>& tiles) {
    // A tile given the keyboard or pad focus glides to the middle.
    if (const auto* nav = sk::UINavigator::Find(world()); nav && nav->focusShown() && nav->focused())
        for (size_t i = 0; i < tiles.size(); ++i)
            if (nav->focused()->gameObject().transform.IsChildOf(*tiles[i])) scroll_pos = pos[i];
    // The wheel over the strip moves it a tile a notch (up or left: back towards the first).
    const sk::Input& in = sk::Input::Of(world());
    const glm::vec2 wheel = in.mouseScrollDelta();
    const float notch = wheel.y != 0.0f ? wheel.y : -wheel.x;
    if (notch == 0.0f || !in.mousePresent()) return;
    const sk::Transform* strip = transform().parent();
    auto* rect = strip ? strip->gameObject().GetComponent<sk::RectTransform>() : nullptr;
    if (!rect || !rect->laidOut() || !rect->screenRect().Contains(in.mousePosition())) return;
    size_t at = 0;
    // Finds the anchor nearest the current position, so that a notch counts from the tile in the
    // middle. Update returns early below two tiles, so index 0 exists here.
    for (size_t i = 1; i < pos.size(); ++i)
        if (std::abs(pos[i] - scroll_pos) < std::abs(pos[at] - scroll_pos)) at = i;
    if (notch > 0.0f && at > 0) --at;
    else if (notch < 0.0f && at + 1 < pos.size()) ++at;
    scroll_pos = pos[at];
}

void swipe::Update() {
    std::vector<sk::Transform*> tiles;
    for (sk::Transform* ch : transform().children())
        if (!ch->gameObject().destroying()) tiles.push_back(ch);
    const size_t n = tiles.size();
    pos.assign(n, 0.0f);
    // One tile has no spacing: nothing snaps or scales.
    if (n < 2) return;
    const float step = 1.0f / static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) pos[i] = static_cast<float>(i) * step;
    // Half a step is a tile's reach on either side: five tiles give anchors 0, 0.25, 0.5, 0.75 and
    // 1 with h = 0.125, so a position of 0.6 belongs to the third.
    const float h = 0.5f * step;

    FollowKeysAndWheel(tiles);
    if (PointerDown()) {
        if (scrollbar) scroll_pos = scrollbar->value();
    } else if (scrollbar) {
        for (size_t i = 0; i < n; ++i)
            if (scroll_pos < pos[i] + h && scroll_pos > pos[i] - h) {
                const float v = scrollbar->value();
                // A tenth of the gap is closed per frame: from 0 towards 0.5 the bar goes to 0.05,
                // then 0.095.
                scrollbar->SetValue(v + (pos[i] - v) * 0.1f);
            }
    }

    for (size_t i = 0; i < n; ++i) {
        glm::vec3& s = tiles[i]->localScale;
        const bool centred = scroll_pos < pos[i] + h && scroll_pos > pos[i] - h;
        const float target = centred ? 1.0f : 0.5f;
        s.x += (target - s.x) * 0.1f;
        s.y += (target - s.y) * 0.1f;
        s.z = 0.0f;
    }
}

}  // namespace skarvel
