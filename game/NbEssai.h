#pragma once
// Attempts refill: connects the timed-rewards countdown (on the same object) to the game state
// and writes the remaining time in the menu's countdown label. A single copy survives scene
// loads; a second one destroys itself on creation.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace sk {
class Text;
}

namespace skarvel {

class GestionGame;
class TimedRewards;

class NbEssai : public sk::Component {
public:
    sk::Ref<sk::Text> textInfo;   // the menu's countdown label, rebound at each menu refresh

    // (Re)starts the refill countdown.
    void LancerTimer();
    // The countdown events.
    void OnInitialize(bool error, const std::string& errorMessage);
    void OnCanClaim();

    // The single instance of this run, or null.
    static NbEssai* Instance();
    // How many times this run (re)started the refill countdown.
    int timerStarts() const { return timerStarts_; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    sk::Sequence TickTimer();
    GestionGame* Gestionneur();

    sk::Ref<GestionGame> gestionneur;
    sk::Ref<TimedRewards> timedRewards;
    bool ticking_ = false;
    bool single_ = false;           // this copy is the surviving one
    int timerStarts_ = 0;
    uint64_t canClaimToken_ = 0;
    uint64_t initToken_ = 0;
    static sk::Ref<NbEssai> instance;
};

}  // namespace skarvel
