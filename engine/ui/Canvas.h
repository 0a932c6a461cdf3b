#pragma once
// The root of a screen-space UI. Canvases draw in ascending sortingOrder (ties: the one created
// first draws first); inside a canvas, objects draw parent first, then children in sibling order,
// so the last drawn is the topmost and wins hit tests.
//
// The canvas covers the whole screen. With ScaleWithScreenSize its canvas units follow the
// reference resolution: the scale factor blends log2(screen / reference) of width and height by
// matchWidthOrHeight (0 = match width, 1 = match height), so a 1280x720 layout fills any screen.
// With Expand the whole reference resolution always fits (the smaller of the two ratios), so a
// layout made for 1280x720 is never cut on a 4:3, 21:9 or portrait screen: it gains room instead.
// A Canvas below another canvas is laid out as an ordinary child of it.
//
// A WorldSpace canvas hangs in the 3D world instead: its RectTransform's size (canvas units) is
// centred on its object's position, each canvas unit `worldScale` world units, and it shows where
// the world's UIWorldProjector puts that point, facing the screen and sized by distance. World
// canvases draw under every screen canvas, the farthest first; without a projector, or behind the
// camera, they are not shown and catch nothing. A WorldSpace canvas in ConstantPixelSize keeps
// `scaleFactor` screen pixels per canvas unit at any distance: it follows its point, not its size,
// and reads as a label on the screen (a runner's name tag), so it draws over every screen canvas
// instead, yet under the topmost shown panel that covers the whole screen and takes the pointer
// (a pause or result popup).

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace sk {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };
enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;   // ConstantPixelSize: screen pixels per canvas unit
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    float worldScale = 0.01f;   // WorldSpace: world units per canvas unit

    // Screen pixels per canvas unit on a screen of that size.
    float ScaleFor(glm::vec2 screenSize) const;
    // True when no Canvas sits above it (only root canvases are laid out and sorted).
    bool isRootCanvas() const;
    // A number that orders canvases of equal sortingOrder by creation.
    uint64_t creationOrder() const { return creationOrder_; }

    void Awake() override;

private:
    uint64_t creationOrder_ = 0;
};

}  // namespace sk
