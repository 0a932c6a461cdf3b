#pragma once
// The burst a pickup leaves behind when it goes, and the removal of a life pickup for every racer
// when one of them takes it.

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sk {
class Collider;
}

namespace skarvel {

class AnimeAfterGet : public sk::Component {
public:
    AnimeAfterGet();

    sk::TemplateRef ParticleAnime;   // the burst
    bool BalanceEffet = false;       // spawn the burst when this object goes
    bool multi = false;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(sk::Collider& other) override;
};

}  // namespace skarvel
