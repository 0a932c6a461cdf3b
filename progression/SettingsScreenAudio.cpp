/*
 * Pushes the two volume settings onto the audio sources of the current world. Update does it from
 * the stored values after each scene change, trying again each frame until an effect bank is found
 * or the watch runs out.
 */
#include "progression/SettingsScreenAudio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "progression/SettingsScreen.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

bool SettingsScreenAudio::Apply(sk::World& world) {
    float music = 1.0f, effects = 1.0f;
    if (auto* s = world.Get<sk::SettingsStore>()) {
        music = s->GetFloat(SettingsScreen::kMusicKey, 1.0f);
        effects = s->GetFloat(SettingsScreen::kEffectsKey, 1.0f);
    }
    return Apply(world, std::clamp(music, 0.0f, 1.0f), std::clamp(effects, 0.0f, 1.0f));
}

bool SettingsScreenAudio::Apply(sk::World& world, float music, float effects) {
    auto* bank = world.FindObjectOfType<GestionneurMusique>(true);
    if (bank && bank->As) bank->As->volume = music;
    // The bank derives the effects from the music, then the effects setting scales them.
    GestionSon::CheckVolume(world);
    if (auto* son = world.FindObjectOfType<GestionSon>(true)) {
        if (son->audioSource) son->audioSource->volume *= effects;
        if (son->audioSourceDivers) son->audioSourceDivers->volume *= effects;
        return true;
    }
    return false;
}

void SettingsScreenAudio::Update() {
    const int scene = world().scenes().GetActiveScene().handle;
    // sceneSeen_ starts at -1, so the first scene counts as a change too.
    if (scene != sceneSeen_) {
        sceneSeen_ = scene;
        watch_ = kWatchFrames;
    }
    if (watch_ <= 0) return;
    --watch_;
    if (Apply(world())) watch_ = 0;
}

}  // namespace skarvel
