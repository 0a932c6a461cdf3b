#include "levels/GestionAnim.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"
#include "levels/PanelMotions.h"
#include "engine/render/ParticleSystem.h"

namespace skarvel {

GestionAnim::GestionAnim() {
    OfferCall("PlayAnim", &GestionAnim::PlayAnim);
}

void GestionAnim::Awake() {
    // This screen starts its own animations.
    if (enabled()) sk::UISystem::Of(world()).autoPlayPanels = false;
}

void GestionAnim::OnDestroy() {
    // The next screen's own GestionAnim may already be awake (a scene load wakes the new scene
    // before the old one goes): it keeps auto-play off.
    if (!enabled()) return;
    for (GestionAnim* other : world().FindObjectsOfType<GestionAnim>(true))
        if (other != this && other->enabled() && !other->gameObject().destroying()) return;
    sk::UISystem::Of(world()).autoPlayPanels = true;
}

void GestionAnim::Start() {
    for (auto& t : Trans)
        if (t) t->SetActive(true);
}

void GestionAnim::PlayAnim() {
    if (EffectLancement) {
        // Activated before its particle system is played, so that the particles belong to an
        // active object.
        EffectLancement->SetActive(true);
        if (auto* ps = EffectLancement->GetComponentInChildren<sk::ParticleSystem>(true)) ps->Play();
    }
    for (auto& e : Elements) PlayPanelIn(e.get());
}

}  // namespace skarvel
