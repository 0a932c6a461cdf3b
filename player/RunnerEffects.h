#pragma once
// The looks that follow what a runner does: a puff of dust where it lands after a real jump, a
// splash where it falls into the lake (embers on a floor whose lake is lava) and confetti over it
// when it reaches the flag. It only watches: nothing here feeds back into play, and a run that
// draws nothing (headless) spawns nothing, so the game computes the same with or without it.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class GestionneurBonus;

class RunnerEffects : public sk::Component {
public:
    sk::TemplateRef landingDust;
    sk::TemplateRef splash;      // the lake is water
    sk::TemplateRef embers;      // the lake is lava
    sk::TemplateRef confetti;    // the flag is won
    float minAirTime = 0.35f;    // a shorter hop (a step, a bump) raises no dust

    void LateUpdate() override;
    void OnTriggerEnter(sk::Collider& other) override;

private:
    bool Drawn() const;
    bool Won() const;
    void Spawn(const sk::TemplateRef& what, glm::vec3 at);

    float airTime_ = 0.0f;
    bool won_ = false;
    sk::Ref<GestionneurBonus> bonus_;
};

}  // namespace skarvel
