#pragma once
// The in-level sound-effect bank: one operation per cue, so gameplay code never touches clips.
// Every cue is a one-shot on the main effects source, except the car crash and the traffic
// ambience, which go to the miscellaneous source. One instance lives in the level scene.
//
// The scene assigns the clips of assets/sounds: GetLife "sfx_get_life", GetStars "sfx_get_star",
// GetCoins "sfx_get_coin", DestructPanier "sfx_basket_destroyed", ToucherCar "sfx_player_hit",
// GetCubeMagic "sfx_get_cube", TimerOff "sfx_timer_warning", GetFruit "sfx_get_fruit",
// DestructionFruit "sfx_fruit_destroyed", PropulsionSaut "sfx_jump_pad", LancementPierre
// "sfx_stone_throw", JaugePierre "sfx_stone_gauge", SlidePerso "sfx_slide", ActiveTurbo
// "sfx_turbo", CarCrash "sfx_car_crash", Jump1 "sfx_jump", Jump2 "sfx_double_jump", JumpSurPlace
// "sfx_jump_in_place", MissionAccompli "sfx_mission_done"; audioSourceDivers holds the looping
// "traffic_ambience".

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

    // The volume rule of the settings: main effects at the music volume / 1.5, the miscellaneous
    // source at 0.2 while the music is audible and 0 when it is silenced.
    void ApplyMusicVolume(float musicVolume);
    // The game's CheckVolume: applies the rule from the music manager's source, only when a
    // sound-effect bank exists in `world` (and the music manager with its source).
    static void CheckVolume(const sk::World& world);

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
