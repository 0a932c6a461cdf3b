#pragma once
// The layout pass: computes every rect of a canvas for a screen size, top-down (layout groups
// arrange their children and fit their length first, scroll lists place their content), keeps
// Transform positions in step with the rects (see RectTransform.h), and lists the laid-out
// objects in draw order with what they inherit: CanvasGroup alpha and raycast blocking, and the
// clip rect of the scroll lists above them. Objects without a RectTransform fill their parent.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRect.h"

namespace sk {

class Canvas;
class GameObject;
class LayoutGroup;
class ScrollList;

// One laid-out UI object, in draw order.
struct UINode {
    GameObject* object = nullptr;
    UIRect screen;                 // its rect on screen, pixels
    glm::vec2 scale{1.0f};         // screen pixels per unit of its own rect
    UIRect clip;                   // what the scroll lists above it let through
    bool clipped = false;
    float alpha = 1.0f;            // product of the CanvasGroup alphas above it
    bool blocksRaycasts = true;
    const Canvas* canvas = nullptr;
};

class UILayout {
public:
    // Lays out a root canvas for a screen of that size, appending its objects to `out` when given.
    // A world canvas needs the world's projector; false when it is not shown this time.
    static bool LayoutCanvas(Canvas& canvas, glm::vec2 screenSize, std::vector<UINode>* out);
    // Where a world canvas shows: its pivot on screen and pixels per canvas unit; false when hidden.
    // `pixelsPerUnit`, when given, receives how many pixels a world unit spans there (the nearer,
    // the more), whatever the canvas's own scale.
    static bool ProjectWorldCanvas(const Canvas& canvas, glm::vec2& origin, float& scale, float* pixelsPerUnit = nullptr);
    // Lays out the tree of `top` as if its parent were the screen at scale 1 (UI with no canvas).
    static void LayoutLoose(GameObject& top, glm::vec2 screenSize);

private:
    struct Inherited {
        float alpha = 1.0f;
        bool blocks = true;
        UIRect clip;
        bool clipped = false;
    };
    // The components of one object the pass looks at, found in one walk over them.
    struct Parts {
        RectTransform* rect = nullptr;
        LayoutGroup* group = nullptr;     // enabled ones only
        ScrollList* scroll = nullptr;     // enabled ones only
        bool canvasGroups = false;
    };
    static Parts Scan(const GameObject& obj);
    static void Node(GameObject& obj, const UIFrame& parent, Inherited in, ScrollList* scrollParent,
                     const Canvas* canvas, std::vector<UINode>* out);
    static void Children(GameObject& obj, const Parts& parts, const UIFrame& frame, const Inherited& in,
                         const Canvas* canvas, std::vector<UINode>* out);
    static UIFrame Place(RectTransform& rt, LayoutGroup* group, const UIFrame& parent, ScrollList* scrollParent);
    static Inherited Inherit(const GameObject& obj, Inherited in);
};

}  // namespace sk
