#pragma once
// The music manager and interface-cue bank. It owns the game's only music source `As`: menu
// music, level music, and the one-shot cues of the menus plus three level cues. One instance
// (on the persistent "Gestionneur") serves menus and levels; others find it by type. The level
// being played is learnt from the world's LevelMusicSource (the game state).
//
// The scene assigns the clips of assets/sounds: sonMenu "music_menu", sonGame "music_game",
// sonNbEssai "ui_attempt_added", sonBtn "ui_button", sonBuySuccess "ui_buy_success", sonDenied
// "ui_denied", sonCarsCollisionPierre "stone_hits_car", sonEffectObjectDescendant
// "giant_fall_start", sonTimerGet "timer_pickup"; levels with music of their own may name
// "music_level_calm" or "music_level_fast". `As` loops.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"

namespace skarvel {

class GestionneurMusique : public sk::Component {
public:
    sk::ClipRef sonMenu;                    // menu music
    sk::ClipRef sonGame;                    // level music now chosen (scene value: the default)
    sk::ClipRef sonNbEssai;                 // attempts added
    sk::ClipRef sonBtn;                     // button press
    sk::ClipRef sonBuySuccess;              // shop purchase went through
    sk::ClipRef sonDenied;                  // refused action
    sk::ClipRef sonCarsCollisionPierre;     // a stone hits a car
    sk::ClipRef sonEffectObjectDescendant;  // a giant falling object starts down
    sk::ClipRef sonTimerGet;                // timer bonus picked up
    sk::Ref<sk::AudioSource> As;            // the music source; carries every cue above

    GestionneurMusique();

    // Menu music starts, and the scene's level music is kept as the fallback.
    void Start() override;

    // Level music: the current level's own music when it has one, else the default.
    void PlaySonGame();
    // The same with the level's answer given (`hasOwn`: its Music flag).
    void PlayLevelMusic(bool hasOwn, const sk::ClipRef& levelMusic);
    // "facil", "normal", "difficile" restart the clip the source holds; anything else plays sonGame.
    void PlaySonGame(const std::string& categorie);
    void StopPlay();
    void PauseSon();
    // Back to the menu music; menu music already sounding is left to play on.
    void ReplaySonGame();
    void PlayEffectDescedant();
    void PlayEffectTimer();
    void PlayBtnPresse();
    void PlaySonSuccess();
    void PlaySonCarCrash();
    // The refusal and attempt cues that other screens play straight on `As`.
    void PlayDenied();
    void PlayNbEssai();

    // The fallback level music taken before the first frame.
    const sk::ClipRef& musicParDefaut() const { return MusicParDefaut; }

private:
    void Shot(const sk::ClipRef& clip, float volumeScale = 1.0f);

    sk::ClipRef MusicParDefaut;
};

}  // namespace skarvel
