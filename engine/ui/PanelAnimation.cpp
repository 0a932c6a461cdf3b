/*
 * Moves a UI element between the place it was authored at and an in- or out-pose, blending
 * position, scale and alpha. The authored values are captured once as the rest pose, and other
 * poses are relative to it: an offset to add, a scale to multiply by, and a plain alpha. PlayIn
 * and PlayOut work out a start and an end pose and hand them to Begin, which starts the clock.
 * Update then blends between the two until the clock has finished, settles the state and fires the
 * matching event. Reset goes straight back to rest from any state.
 */
#include "engine/ui/PanelAnimation.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace sk {

bool FieldCodec<PanelMotion>::Read(const Json& j, PanelMotion& v, LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an object { \"edge\", \"offset\", \"scale\", \"alpha\", ... }", false;
    v = PanelMotion{};   // a motion written in data is exactly what it says, not the code default plus it
    static const std::vector<std::pair<std::string, ScreenEdge>> edges = {
        {"None", ScreenEdge::None}, {"Left", ScreenEdge::Left}, {"Right", ScreenEdge::Right},
        {"Top", ScreenEdge::Top},   {"Bottom", ScreenEdge::Bottom}};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const Json& x = *it;
        bool ok = true;
        if (k == "edge" || k == "ease") {
            ok = false;
            if (x.is_string()) {
                const std::string name = x.get<std::string>();
                if (k == "edge") {
                    for (auto& [n, e] : edges)
                        if (n == name) v.edge = e, ok = true;
                } else {
                    for (auto& [n, e] : EaseNames())
                        if (n == name) v.ease = e, ok = true;
                }
            }
            // The shared check at the end of the loop puts the key in front, so a bad edge reads:
            // 'edge': expected one of "None" "Left" and so on.
            if (!ok) {
                err = "expected one of";
                if (k == "edge") for (auto& [n, e] : edges) err += " \"" + n + "\"";
                else for (auto& [n, e] : EaseNames()) err += " \"" + n + "\"";
            }
        } else if (k == "offset") {
            ok = FieldCodec<glm::vec2>::Read(x, v.offset, ctx, err);
        } else if (k == "scale") {
            // Naming the key switches scaling on. A single number sets both axes: 0.5 becomes
            // (0.5, 0.5).
            v.useScale = true;
            if (x.is_number()) v.scale = glm::vec2(x.get<float>());
            else ok = FieldCodec<glm::vec2>::Read(x, v.scale, ctx, err);
        } else if (k == "alpha") {
            v.useAlpha = true;
            ok = FieldCodec<float>::Read(x, v.alpha, ctx, err);
        } else if (k == "duration") {
            // The range is tested only after a successful read, so a type error keeps its own
            // message. 0 is allowed and ends the motion as soon as its delay is over.
            ok = FieldCodec<float>::Read(x, v.duration, ctx, err) && (v.duration >= 0.0f || (err = "must be 0 or more", false));
        } else if (k == "delay") {
            ok = FieldCodec<float>::Read(x, v.delay, ctx, err);
        } else {
            return err = "unknown key '" + k + "'", false;
        }
        if (!ok) return err = "'" + k + "': " + err, false;
    }
    return true;
}

// These defaults hold only while the data leaves a motion out; reading one replaces the whole
// struct, ease and duration included.
PanelAnimation::PanelAnimation() {
    inMotion.useScale = true;
    inMotion.scale = glm::vec2(0.0f);
    inMotion.ease = Ease::OutBack;
    outMotion.useScale = true;
    outMotion.scale = glm::vec2(0.0f);
    outMotion.ease = Ease::InBack;
    outMotion.duration = 0.25f;
    OfferCall("PlayIn", &PanelAnimation::PlayIn);
    OfferCall("PlayOut", &PanelAnimation::PlayOut);
    OfferCall("Reset", &PanelAnimation::Reset);
    OfferCall("PlayInAll", &PanelAnimation::PlayInAll);
    OfferCall("PlayOutAll", &PanelAnimation::PlayOutAll);
    OfferCall("ResetAll", &PanelAnimation::ResetAll);
}

