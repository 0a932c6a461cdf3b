#pragma once
// A reveal effect on a UI element: Show plays it (the element fades in, fills in, grows, or
// wipes in from one side), Hide plays it backwards. Before its first Show the element looks as
// authored unless hiddenAtStart is set, in which case it starts fully hidden. Like panel
// animations it runs on unscaled time by default.
//
//   Fade   the CanvasGroup alpha goes 0 -> 1 (a group is added when needed)
//   Fill   the Image's fillAmount goes 0 -> 1 (along the image's own fill method)
//   Scale  the scale goes 0 -> authored
//   Wipe   the element slides in from `edge` while fading in

#include "engine/core/Component.h"
#include "engine/ui/Easing.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/Playhead.h"
#include "engine/ui/UIEvent.h"

namespace sk {

enum class TransitionKind { Fade, Fill, Scale, Wipe };

class TransitionEffect : public Component {
public:
    TransitionEffect();

    TransitionKind effect = TransitionKind::Fade;
    ScreenEdge edge = ScreenEdge::Left;   // Wipe only
    float wipeDistance = 200.0f;          // Wipe only: canvas units travelled
    float duration = 0.5f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    bool hiddenAtStart = false;
    bool showOnEnable = false;
    bool unscaledTime = true;
    UIEvent<> onShown;
    UIEvent<> onHidden;

    void Show();
    void Hide();
    // 0 hidden .. 1 shown, as drawn now.
    float visibility() const { return visibility_; }
    bool isPlaying() const { return clock_.running; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Capture();
    void Apply(float v);
    void Play(float to);

    bool captured_ = false;
    glm::vec2 restPosition_{0.0f};
    glm::vec3 restScale_{1.0f};
    float restAlpha_ = 1.0f;
    float restFill_ = 1.0f;
    float visibility_ = 1.0f;
    float from_ = 0.0f, to_ = 1.0f;
    Playhead clock_;
};

}  // namespace sk
