#pragma once
// The siren and warning sign of an ambulance. The siren follows the game's pause: it holds while
// time stands still and sounds again when play resumes; the sign goes when the ambulance does.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace skarvel {

class GestionSon;

class Ambulance : public sk::Component {
public:
    sk::Ref<sk::GameObject> signalisation;   // the road sign shown while this ambulance drives
    sk::Ref<GestionSon> gestion;
    sk::Ref<sk::AudioSource> ad;             // the siren

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
};

}  // namespace skarvel
