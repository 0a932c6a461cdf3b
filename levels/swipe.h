#pragma once
// Snap-and-scale for the tile strip: while the pointer is up, the strip glides to the nearest
// tile's anchor and that tile grows to full size while the others shrink to half. At a desk the
// mouse wheel over the strip and the keyboard or pad focus on a tile choose that anchor.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace sk {
class Scrollbar;
}

namespace skarvel {

class swipe : public sk::Component {
public:
    sk::Ref<sk::Scrollbar> scrollbar;   // the strip's scrollbar
    std::vector<float> pos;             // one anchor per tile, rebuilt every frame

    void Update() override;

    float scrollPosition() const { return scroll_pos; }
    // The pointer is held: the strip follows the scrollbar (set by the autopilot and tests too).
    bool pointerHeld = false;

private:
    bool PointerDown() const;
    void FollowKeysAndWheel(const std::vector<sk::Transform*>& tiles);
    float scroll_pos = 0.0f;
};

}  // namespace skarvel
