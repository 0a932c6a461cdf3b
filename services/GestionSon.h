#pragma once
// The in-level sound-effect bank: one operation per cue, so gameplay code never touches clips.
// Every cue is a one-shot on the main effects source, except the car crash and the traffic
// ambience, which go to the miscellaneous source. One instance lives in the level scene.

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"

namespace skarvel {

class GestionSon : public sk::Component {
public:
    sk::Ref<sk::AudioSource> audioSource;        // main effects source
    sk::Ref<sk::AudioSource> audioSourceDivers;  // car crash cue and traffic ambience (its own clip)

    sk::ClipRef GetLife, GetStars, GetCoins, DestructPanier, ToucherCar, GetCubeMagic, TimerOff, GetFruit,
        DestructionFruit, PropulsionSaut, LancementPierre, JaugePierre, SlidePerso, ActiveTurbo, CarCrash, Jump1,
        Jump2, JumpSurPlace, MissionAccompli;

    GestionSon();

    // The effects follow the music's loudness from the first frame on.
    void Start() override;

    void PlayGetLife();
    void PlayGetStars();
    void PlayGetCoins();
    void PlayDestructPanier();
    void PlayCarCollision();
    void PlayGetCubeMagic();
    void PlayTimerOff();
    void PlayGetFruit();
    void PlayDestructionFruit();
    void PlayPropulsionSaut();
    void PlayLancementPierre();
    void PlayJaugePierre();
    void PlaySlidePerso();
    void PlayActiveTurbo();
    void PlayCarCrash();
    void PlayJump();
    void PlayDoubleJump();
    void PlayJumpSurPlace();
    void PlayMissionAccompli();
    // Starts the miscellaneous source on its own assigned clip (the traffic ambience).
    void PlayEffetTrafficCar();
    // The character's own clip (jump, slide) on the main source; an empty clip plays nothing.
    void PlaySonPlayer(const sk::ClipRef& aud);

private:
    static void Shot(const sk::Ref<sk::AudioSource>& source, const sk::ClipRef& clip);
};

}  // namespace skarvel
