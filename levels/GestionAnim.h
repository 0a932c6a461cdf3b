#pragma once
// Plays the in-animations of a screen's UI elements (the menu's, and the HUD's at level start),
// with a launch effect. While it lives, its screen's panels wait to be played in instead of
// playing in by themselves; the next screen starts as usual.

#include <vector>

#include "engine/core/Component.h"

namespace skarvel {

class GestionAnim : public sk::Component {
public:
    GestionAnim();

    std::vector<sk::Ref<sk::GameObject>> Elements;   // UI elements played in
    std::vector<sk::Ref<sk::GameObject>> Trans;      // transition effects, shown before the first frame
    sk::Ref<sk::GameObject> EffectLancement;         // launch effect

    void PlayAnim();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace skarvel
