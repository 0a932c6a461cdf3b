/*
 * Computes where UI objects sit on screen, from the root down. LayoutCanvas or LayoutLoose builds
 * the first frame, then Node and Children recurse: Node scans an object's components, gets its
 * frame from Place, adds the object to the output and hands the frame to its children. A frame
 * holds a pivot on screen, a scale and a rect around that pivot, so each child needs only its
 * parent's frame. Alpha, raycast blocking and clip travel down by value, so siblings cannot affect
 * each other. Place also writes Transforms and remembers what it wrote, to notice later edits.
 */
#include "engine/ui/UILayout.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UIWorldProjector.h"

namespace sk {

// A negative scale swaps the corners, so they are sorted again: origin 100, scale -2 and local 0
// to 10 give 100 and 80, returned as 80 to 100.
UIRect UIFrame::Screen() const {
    const glm::vec2 a = origin + scale * local.min, b = origin + scale * local.max;
    return {glm::min(a, b), glm::max(a, b)};
}

// Inverts the mapping in UIFrame::Screen. An axis scaled to zero has no inverse and yields 0
// instead of dividing by zero.
glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const glm::vec2 s = frame_.scale;
    return {s.x != 0.0f ? (screen.x - frame_.origin.x) / s.x : 0.0f, s.y != 0.0f ? (screen.y - frame_.origin.y) / s.y : 0.0f};
}

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
}

void RectTransform::SetFixed(glm::vec2 anchor, glm::vec2 size) {
    // With both anchors on one point the anchor span is zero, so sizeDelta is the size itself.
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
}

// A rect depends on its ancestors, so the whole tree is laid out, not just this object. The climb
// keeps overwriting its finds, which leaves the topmost Canvas or, without one, the topmost
// RectTransform. No node list is collected.
UIRect RectTransform::ComputeScreenRect(glm::vec2 screenSize) {
    Canvas* root = nullptr;
    GameObject* top = &gameObject();
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
        if (t->gameObject().GetComponent<RectTransform>()) top = &t->gameObject();
    }
    if (root) UILayout::LayoutCanvas(*root, screenSize, nullptr);
    else UILayout::LayoutLoose(*top, screenSize);
    return screenRect();
}

// ---- the pass --------------------------------------------------------------------------------

UILayout::Inherited UILayout::Inherit(const GameObject& obj, Inherited in) {
    for (auto* g : obj.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // The reset comes before this group's own values apply: under a parent at 0.5, a group at
        // 0.8 gives 0.4, or 0.8 when it ignores parents. The clip is left alone either way.
        if (g->ignoreParentGroups) in.alpha = 1.0f, in.blocks = true;
        in.alpha *= g->alpha;
        in.blocks = in.blocks && g->blocksRaycasts;
    }
    return in;
}

namespace {

// What a component can be to the layout pass. A type's answer never changes, so it is worked out
// once per type: the pass meets every component of every UI object each frame, and most of them
// (pictures, texts, buttons) are none of these.
struct LayoutRoles {
    bool rect = false, canvasGroup = false, group = false, scroll = false;
};

const LayoutRoles& RolesOf(Component* c) {
    // Keyed on the address of the type's info, which hashes and compares without reading its name;
    // should one type ever show two addresses it is only worked out twice.
    thread_local std::unordered_map<const std::type_info*, LayoutRoles> known;
    // A new type starts with all roles false and is filled in once. References into an
    // unordered_map survive later insertions, so the result may be returned by reference.
    auto [it, fresh] = known.try_emplace(&typeid(*c));
    if (fresh)
        it->second = {dynamic_cast<RectTransform*>(c) != nullptr, dynamic_cast<CanvasGroup*>(c) != nullptr,
                      dynamic_cast<LayoutGroup*>(c) != nullptr, dynamic_cast<ScrollList*>(c) != nullptr};
    return it->second;
}

}  // namespace

// Takes the first RectTransform and the first enabled layout group and scroll list; a disabled one
// leaves the slot open for a later one. The static casts rely on the roles found by dynamic_cast.
// Canvas groups are only flagged, since Inherit walks them itself.
UILayout::Parts UILayout::Scan(const GameObject& obj) {
    Parts p;
    for (const auto& c : obj.components()) {
        Component* raw = c.get();
        const LayoutRoles& is = RolesOf(raw);
        if (!p.rect && is.rect) {
            p.rect = static_cast<RectTransform*>(raw);
            continue;
        }
        if (is.canvasGroup) {
            p.canvasGroups = true;
            continue;
        }
        if (!p.group && is.group)
            if (auto* g = static_cast<LayoutGroup*>(raw); g->enabled()) {
                p.group = g;
                continue;
            }
        if (!p.scroll && is.scroll)
            if (auto* s = static_cast<ScrollList*>(raw); s->enabled()) p.scroll = s;
    }
    return p;
}

