#include "levels/GestionAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"
#include "levels/PanelMotions.h"
#if defined(SKARVEL_WITH_RENDER)
#include "engine/render/ParticleSystem.h"
#endif

namespace skarvel {

GestionAnim::GestionAnim() {
    OfferCall("PlayAnim", &GestionAnim::PlayAnim);
}

void GestionAnim::Awake() {
    // This screen starts its own animations.
    if (enabled()) sk::UISystem::Of(world()).autoPlayPanels = false;
}

void GestionAnim::Start() {
    for (auto& t : Trans)
        if (t) t->SetActive(true);
}

void GestionAnim::PlayAnim() {
    if (EffectLancement) {
        EffectLancement->SetActive(true);
#if defined(SKARVEL_WITH_RENDER)
        if (auto* ps = EffectLancement->GetComponentInChildren<sk::ParticleSystem>(true)) ps->Play();
#endif
    }
    for (auto& e : Elements) PlayPanelIn(e.get());
}

}  // namespace skarvel
