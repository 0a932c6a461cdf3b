/*
 * Switches one audio source between menu and level music and plays interface cues on that same
 * source. Start must run before the first level music, since it saves the scene's sonGame as the
 * fallback that PlayLevelMusic later relies on. PlaySonGame asks the world's LevelMusicSource for
 * the level's own clip and passes the answer to PlayLevelMusic; ReplaySonGame brings the menu
 * music back.
 */
#include "services/GestionneurMusique.h"

#include "engine/core/World.h"
#include "services/LevelMusicSource.h"

namespace skarvel {

GestionneurMusique::GestionneurMusique() {
    // The cast picks the overload without arguments; the bare name would be ambiguous.
    OfferCall("PlaySonGame", static_cast<void (GestionneurMusique::*)()>(&GestionneurMusique::PlaySonGame));
    OfferCall("StopPlay", &GestionneurMusique::StopPlay);
    OfferCall("PauseSon", &GestionneurMusique::PauseSon);
    OfferCall("ReplaySonGame", &GestionneurMusique::ReplaySonGame);
    OfferCall("PlayEffectDescedant", &GestionneurMusique::PlayEffectDescedant);
    OfferCall("PlayEffectTimer", &GestionneurMusique::PlayEffectTimer);
    OfferCall("PlayBtnPresse", &GestionneurMusique::PlayBtnPresse);
    OfferCall("PlaySonSuccess", &GestionneurMusique::PlaySonSuccess);
    OfferCall("PlaySonCarCrash", &GestionneurMusique::PlaySonCarCrash);
}

void GestionneurMusique::Start() {
    if (As) {
        As->clip = sonMenu;
        As->Play();
    }
    // Taken here because PlayLevelMusic overwrites sonGame; without this copy the scene's default
    // would be lost after the first level with its own music.
    MusicParDefaut = sonGame;
}

void GestionneurMusique::PlaySonGame() {
    auto* level = world().FindObjectOfType<LevelMusicSource>(true);
    // Stays empty unless the level fills it in, and is used only when hasOwn is true.
    sk::ClipRef own;
    const bool hasOwn = level && level->CurrentLevelMusic(own);
    PlayLevelMusic(hasOwn, own);
}

void GestionneurMusique::PlayLevelMusic(bool hasOwn, const sk::ClipRef& levelMusic) {
    if (!As) return;
    As->Stop();
    // A level without its own music always takes the default, never the previous level's.
    sonGame = hasOwn ? levelMusic : MusicParDefaut;
    As->clip = sonGame;
    As->Play();
}

void GestionneurMusique::PlaySonGame(const std::string& categorie) {
    if (!As) return;
    As->Stop();
    // The three names leave the source's clip alone, so stopping and playing restarts it from the
    // beginning.
    if (categorie != "facil" && categorie != "normal" && categorie != "difficile") As->clip = sonGame;
    As->Play();
}

void GestionneurMusique::StopPlay() {
    if (As) As->Stop();
}

void GestionneurMusique::PauseSon() {
    if (As) As->Pause();
}

void GestionneurMusique::ReplaySonGame() {
    if (!As) return;
    // The menu scene assigns the menu clip without playing it and the result screen stops the
    // source, so "already the menu clip" alone would leave the menu silent after a level.
    if (As->clip == sonMenu && (As->isPlaying() || As->isPaused())) return;
    As->clip = sonMenu;
    As->Play();
}

// The source's clip field is not changed, so ReplaySonGame's comparison with sonMenu still holds
// after a cue.
void GestionneurMusique::Shot(const sk::ClipRef& clip, float volumeScale) {
    if (As && clip) As->PlayOneShot(clip, volumeScale);
}

void GestionneurMusique::PlayEffectDescedant() { Shot(sonEffectObjectDescendant); }
void GestionneurMusique::PlayEffectTimer() { Shot(sonTimerGet); }
void GestionneurMusique::PlayBtnPresse() { Shot(sonBtn); }
void GestionneurMusique::PlaySonSuccess() { Shot(sonBuySuccess); }
void GestionneurMusique::PlaySonCarCrash() { Shot(sonCarsCollisionPierre); }
void GestionneurMusique::PlayDenied() { Shot(sonDenied); }
void GestionneurMusique::PlayNbEssai() { Shot(sonNbEssai, 0.8f); }

}  // namespace skarvel
