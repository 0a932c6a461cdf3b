#pragma once
// A car's horn: it honks once at a player whose body comes into the car's horn zone. A stone
// flying at the car goes with it.

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace skarvel {

class CarClaxon : public sk::Component {
public:
    sk::ClipRef claxon1;
    sk::ClipRef claxon2;
    sk::Ref<sk::AudioSource> As;
    bool cibler = false;                 // a stone is flying at this car
    sk::Ref<sk::GameObject> pierre;      // that stone

    void Start() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnDestroy() override;
};

}  // namespace skarvel
