/*
 * Keeps one attempts counter alive and ties its countdown to the game state. Awake settles which
 * copy survives, and OnEnable then subscribes that copy to the countdown. The initialise event
 * starts a per-frame tick, and the claim event adds an attempt and restarts the countdown while
 * the stock is below the cap.
 */
#include "game/NbEssai.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "services/TimedRewards.h"

namespace skarvel {

sk::Ref<NbEssai> NbEssai::instance;

NbEssai* NbEssai::Instance() { return instance.get(); }

void NbEssai::Awake() {
    timedRewards.Reset(GetComponent<TimedRewards>());
    // Only a copy that has already set single_ counts as a rival, so the first to awake wins
    // whatever order the search returns.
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
    // A discarded copy never sets single_, so it cannot subscribe and add a second attempt per
    // claim.
    if (!single_ || !timedRewards) return;
    canClaimToken_ = timedRewards->onCanClaim.Connect([this] { OnCanClaim(); });
    initToken_ = timedRewards->onInitialize.Connect([this](bool error, std::string message) {
        OnInitialize(error, message);
    });
}

void NbEssai::OnDisable() {
    if (!timedRewards) return;
    // Both handlers capture this, so they must not stay connected once the component is gone.
    timedRewards->onCanClaim.Disconnect(canClaimToken_);
    timedRewards->onInitialize.Disconnect(initToken_);
    canClaimToken_ = initToken_ = 0;
}

void NbEssai::Start() { gestionneur.Reset(Gestionneur()); }

void NbEssai::OnDestroy() {
    // A discarded copy must leave the survivor's reference in place.
    if (instance == this) instance.Reset();
}

GestionGame* NbEssai::Gestionneur() {
    if (!gestionneur) gestionneur.Reset(world().FindObjectOfType<GestionGame>(true));
    return gestionneur.get();
}

void NbEssai::LancerTimer() {
    if (timedRewards) timedRewards->Claim();
    ++timerStarts_;
}

void NbEssai::OnInitialize(bool error, const std::string& /*errorMessage*/) {
    // Without a working countdown the time left stays unshown; refills still arrive.
    if (error || ticking_) return;
    // Set before the coroutine starts, so a repeated initialise event cannot add a second loop.
    ticking_ = true;
    StartCoroutine(TickTimer());
}

sk::Sequence NbEssai::TickTimer() {
    while (true) {
        if (timedRewards) {
            timedRewards->Tick();
            // Nothing is written while the label is absent (outside the menu).
            if (timedRewards->RemainingTime().count() > 0 && textInfo) textInfo->text = timedRewards->RemainingText();
        }
        co_await sk::NextFrame{};
    }
}

void NbEssai::OnCanClaim() {
    GestionGame* g = Gestionneur();
    if (!g || g->nb_essai >= g->maxNb_essai) return;
    // Passing 0 adds one attempt. With a cap of 5 and a stock of 3, this claim gives 4 and
    // restarts the countdown; the next gives 5 and clears the label.
    g->AjoutNbEssai(0);
    if (g->nb_essai < g->maxNb_essai) LancerTimer();
    else if (textInfo) textInfo->text.clear();
}

}  // namespace skarvel