// Anchors pick a span of the parent's rect, sizeDelta is added to that span, and anchoredPosition
// shifts the pivot from its reference point in the span. For a parent 100 wide, anchors 0 to 1 and
// sizeDelta -20 give a width of 80.
UIFrame UILayout::Place(RectTransform& rt, LayoutGroup* group, const UIFrame& parent, ScrollList* scrollParent) {
    const glm::vec2 pmin = parent.local.min, psize = parent.local.size();
    const glm::vec2 aMin = pmin + psize * rt.anchorMin, aMax = pmin + psize * rt.anchorMax;
    if (group && group->fitContent) {
        const int axis = group->axis == LayoutAxis::Vertical ? 1 : 0;
        // Must run before the size is computed. Subtracting the anchor span makes the final length
        // equal the preferred one: 120 preferred over a span of 100 stores 20.
        rt.sizeDelta[axis] = group->PreferredLength() - (aMax[axis] - aMin[axis]);
    }
    const glm::vec2 size = (aMax - aMin) + rt.sizeDelta;
    const glm::vec2 ref = aMin + (aMax - aMin) * rt.pivot;
    if (scrollParent && scrollParent->content == &rt) {
        // The scroll list decides where its content's top-left corner goes inside the view.
        const glm::vec2 off = scrollParent->ContentOffset(size, psize);
        const glm::vec2 topLeft{pmin.x + off.x, pmin.y + psize.y + off.y};
        // Works back from the wanted corner to an anchoredPosition. As y points up, the pivot lies
        // below the top by (1 - pivot.y) heights: 200 for a height of 400 and pivot.y 0.5.
        rt.anchoredPosition = topLeft + glm::vec2(size.x * rt.pivot.x, -size.y * (1.0f - rt.pivot.y)) - ref;
    }

    // Two-way binding with the Transform: a position written there since the last pass wins.
    Transform& tr = rt.transform();
    const glm::vec2 local{tr.localPosition.x, tr.localPosition.y};
    // The Transform wins only if anchoredPosition is unchanged since the last pass; if both were
    // edited, anchoredPosition wins, as it does on a first pass. With ref 10 and anchored 5 the
    // pass wrote 15; a Transform moved to 40 makes anchored 30. Exact comparison works because the
    // stored values are the very ones written.
    if (rt.synced_ && rt.anchoredPosition == rt.syncedAnchored_ && local != rt.syncedLocal_)
        rt.anchoredPosition = local - ref;
    const glm::vec2 pivotPos = ref + rt.anchoredPosition;
    tr.localPosition.x = pivotPos.x;
    tr.localPosition.y = pivotPos.y;
    rt.syncedLocal_ = pivotPos;
    rt.syncedAnchored_ = rt.anchoredPosition;
    rt.synced_ = true;

    UIFrame f;
    f.origin = parent.origin + parent.scale * pivotPos;
    f.scale = parent.scale * glm::vec2(tr.localScale.x, tr.localScale.y);
    // The pivot is the zero point: a width of 80 with pivot 0.25 spans -20 to 60.
    f.local = {-size * rt.pivot, size * (glm::vec2(1.0f) - rt.pivot)};
    rt.frame_ = f;
    rt.laidOut_ = true;
    return f;
}

void UILayout::Node(GameObject& obj, const UIFrame& parent, Inherited in, ScrollList* scrollParent,
                    const Canvas* canvas, std::vector<UINode>* out) {
    // Skips the whole subtree, whose rects keep the values of their last layout.
    if (!obj.activeSelf() || obj.destroying()) return;
    const Parts parts = Scan(obj);
    UIFrame frame;
    if (RectTransform* rt = parts.rect) {
        frame = Place(*rt, parts.group, parent, scrollParent);
    } else {
        const Transform& tr = obj.transform;
        // Without a RectTransform the object takes the parent's size, recentred on zero, and its
        // local position counts from the parent's centre.
        const glm::vec2 c = parent.local.center();
        frame.origin = parent.origin + parent.scale * (c + glm::vec2(tr.localPosition.x, tr.localPosition.y));
        frame.scale = parent.scale * glm::vec2(tr.localScale.x, tr.localScale.y);
        frame.local = {parent.local.min - c, parent.local.max - c};
    }
    if (parts.canvasGroups) in = Inherit(obj, in);
    // Added before its children, so parents draw behind them. The clip here comes from ancestors;
    // a scroll list on this object clips only what is below it.
    if (out) out->push_back({&obj, frame.Screen(), frame.scale, in.clip, in.clipped, in.alpha, in.blocks, canvas});
    Children(obj, parts, frame, in, canvas, out);
}

