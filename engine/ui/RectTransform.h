#pragma once
// The rectangle of a UI object, attached next to its Transform. Like the world, UI space is y-up:
// anchor (0,0) is the parent's bottom-left corner and (1,1) its top-right.
//
//   anchorMin/anchorMax  where the rect's corners sit in the parent, as fractions of its size;
//                        equal anchors give a fixed-size rect, apart ones stretch with the parent
//   pivot                the point of the rect (fractions of its size) that anchoredPosition
//                        places and that scaling keeps in place
//   anchoredPosition     the pivot's offset from the anchor point lerp(anchorMin, anchorMax, pivot)
//   sizeDelta            the rect's size minus the anchors' span (its size for equal anchors)
//
// The scale is the Transform's localScale (x, y); rotation is not applied to the layout. Units are
// canvas units: screen pixels divided by the canvas scale factor.
//
// Each layout pass (UISystem, every frame and before pointer events) also writes the pivot's
// place into Transform::localPosition (x, y; z is kept), so `transform.position` of a UI object
// reads screen pixels and a tween or game code may move UI objects through their Transform:
// when localPosition was changed since the last pass it wins and anchoredPosition follows;
// otherwise anchoredPosition wins.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIRect.h"

namespace sk {

// Where a laid-out rect sits on screen: screen = origin + scale * local.
struct UIFrame {
    glm::vec2 origin{0.0f};   // the pivot on screen, pixels
    glm::vec2 scale{1.0f};    // screen pixels per canvas unit, through every parent scale
    UIRect local;             // the rect around its pivot, in its own units
    UIRect Screen() const;
};

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // Anchors on both corners of the parent with no margin: the rect fills its parent.
    void Stretch();
    // Fixed anchors at `anchor` with the given size.
    void SetFixed(glm::vec2 anchor, glm::vec2 size);

    // Results of the last layout pass. Before any pass they are empty.
    bool laidOut() const { return laidOut_; }
    // The rect on screen, pixels (y-up, origin at the bottom-left).
    UIRect screenRect() const { return frame_.Screen(); }
    // The rect around the pivot in its own units (before scaling).
    const UIRect& rect() const { return frame_.local; }
    const UIFrame& frame() const { return frame_; }
    // Screen position of a point given in this rect's own units (relative to its pivot).
    glm::vec2 LocalToScreen(glm::vec2 local) const { return frame_.origin + frame_.scale * local; }
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;

    // Lays out this object's canvas for a screen of that size (pixels) and returns this rect on
    // it. Tools and tests use it; the game reads screenRect() after the frame's pass.
    UIRect ComputeScreenRect(glm::vec2 screenSize);

private:
    friend class UILayout;
    UIFrame frame_;
    glm::vec2 syncedLocal_{0.0f};      // localPosition.xy the last pass wrote
    glm::vec2 syncedAnchored_{0.0f};   // anchoredPosition the last pass saw
    bool synced_ = false;
    bool laidOut_ = false;
};

}  // namespace sk
