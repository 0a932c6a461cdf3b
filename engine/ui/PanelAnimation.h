#pragma once
// The in- and out-animation of a UI element (a panel, a button, an icon). The in-animation brings
// the element from its in-pose to where it was authored; the out-animation takes it from wherever
// it is to its out-pose. A pose is an offset (or the screen edge it hides behind), a scale and an
// alpha (through a CanvasGroup, added when needed). Reset puts it back where it was authored.
//
// When the element is enabled it plays in by itself (playInOnEnable), unless the UI system's
// autoPlayPanels is off. A scene whose own code switches auto-play off while it loads wins over
// the elements that woke before that code: their in-animation is called off before it shows. The "All" forms act on the element and every animated element below it.
// It runs on unscaled time by default, so menus animate while the game is paused. Disabling the
// element stops its animation and puts it back where it was authored, so a panel hidden after
// playing out shows normally when it is shown again.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Playhead.h"
#include "engine/ui/UIEvent.h"

namespace sk {

class CanvasGroup;
class RectTransform;

enum class ScreenEdge { None, Left, Right, Top, Bottom };

struct PanelMotion {
    ScreenEdge edge = ScreenEdge::None;   // hide just past this edge of the screen
    glm::vec2 offset{0.0f};               // plus this offset, canvas units
    bool useScale = false;
    glm::vec2 scale{1.0f};                // scale at the pose (times the authored scale)
    bool useAlpha = false;
    float alpha = 1.0f;
    float duration = 0.35f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
};

// JSON: { "edge": "Left"|"Right"|"Top"|"Bottom"|"None", "offset": [x, y], "scale": [x, y] or n,
//         "alpha": a, "duration": s, "delay": s, "ease": "easeOutBack" }, every key optional; a pose
// written in data has only what it names (no scale or alpha change unless given).
template <>
struct FieldCodec<PanelMotion> {
    static bool Read(const Json& j, PanelMotion& v, LoadContext& ctx, std::string& err);
};

enum class PanelState { Rest, PlayingIn, PlayingOut, Out };

class PanelAnimation : public Component {
public:
    PanelAnimation();

    PanelMotion inMotion;    // default: grows from nothing with an overshoot
    PanelMotion outMotion;   // default: shrinks to nothing
    bool playInOnEnable = true;
    bool deactivateAfterOut = false;
    bool unscaledTime = true;
    UIEvent<> onInComplete;
    UIEvent<> onOutComplete;

    void PlayIn();
    void PlayOut();
    void Reset();
    // The same on this element and every active animated element below it.
    void PlayInAll();
    void PlayOutAll();
    void ResetAll();

    PanelState state() const { return state_; }
    bool isPlaying() const { return state_ == PanelState::PlayingIn || state_ == PanelState::PlayingOut; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pose {
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
        float alpha = 1.0f;
    };
    void CaptureRest();
    Pose PoseOf(const PanelMotion& m);
    Pose Current() const;
    void Apply(const Pose& p);
    void Begin(PanelState s, const Pose& from, const Pose& to, const PanelMotion& m);
    glm::vec2 EdgeOffset(ScreenEdge edge);

    PanelState state_ = PanelState::Rest;
    bool captured_ = false;
    bool autoStarted_ = false;   // the in-animation started by itself at the first enable
    glm::vec2 restPosition_{0.0f};
    glm::vec3 restScale_{1.0f};
    float restAlpha_ = 1.0f;
    Pose from_, to_;
    Ease ease_ = Ease::Linear;
    Playhead clock_;
};

}  // namespace sk
