#pragma once
// The two sound cue banks as a scene declares them, loaded from JSON with the real clips of
// assets/sounds, on the silent backend: "Music" carries the music source, "Effects" and "Divers"
// the effect sources, "Gestionneur" the music manager and "Sons" the effect bank. The banks' own
// rules are pinned here, away from the menu's and the level's other components; that the shipped
// scenes carry both banks, every clip assigned, is the asset check's job (and the audio-log tests
// listen to them in play).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/World.h"
#include "engine/data/TemplateLibrary.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "services/LevelMusicSource.h"
#include "services/RegisterServices.h"

namespace skarvel::testkit {

// The environment variable wins over the folder fixed at build time, so the same binary can be
// pointed at another copy of the assets. The build has to define that folder as a string.
inline std::string AssetsRoot() {
    if (const char* env = std::getenv("SKARVEL_ASSETS")) return env;
    return SKARVEL_ASSETS_DIR;
}

// Built on first use and kept for the whole process, because the data layer's loaders hold a
// reference to it. Both sets of types are needed: the scene mixes audio sources with the banks.
inline const sk::ComponentRegistry& BankRegistry() {
    static sk::ComponentRegistry reg = [] {
        sk::ComponentRegistry r;
        sk::RegisterAudioComponents(r);
        RegisterServicesComponents(r);
        return r;
    }();
    return reg;
}

// The game state's answer about the current level, as a test sets it.
class FakeLevel : public sk::Component, public LevelMusicSource {
public:
    bool music = false;
    sk::ClipRef clip;
    // The clip is handed out even when the answer is no, so a caller must go by the returned value
    // and not by the clip.
    bool CurrentLevelMusic(sk::ClipRef& out) const override {
        out = clip;
        return music;
    }
};

// Links are plain names: a bank names the object that carries its source, and a cue names its clip
// recipe, so renaming either side means changing both. No source plays on awake, so any play in
// the log was asked for by code.
inline const char* kBankScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "clip": null, "loop": true, "playOnAwake": false, "volume": 0.9}]},
  {"name": "Effects", "components": [{"type": "AudioSource", "clip": null, "playOnAwake": false}]},
  {"name": "Divers", "components": [{"type": "AudioSource", "clip": "traffic_ambience", "loop": true, "playOnAwake": false}]},
  {"name": "Gestionneur", "components": [{"type": "GestionneurMusique",
    "sonMenu": "music_menu", "sonGame": "music_game", "sonNbEssai": "ui_attempt_added", "sonBtn": "ui_button",
    "sonBuySuccess": "ui_buy_success", "sonDenied": "ui_denied", "sonCarsCollisionPierre": "stone_hits_car",
    "sonEffectObjectDescendant": "giant_fall_start", "sonTimerGet": "timer_pickup", "As": "Music"}]},
  {"name": "Sons", "components": [{"type": "GestionSon", "audioSource": "Effects", "audioSourceDivers": "Divers",
    "GetLife": "sfx_get_life", "GetStars": "sfx_get_star", "GetCoins": "sfx_get_coin",
    "DestructPanier": "sfx_basket_destroyed", "ToucherCar": "sfx_player_hit", "GetCubeMagic": "sfx_get_cube",
    "TimerOff": "sfx_timer_warning", "GetFruit": "sfx_get_fruit", "DestructionFruit": "sfx_fruit_destroyed",
    "PropulsionSaut": "sfx_jump_pad", "LancementPierre": "sfx_stone_throw", "JaugePierre": "sfx_stone_gauge",
    "SlidePerso": "sfx_slide", "ActiveTurbo": "sfx_turbo", "CarCrash": "sfx_car_crash", "Jump1": "sfx_jump",
    "Jump2": "sfx_double_jump", "JumpSurPlace": "sfx_jump_in_place", "MissionAccompli": "sfx_mission_done"}]}
]})";

class SoundBankRig {
public:
    // Needs a running test, since the folder is named after it. The scene file must be written and
    // the clip library provided before the scene is loaded, as its clip names are looked up there.
    SoundBankRig() : clips_(AssetsRoot()) {
        root_ = std::filesystem::temp_directory_path() / ("skarvel-banks-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "scenes");
        // The temporary stream closes here, which flushes the scene to disk.
        std::ofstream(root_ / "scenes" / "Banks.json") << kBankScene;
        sk::InstallDataLayer(world, root_.string(), BankRegistry());
        world.Provide<sk::ClipLibrary>(&clips_);
        audio = &sk::InstallAudio(world, true);
        silent = audio->silent();
    }
    // The error code form is used so that a folder that cannot be removed does not throw out of a
    // destructor.
    ~SoundBankRig() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Loads the scene and runs its first frame (the banks' Start).
    void Load() {
        // A failed assertion leaves only this function, not the test that called it. The caller
        // carries on with null banks unless it checks for a fatal failure.
        ASSERT_TRUE(world.scenes().LoadScene("Banks")) << world.scenes().lastError();
        music = world.FindObjectOfType<GestionneurMusique>();
        son = world.FindObjectOfType<GestionSon>();
        ASSERT_TRUE(music && son);
        // Added before the first step, so the level can already answer when the banks start.
        level = world.CreateObject("Level")->AddComponent<FakeLevel>();
        world.Step();
    }
    // An unknown name fails the test but does not stop it; the reference returned is then empty.
    sk::ClipRef Clip(const std::string& name) {
        std::string error;
        auto c = clips_.Get(name, error);
        EXPECT_TRUE(c) << error;
        return sk::ClipRef(c);
    }
    // What the music source plays now ("" when nothing).
    std::string MusicClip() const {
        const auto* v = silent->VoiceNamed("Music");
        return v ? v->clip : "";
    }
    // Counts over the whole log, including plays made while loading. To check a single action,
    // compare the count before and after it.
    int PlaysOf(const std::string& label) const {
        int n = 0;
        for (auto& e : silent->log())
            if (e.event == sk::SilentAudioBackend::Event::Play && e.label == label) ++n;
        return n;
    }

    sk::World world;
    sk::AudioSystem* audio = nullptr;
    // Belongs to the audio system and is only borrowed here.
    sk::SilentAudioBackend* silent = nullptr;
    // This and the two pointers below stay null until the scene is loaded; the world owns what
    // they point to.
    GestionneurMusique* music = nullptr;
    GestionSon* son = nullptr;
    FakeLevel* level = nullptr;

private:
    sk::ClipLibrary clips_;
    std::filesystem::path root_;
};

}  // namespace skarvel::testkit