void UILayout::Children(GameObject& obj, const Parts& parts, const UIFrame& frame, const Inherited& in,
                        const Canvas* canvas, std::vector<UINode>* out) {
    if (obj.transform.children().empty()) return;
    // Has to precede the walk below, because Place reads the children's rect settings.
    if (parts.group) parts.group->Arrange();
    Inherited below = in;
    ScrollList* scroll = parts.scroll;
    if (scroll && scroll->clipContent) {
        // Nested scroll lists narrow the clip step by step; the outermost one starts it with its
        // own rect.
        below.clip = in.clipped ? in.clip.Intersect(frame.Screen()) : frame.Screen();
        below.clipped = true;
    }
    // The pass moves rects and never the hierarchy, so the children are walked where they are.
    for (Transform* t : obj.transform.children()) Node(t->gameObject(), frame, below, scroll, canvas, out);
}

bool UILayout::ProjectWorldCanvas(const Canvas& canvas, glm::vec2& origin, float& scale, float* pixelsPerUnit) {
    const UIWorldProjector* projector = canvas.world().Get<UIWorldProjector>();
    float ppu = 0.0f;
    if (!projector || !projector->Project(canvas.transform().position(), origin, ppu) || ppu <= 0.0f) return false;
    // Filled in before the canvas's own scale is tested, so it is set even if that scale makes the
    // call return false.
    if (pixelsPerUnit) *pixelsPerUnit = ppu;
    // A constant-pixel world canvas follows its point but keeps its size at any distance (a name
    // tag that stays readable far away).
    scale = canvas.scaleMode == CanvasScaleMode::ConstantPixelSize ? canvas.scaleFactor : ppu * canvas.worldScale;
    return scale > 0.0f;
}

bool UILayout::LayoutCanvas(Canvas& canvas, glm::vec2 screen, std::vector<UINode>* out) {
    GameObject& obj = canvas.gameObject();
    UIFrame frame;
    if (canvas.renderMode == CanvasRenderMode::WorldSpace) {
        // The canvas keeps its own size and its Transform stays in the world.
        float s = 1.0f;
        // Leaves before any rect is touched or node added, so a hidden canvas contributes nothing
        // to the list.
        if (!ProjectWorldCanvas(canvas, frame.origin, s)) return false;
        frame.scale = glm::vec2(s);
        RectTransform* rt = obj.GetComponent<RectTransform>();
        const glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(100.0f);
        const glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
        frame.local = {-size * pivot, size * (glm::vec2(1.0f) - pivot)};
        if (rt) {
            rt->frame_ = frame;
            rt->laidOut_ = true;
            // The Transform holds a world position here. Clearing the flag keeps a later Place
            // from reading it as a moved UI position.
            rt->synced_ = false;
        }
    } else {
        // The lower bound keeps the divisions below finite. A 1920 x 1080 screen at scale 2 gives
        // a rect of 960 x 540 units centred on pixel (960, 540).
        const float s = std::max(canvas.ScaleFor(screen), 1e-6f);
        frame.origin = screen * 0.5f;
        frame.scale = glm::vec2(s);
        frame.local = {-screen / (2.0f * s), screen / (2.0f * s)};

        // The canvas's Transform maps canvas units to screen pixels, so UI positions read as pixels.
        Transform& tr = obj.transform;
        // Under a parent the pixels must be set as a world position, or the parent's transform
        // would shift them. Depth is kept in both cases.
        if (tr.parent()) tr.SetPosition({frame.origin, tr.position().z});
        else tr.localPosition = {frame.origin, tr.localPosition.z};
        tr.localScale = {s, s, 1.0f};
        if (auto* rt = obj.GetComponent<RectTransform>()) {
            // These fields are results on a screen canvas: each layout overwrites whatever was set
            // in them.
            rt->anchorMin = rt->anchorMax = rt->pivot = glm::vec2(0.5f);
            rt->anchoredPosition = glm::vec2(0.0f);
            rt->sizeDelta = frame.local.size();
            rt->frame_ = frame;
            rt->laidOut_ = true;
            rt->synced_ = false;
        }
    }
    // Starts from full alpha and no clip, so groups above the canvas have no effect, while those
    // on it do.
    const Inherited in = Inherit(obj, {});
    if (out) out->push_back({&obj, frame.Screen(), frame.scale, {}, false, in.alpha, in.blocks, &canvas});
    Children(obj, Scan(obj), frame, in, &canvas, out);
    return true;
}

void UILayout::LayoutLoose(GameObject& top, glm::vec2 screen) {
    UIFrame screenFrame;
    // Origin and local rect both start at the bottom-left corner, so local units are screen
    // pixels. With no output list, the pass only updates the rects and Transforms.
    screenFrame.origin = glm::vec2(0.0f);
    screenFrame.local = {glm::vec2(0.0f), screen};
    Node(top, screenFrame, {}, nullptr, nullptr, nullptr);
}

}  // namespace sk