// Only the first call records anything. Later calls may come in mid-animation, when the current
// values are no longer the authored ones. Without a CanvasGroup the rest alpha stays 1.
void PanelAnimation::CaptureRest() {
    if (captured_) return;
    captured_ = true;
    if (auto* rt = GetComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
    else restPosition_ = {transform().localPosition.x, transform().localPosition.y};
    restScale_ = transform().localScale;
    if (auto* g = GetComponent<CanvasGroup>()) restAlpha_ = g->alpha;
}

void PanelAnimation::Awake() {
    CaptureRest();
    if ((inMotion.useAlpha || outMotion.useAlpha) && !GetComponent<CanvasGroup>()) gameObject().AddComponent<CanvasGroup>();
}

void PanelAnimation::OnEnable() {
    UISystem* ui = world().GetSystem<UISystem>();
    if (playInOnEnable && (!ui || ui->autoPlayPanels)) {
        PlayIn();
        autoStarted_ = true;
    }
}

void PanelAnimation::Start() {
    // Start comes after every Awake and OnEnable of the load, so the scene's choice is known.
    UISystem* ui = world().GetSystem<UISystem>();
    // Only an in-animation that OnEnable started and that is still running is called off; one that
    // has already finished is left alone.
    if (autoStarted_ && ui && !ui->autoPlayPanels && state_ == PanelState::PlayingIn) Reset();
    autoStarted_ = false;
}

void PanelAnimation::OnDisable() {
    // This covers Out as well as the playing states, so an element deactivated after its
    // out-animation is put back too.
    if (state_ != PanelState::Rest) Reset();
}

// Gives the offset from rest, in the parent's units, that puts the rect just past a screen edge.
// With a rect resting at x 100 to 500 pixels and 2 pixels per unit, Left gives -500 / 2 = -250; on
// a screen 1920 wide, Right gives (1920 - 100) / 2 = 910.
glm::vec2 PanelAnimation::EdgeOffset(ScreenEdge edge) {
    if (edge == ScreenEdge::None) return glm::vec2(0.0f);
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return glm::vec2(0.0f);
    UISystem& ui = UISystem::Of(world());
    if (!rt->laidOut()) ui.Layout();
    const glm::vec2 local{transform().localScale.x, transform().localScale.y};
    // The frame's scale includes the element's own scale, but anchoredPosition is measured in the
    // parent's units, so the own scale is divided out. The lower bound below keeps the final
    // division away from zero.
    glm::vec2 parentScale = rt->frame().scale;
    for (int i = 0; i < 2; ++i) parentScale[i] = local[i] != 0.0f ? parentScale[i] / local[i] : 1.0f;
    parentScale = glm::max(glm::abs(parentScale), glm::vec2(1e-6f));
    // Where the rect sits when it rests, on screen, at its authored scale.
    UIRect r = rt->screenRect();
    // The rect may have been laid out away from rest, so it is first moved back by the difference,
    // turned into pixels.
    const glm::vec2 shift = (restPosition_ - rt->anchoredPosition) * parentScale;
    r.min += shift;
    r.max += shift;
    const glm::vec2 screen = ui.screenSize();
    glm::vec2 d{0.0f};
    switch (edge) {
        case ScreenEdge::Left: d.x = -r.max.x; break;
        case ScreenEdge::Right: d.x = screen.x - r.min.x; break;
        case ScreenEdge::Bottom: d.y = -r.max.y; break;
        case ScreenEdge::Top: d.y = screen.y - r.min.y; break;
        case ScreenEdge::None: break;
    }
    return d / parentScale;
}

PanelAnimation::Pose PanelAnimation::PoseOf(const PanelMotion& m) {
    Pose p;
    p.offset = EdgeOffset(m.edge) + m.offset;
    p.scale = m.useScale ? m.scale : glm::vec2(1.0f);
    // A motion without alpha uses the rest alpha, so an in-animation then starts and ends at the
    // same alpha and does not fade.
    p.alpha = m.useAlpha ? m.alpha : restAlpha_;
    return p;
}

// The inverse of Apply: with a rest scale of 2 and a present scale of 1 it gives 0.5. An axis
// resting at 0 gives 1, since Apply would multiply it back to 0 whatever the factor.
PanelAnimation::Pose PanelAnimation::Current() const {
    Pose p;
    if (auto* rt = GetComponent<RectTransform>()) p.offset = rt->anchoredPosition - restPosition_;
    else p.offset = glm::vec2(transform().localPosition.x, transform().localPosition.y) - restPosition_;
    const glm::vec3 s = transform().localScale;
    p.scale = {restScale_.x != 0.0f ? s.x / restScale_.x : 1.0f, restScale_.y != 0.0f ? s.y / restScale_.y : 1.0f};
    if (auto* g = GetComponent<CanvasGroup>()) p.alpha = g->alpha;
    return p;
}

void PanelAnimation::Apply(const Pose& p) {
    const glm::vec2 pos = restPosition_ + p.offset;
    if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = pos;
    else transform().localPosition = {pos, transform().localPosition.z};
    transform().localScale = {restScale_.x * p.scale.x, restScale_.y * p.scale.y, restScale_.z};
    // Eases that overshoot can carry the blend past its end, so alpha is clamped here; position
    // and scale are left free to overshoot.
    if (auto* g = GetComponent<CanvasGroup>()) g->alpha = std::clamp(p.alpha, 0.0f, 1.0f);
}

void PanelAnimation::Begin(PanelState s, const Pose& from, const Pose& to, const PanelMotion& m) {
    // A motion set up by code after the element woke may fade: it needs its group now.
    if ((inMotion.useAlpha || outMotion.useAlpha) && !GetComponent<CanvasGroup>()) gameObject().AddComponent<CanvasGroup>();
    state_ = s;
    from_ = from;
    to_ = to;
    ease_ = m.ease;
    clock_.unscaled = unscaledTime;
    clock_.Start(world(), m.duration, m.delay);
    // The start pose is applied at once, so the element waits in it during a delay. The group has
    // to exist by now, or the alpha would not be written.
    Apply(from_);
}

void PanelAnimation::PlayIn() {
    if (!isActiveAndEnabled()) return;
    CaptureRest();
    const Pose rest{glm::vec2(0.0f), glm::vec2(1.0f), restAlpha_};
    Begin(PanelState::PlayingIn, PoseOf(inMotion), rest, inMotion);
}

void PanelAnimation::PlayOut() {
    if (!isActiveAndEnabled()) return;
    CaptureRest();
    // Starting from the current pose lets an out-animation interrupt an in-animation without a
    // jump. PlayIn, by contrast, jumps to its in-pose first.
    Begin(PanelState::PlayingOut, Current(), PoseOf(outMotion), outMotion);
}

// Fires no completion event and does not ask whether the element is active, because OnDisable
// relies on it.
void PanelAnimation::Reset() {
    CaptureRest();
    clock_.Stop();
    state_ = PanelState::Rest;
    Apply({glm::vec2(0.0f), glm::vec2(1.0f), restAlpha_});
}

void PanelAnimation::PlayInAll() {
    for (auto* a : GetComponentsInChildren<PanelAnimation>()) a->PlayIn();
}
void PanelAnimation::PlayOutAll() {
    for (auto* a : GetComponentsInChildren<PanelAnimation>()) a->PlayOut();
}
void PanelAnimation::ResetAll() {
    for (auto* a : GetComponentsInChildren<PanelAnimation>(true)) a->Reset();
}

void PanelAnimation::Update() {
    if (!isPlaying() || !clock_.Advance(time()) || clock_.delaying()) return;
    const float k = Evaluate(ease_, clock_.progress());
    Apply({from_.offset + (to_.offset - from_.offset) * k, from_.scale + (to_.scale - from_.scale) * k,
           from_.alpha + (to_.alpha - from_.alpha) * k});
    if (!clock_.finished()) return;
    // The clock and state are settled before the event, so a handler sees the final state and may
    // start a new animation without having it overwritten.
    clock_.Stop();
    if (state_ == PanelState::PlayingIn) {
        state_ = PanelState::Rest;
        onInComplete.Invoke();
    } else {
        state_ = PanelState::Out;
        onOutComplete.Invoke();
        // A handler may have destroyed this component, hence the Alive test before its object is
        // touched.
        if (deactivateAfterOut && Alive()) gameObject().SetActive(false);
    }
}

}  // namespace sk
