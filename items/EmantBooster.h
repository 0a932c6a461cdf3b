#pragma once
// A marker left on old booster pickups: it reacts to nothing, so scenes that still carry it load
// and behave as if it were absent.

#include "engine/core/Component.h"

namespace skarvel {

class EmantBooster : public sk::Component {
public:
    void Awake() override {}
    void OnTriggerEnter(sk::Collider&) override {}
    void OnTriggerStay(sk::Collider&) override {}
};

}  // namespace skarvel
