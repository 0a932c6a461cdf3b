#include "game/NbEssai.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#if defined(SKARVEL_WITH_SERVICES)
#include "services/TimedRewards.h"
#endif

namespace skarvel {

sk::Ref<NbEssai> NbEssai::instance;

NbEssai* NbEssai::Instance() { return instance.get(); }

void NbEssai::Awake() {
#if defined(SKARVEL_WITH_SERVICES)
    timedRewards.Reset(GetComponent<TimedRewards>());
#endif
    for (NbEssai* other : world().FindObjectsOfType<NbEssai>(true))
        if (other != this && other->Alive() && other->single_) {
            world().Destroy(&gameObject());
            return;
        }
    single_ = true;
    instance.Reset(this);
    if (!gameObject().transform.parent()) world().DontDestroyOnLoad(&gameObject());
}

void NbEssai::OnEnable() {
#if defined(SKARVEL_WITH_SERVICES)
    if (!single_ || !timedRewards) return;
    canClaimToken_ = timedRewards->onCanClaim.Connect([this] { OnCanClaim(); });
    initToken_ = timedRewards->onInitialize.Connect([this](bool error, std::string message) {
        OnInitialize(error, message);
    });
#endif
}

void NbEssai::OnDisable() {
#if defined(SKARVEL_WITH_SERVICES)
    if (!timedRewards) return;
    timedRewards->onCanClaim.Disconnect(canClaimToken_);
    timedRewards->onInitialize.Disconnect(initToken_);
    canClaimToken_ = initToken_ = 0;
#endif
}

void NbEssai::Start() { gestionneur.Reset(Gestionneur()); }

void NbEssai::OnDestroy() {
    if (instance == this) instance.Reset();
}

GestionGame* NbEssai::Gestionneur() {
    if (!gestionneur) gestionneur.Reset(world().FindObjectOfType<GestionGame>(true));
    return gestionneur.get();
}

void NbEssai::LancerTimer() {
#if defined(SKARVEL_WITH_SERVICES)
    if (timedRewards) timedRewards->Claim();
#endif
    ++timerStarts_;
}

void NbEssai::OnInitialize(bool error, const std::string& /*errorMessage*/) {
    // Without a working countdown the time left stays unshown; refills still arrive.
    if (error || ticking_) return;
    ticking_ = true;
    StartCoroutine(TickTimer());
}

sk::Sequence NbEssai::TickTimer() {
    while (true) {
#if defined(SKARVEL_WITH_SERVICES)
        if (timedRewards) {
            timedRewards->Tick();
            // Nothing is written while the label is absent (outside the menu).
            if (timedRewards->RemainingTime().count() > 0 && textInfo) textInfo->text = timedRewards->RemainingText();
        }
#endif
        co_await sk::NextFrame{};
    }
}

void NbEssai::OnCanClaim() {
    GestionGame* g = Gestionneur();
    if (!g || g->nb_essai >= g->maxNb_essai) return;
    g->AjoutNbEssai(0);
    if (g->nb_essai < g->maxNb_essai) LancerTimer();
    else if (textInfo) textInfo->text.clear();
}

}  // namespace skarvel
