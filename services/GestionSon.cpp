/*
 * Plays the level's sound cues on two audio sources and keeps their volumes tied to the music. The
 * Play methods pass a source and a clip to Shot, which skips the cue when either is missing; the
 * traffic ambience instead starts its source directly. CheckVolume reads the loudness from the
 * music manager's source and hands it to ApplyMusicVolume, so the music source is where the volume
 * is decided.
 */
#include "services/GestionSon.h"

#include "engine/core/World.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

// The no-argument cues are offered by name. PlaySonPlayer, which needs a clip, is not among them
// and is reached from code only.
GestionSon::GestionSon() {
    // Scene buttons and animation events may name the cues.
    OfferCall("PlayGetLife", &GestionSon::PlayGetLife);
    OfferCall("PlayGetStars", &GestionSon::PlayGetStars);
    OfferCall("PlayGetCoins", &GestionSon::PlayGetCoins);
    OfferCall("PlayDestructPanier", &GestionSon::PlayDestructPanier);
    OfferCall("PlayCarCollision", &GestionSon::PlayCarCollision);
    OfferCall("PlayGetCubeMagic", &GestionSon::PlayGetCubeMagic);
    OfferCall("PlayTimerOff", &GestionSon::PlayTimerOff);
    OfferCall("PlayGetFruit", &GestionSon::PlayGetFruit);
    OfferCall("PlayDestructionFruit", &GestionSon::PlayDestructionFruit);
    OfferCall("PlayPropulsionSaut", &GestionSon::PlayPropulsionSaut);
    OfferCall("PlayLancementPierre", &GestionSon::PlayLancementPierre);
    OfferCall("PlayJaugePierre", &GestionSon::PlayJaugePierre);
    OfferCall("PlaySlidePerso", &GestionSon::PlaySlidePerso);
    OfferCall("PlayActiveTurbo", &GestionSon::PlayActiveTurbo);
    OfferCall("PlayCarCrash", &GestionSon::PlayCarCrash);
    OfferCall("PlayJump", &GestionSon::PlayJump);
    OfferCall("PlayDoubleJump", &GestionSon::PlayDoubleJump);
    OfferCall("PlayJumpSurPlace", &GestionSon::PlayJumpSurPlace);
    OfferCall("PlayMissionAccompli", &GestionSon::PlayMissionAccompli);
    OfferCall("PlayEffetTrafficCar", &GestionSon::PlayEffetTrafficCar);
}

// Touches only the main source; the miscellaneous one keeps its volume until ApplyMusicVolume
// runs.
void GestionSon::Start() {
    auto* music = world().FindObjectOfType<GestionneurMusique>();
    if (music && music->As && audioSource) audioSource->volume = music->As->volume;
}

// A music volume of 0.6 gives 0.4 on the main source and 0.2 on the miscellaneous one. The second
// does not scale: at 0.1 it is still 0.2, and only exactly 0 silences it.
void GestionSon::ApplyMusicVolume(float musicVolume) {
    if (audioSource) audioSource->volume = musicVolume / 1.5f;
    if (audioSourceDivers) audioSourceDivers->volume = musicVolume != 0.0f ? 0.2f : 0.0f;
}

// Static, so a caller needs no instance. Without a sound bank, a music manager or its source, the
// volumes stay as they are.
void GestionSon::CheckVolume(const sk::World& world) {
    auto* son = world.FindObjectOfType<GestionSon>();
    if (!son) return;
    auto* music = world.FindObjectOfType<GestionneurMusique>();
    if (music && music->As) son->ApplyMusicVolume(music->As->volume);
}

// The one place where cues are checked, so an unassigned clip or source makes a cue silent instead
// of failing.
void GestionSon::Shot(const sk::Ref<sk::AudioSource>& source, const sk::ClipRef& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

void GestionSon::PlayGetLife() { Shot(audioSource, GetLife); }
void GestionSon::PlayGetStars() { Shot(audioSource, GetStars); }
void GestionSon::PlayGetCoins() { Shot(audioSource, GetCoins); }
void GestionSon::PlayDestructPanier() { Shot(audioSource, DestructPanier); }
void GestionSon::PlayCarCollision() { Shot(audioSource, ToucherCar); }
void GestionSon::PlayGetCubeMagic() { Shot(audioSource, GetCubeMagic); }
void GestionSon::PlayTimerOff() { Shot(audioSource, TimerOff); }
void GestionSon::PlayGetFruit() { Shot(audioSource, GetFruit); }
void GestionSon::PlayDestructionFruit() { Shot(audioSource, DestructionFruit); }
void GestionSon::PlayPropulsionSaut() { Shot(audioSource, PropulsionSaut); }
void GestionSon::PlayLancementPierre() { Shot(audioSource, LancementPierre); }
void GestionSon::PlayJaugePierre() { Shot(audioSource, JaugePierre); }
void GestionSon::PlaySlidePerso() { Shot(audioSource, SlidePerso); }
void GestionSon::PlayActiveTurbo() { Shot(audioSource, ActiveTurbo); }
// Plays on the miscellaneous source, so its loudness follows that source's 0.2 or 0 rule and not
// the scaled music volume.
void GestionSon::PlayCarCrash() { Shot(audioSourceDivers, CarCrash); }
void GestionSon::PlayJump() { Shot(audioSource, Jump1); }
void GestionSon::PlayDoubleJump() { Shot(audioSource, Jump2); }
void GestionSon::PlayJumpSurPlace() { Shot(audioSource, JumpSurPlace); }
void GestionSon::PlayMissionAccompli() { Shot(audioSource, MissionAccompli); }

// Uses Play and not Shot, because the sound is the clip assigned to the source itself and not one
// of the bank's fields.
void GestionSon::PlayEffetTrafficCar() {
    if (audioSourceDivers) audioSourceDivers->Play();
}

void GestionSon::PlaySonPlayer(const sk::ClipRef& aud) { Shot(audioSource, aud); }

}  // namespace skarvel
