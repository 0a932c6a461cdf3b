/*
 * Matches the siren's volume to the sound manager's audioSourceDivers in each LateUpdate, then
 * pauses or plays it by the time scale.
 */
#include "hazards/Ambulance.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/GestionSon.h"

namespace skarvel {

void Ambulance::Start() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionSon>(true));
}

void Ambulance::LateUpdate() {
    sk::AudioSource* siren = ad.get();
    if (!siren) return;
    if (GestionSon* son = gestion.get())
        if (sk::AudioSource* divers = son->audioSourceDivers.get()) siren->volume = divers->volume;
    const float scale = time().timeScale();
    // A scale such as 0.5 matches neither branch and leaves the siren as it is.
    if (scale == 0.0f && siren->isPlaying())
        siren->Pause();
    else if (scale == 1.0f && !siren->isPlaying())
        siren->Play();
}

void Ambulance::OnDestroy() {
    if (sk::GameObject* sign = signalisation.get()) sign->SetActive(false);
}

}  // namespace skarvel
