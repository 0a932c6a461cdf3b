// The two cue banks on the real clips: each cue is a one-shot of its clip on its source that
// leaves the source's own clip alone; the music manager's menu and level music; the volume rule.

#include <gtest/gtest.h>

#include "SoundBankRig.h"

namespace skarvel {
namespace {

using testkit::SoundBankRig;

// Plays both cue banks and the music manager against an audio backend that logs events, then
// checks what reached each source. Tests with a loaded rig build a fresh one, so nothing carries
// over between them. One-shot cues are read from the log straight after the call, while tests that
// start or stop a source step the world before they look. The cue, category and volume suites each
// run one body over a table of rows.
struct CueCase {
    const char* op;       // the cue's name, as scenes and animation events call it
    const char* bank;     // "Sons" or "Gestionneur"
    const char* source;   // the source it must sound on
    const char* clip;
};

class Cue : public ::testing::TestWithParam<CueCase> {};

TEST_P(Cue, IsAOneShotOfItsClipOnItsSource) {
    SoundBankRig rig;
    rig.Load();
    // Taken before the cue runs, so the last check can show that the one-shot did not replace the
    // clip the music source holds.
    const std::string before = rig.MusicClip();
    // Loading already starts the menu music. The log is emptied so that the single entry expected
    // below can only be the cue.
    rig.silent->ClearLog();
    // Both branches of ?: need a common type, and casting one side to the component base lets the
    // other convert. Any bank name but "Sons" selects the music manager.
    sk::Component* bank = std::string(GetParam().bank) == "Sons" ? static_cast<sk::Component*>(rig.son) : rig.music;
    // The cue is looked up by its text name and not called as a method, so a renamed or
    // unregistered cue fails here. The assertion has to stop the test, because the pointer is
    // called next.
    const auto* call = bank->FindCall(GetParam().op);
    ASSERT_NE(call, nullptr) << GetParam().op;
    (*call)();
    // Fatal on purpose: reading entry 0 of an empty log would be out of bounds.
    ASSERT_EQ(rig.silent->log().size(), 1u);
    const auto& e = rig.silent->log()[0];
    EXPECT_EQ(e.event, sk::SilentAudioBackend::Event::OneShot);
    EXPECT_EQ(e.label, GetParam().source);
    EXPECT_EQ(e.clip, GetParam().clip);
    EXPECT_FLOAT_EQ(e.volumeScale, 1.0f);
    EXPECT_EQ(rig.MusicClip(), before);   // the music plays on, unchanged
}

// In the "Sons" rows only PlayCarCrash sounds on Divers. The "Gestionneur" rows share the Music
// source with the music itself, which is why the unchanged clip matters most there.
const std::vector<CueCase> kCues = {
    {"PlayGetLife", "Sons", "Effects", "sfx_get_life"},
    {"PlayGetStars", "Sons", "Effects", "sfx_get_star"},
    {"PlayGetCoins", "Sons", "Effects", "sfx_get_coin"},
    {"PlayDestructPanier", "Sons", "Effects", "sfx_basket_destroyed"},
    {"PlayCarCollision", "Sons", "Effects", "sfx_player_hit"},
    {"PlayGetCubeMagic", "Sons", "Effects", "sfx_get_cube"},
    {"PlayTimerOff", "Sons", "Effects", "sfx_timer_warning"},
    {"PlayGetFruit", "Sons", "Effects", "sfx_get_fruit"},
    {"PlayDestructionFruit", "Sons", "Effects", "sfx_fruit_destroyed"},
    {"PlayPropulsionSaut", "Sons", "Effects", "sfx_jump_pad"},
    {"PlayLancementPierre", "Sons", "Effects", "sfx_stone_throw"},
    {"PlayJaugePierre", "Sons", "Effects", "sfx_stone_gauge"},
    {"PlaySlidePerso", "Sons", "Effects", "sfx_slide"},
    {"PlayActiveTurbo", "Sons", "Effects", "sfx_turbo"},
    {"PlayCarCrash", "Sons", "Divers", "sfx_car_crash"},
    {"PlayJump", "Sons", "Effects", "sfx_jump"},
    {"PlayDoubleJump", "Sons", "Effects", "sfx_double_jump"},
    {"PlayJumpSurPlace", "Sons", "Effects", "sfx_jump_in_place"},
    {"PlayMissionAccompli", "Sons", "Effects", "sfx_mission_done"},
    {"PlayEffectDescedant", "Gestionneur", "Music", "giant_fall_start"},
    {"PlayEffectTimer", "Gestionneur", "Music", "timer_pickup"},
    {"PlayBtnPresse", "Gestionneur", "Music", "ui_button"},
    {"PlaySonSuccess", "Gestionneur", "Music", "ui_buy_success"},
    {"PlaySonCarCrash", "Gestionneur", "Music", "stone_hits_car"},
};
// The cue name becomes the test name, so it must be unique in the table and hold only characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(SoundBanks, Cue, ::testing::ValuesIn(kCues), [](auto& i) { return std::string(i.param.op); });

TEST(SoundBanks, RefusalAndAttemptCuesPlayOnTheMusicSourceTheAttemptOneAtFourFifths) {
    SoundBankRig rig;
    rig.Load();
    rig.music->PlayDenied();
    rig.music->PlayNbEssai();
    // Filtered to one-shots of one source, so the log needs no clearing after loading. The entries
    // keep call order: the refusal first, then the attempt.
    const auto shots = rig.silent->OneShotsOf("Music");
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "ui_denied");
    EXPECT_EQ(shots[1].clip, "ui_attempt_added");
    EXPECT_FLOAT_EQ(shots[1].volumeScale, 0.8f);
}

TEST(SoundBanks, TrafficAmbienceStartsTheMiscSourceOnItsOwnClip) {
    SoundBankRig rig;
    rig.Load();
    rig.son->PlayEffetTrafficCar();
    rig.world.Step();
    const auto* v = rig.silent->VoiceNamed("Divers");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->clip, "traffic_ambience");
    EXPECT_TRUE(v->loop);
}

TEST(SoundBanks, CharacterClipPlaysOnlyWhenSet) {
    SoundBankRig rig;
    rig.Load();
    rig.silent->ClearLog();
    rig.son->PlaySonPlayer(sk::ClipRef());
    // An unset clip must not reach the backend at all, not even as a one-shot without a clip.
    EXPECT_TRUE(rig.silent->log().empty());
    rig.son->PlaySonPlayer(rig.Clip("sfx_jump"));
    ASSERT_EQ(rig.silent->OneShotsOf("Effects").size(), 1u);
}

TEST(SoundBanks, AnEmptyCueFieldPlaysNothing) {
    SoundBankRig rig;
    rig.Load();
    // The fields are emptied after loading, so the test passes only if the cue methods read their
    // field at the call and not a clip captured earlier.
    rig.son->GetLife = sk::ClipRef();
    rig.music->sonBtn = sk::ClipRef();
    rig.silent->ClearLog();
    rig.son->PlayGetLife();
    rig.music->PlayBtnPresse();
    EXPECT_TRUE(rig.silent->log().empty());
}

TEST(MusicManager, MenuMusicStartsWithTheManager) {
    SoundBankRig rig;
    rig.Load();
    EXPECT_EQ(rig.MusicClip(), "music_menu");
    // The default level track is already known while the menu clip plays; the two are held apart.
    EXPECT_EQ(rig.music->musicParDefaut().name(), "music_game");
}

TEST(MusicManager, ALevelWithoutMusicAfterOneWithMusicPlaysTheDefault) {
    SoundBankRig rig;
    rig.Load();
    // The level's own clip is used only with this flag on; the second half of the test turns the
    // flag off and leaves a clip in place.
    rig.level->music = true;
    rig.level->clip = rig.Clip("music_level_fast");
    rig.music->PlaySonGame();
    rig.world.Step();
    EXPECT_EQ(rig.MusicClip(), "music_level_fast");
    rig.level->music = false;
    rig.level->clip = rig.Clip("music_level_calm");   // ignored: the level's flag is off
    rig.music->PlaySonGame();
    rig.world.Step();
    EXPECT_EQ(rig.MusicClip(), "music_game");
    // The field must name the default too, so that nothing of the earlier level's clip is left in
    // it.
    EXPECT_EQ(rig.music->sonGame.name(), "music_game");
}

TEST(MusicManager, ALevelFlaggedForMusicWithNoClipIsSilent) {
    SoundBankRig rig;
    rig.Load();
    // The flag alone decides. With it on, a missing clip is not replaced by the default track.
    rig.level->music = true;
    rig.music->PlaySonGame();
    rig.world.Step();
    EXPECT_EQ(rig.MusicClip(), "");
}

TEST(MusicManager, ReplayWhileTheMenuMusicPlaysDoesNotRestartIt) {
    SoundBankRig rig;
    rig.Load();
    // Lets the playback position move away from zero, so that a restart would show as a smaller
    // time.
    rig.world.RunFrames(30);
    const int plays = rig.PlaysOf("Music");
    const float t = rig.music->As->time();
    rig.music->ReplaySonGame();
    rig.world.RunFrames(1);
    // The two checks complete each other: an equal count rules out a new start, and a growing time
    // rules out a rewind or a halt.
    EXPECT_EQ(rig.PlaysOf("Music"), plays);
    EXPECT_GT(rig.music->As->time(), t);
}

TEST(MusicManager, ReplayAfterALevelBringsTheMenuMusicBack) {
    SoundBankRig rig;
    rig.Load();
    rig.music->PlaySonGame();
    rig.world.Step();
    rig.music->ReplaySonGame();
    rig.world.Step();
    EXPECT_EQ(rig.MusicClip(), "music_menu");
    // The result screen stopped the source and the menu assigned its clip without playing it:
    // the menu must not stay silent.
    rig.music->StopPlay();
    // The source now holds the right clip but is not playing. A replay that compared clips alone
    // would return early here, so it must also look at whether the source plays.
    rig.music->As->clip = rig.music->sonMenu;
    rig.music->ReplaySonGame();
    rig.world.Step();
    EXPECT_EQ(rig.MusicClip(), "music_menu");
}

struct CategoryCase {
    const char* name;
    const char* categorie;
    const char* expected;   // what plays after the call, the source holding the menu clip
};

class Category : public ::testing::TestWithParam<CategoryCase> {};

TEST_P(Category, NamedCategoriesRestartTheHeldClipOthersSwitchToTheLevelMusic) {
    SoundBankRig rig;
    rig.Load();
    // Ten frames of 1/60 s bring the position to about 0.17 s, beyond the 0.1 s limit below, so
    // only a fresh start passes.
    rig.world.RunFrames(10);
    const int plays = rig.PlaysOf("Music");
    rig.music->PlaySonGame(GetParam().categorie);
    rig.world.Step();
    EXPECT_EQ(rig.MusicClip(), GetParam().expected);
    EXPECT_EQ(rig.PlaysOf("Music"), plays + 1);   // started again from its beginning
    EXPECT_LT(rig.music->As->time(), 0.1f);
}

// The three known names keep the clip the source holds. Any other text, the empty one included,
// goes the way of the level music. The separate name column exists because a test name cannot be
// empty.
const std::vector<CategoryCase> kCategories = {
    {"facil", "facil", "music_menu"},
    {"normal", "normal", "music_menu"},
    {"difficile", "difficile", "music_menu"},
    {"other", "expert", "music_game"},
    {"empty", "", "music_game"},
};
INSTANTIATE_TEST_SUITE_P(MusicManager, Category, ::testing::ValuesIn(kCategories),
                         [](auto& i) { return std::string(i.param.name); });

TEST(MusicManager, PauseHoldsTheMusicAndStopSilencesIt) {
    SoundBankRig rig;
    rig.Load();
    rig.music->PauseSon();
    rig.world.Step();
    EXPECT_TRUE(rig.music->As->isPaused());
    // Stopping is tried from the paused state, so a held voice must be released as well.
    rig.music->StopPlay();
    rig.world.Step();
    EXPECT_EQ(rig.MusicClip(), "");
}

TEST(EffectBank, EffectsStartAtTheMusicVolume) {
    SoundBankRig rig;
    rig.Load();
    // This is a start value of its own: the rule in the volume table, music divided by 1.5, gives
    // no more than 0.667 at full music.
    EXPECT_FLOAT_EQ(rig.son->audioSource->volume, 0.9f);
}

struct VolumeCase {
    const char* name;
    float music, effects, divers;
};

class Volume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(Volume, EffectsFollowTheMusicVolume) {
    SoundBankRig rig;
    rig.Load();
    rig.music->As->volume = GetParam().music;
    // A static call that gets only the world, so it has to find both banks there by itself.
    GestionSon::CheckVolume(rig.world);
    EXPECT_FLOAT_EQ(rig.son->audioSource->volume, GetParam().effects);
    EXPECT_FLOAT_EQ(rig.son->audioSourceDivers->volume, GetParam().divers);
}

// Effects get the music volume divided by 1.5, for example 0.15 / 1.5 = 0.1. Divers does not
// scale: it stays at 0.2 while music is audible and drops to 0 only when music is 0.
const std::vector<VolumeCase> kVolumes = {
    {"full", 1.0f, 1.0f / 1.5f, 0.2f},
    {"low", 0.15f, 0.1f, 0.2f},
    {"silent", 0.0f, 0.0f, 0.0f},
};
INSTANTIATE_TEST_SUITE_P(EffectBank, Volume, ::testing::ValuesIn(kVolumes),
                         [](auto& i) { return std::string(i.param.name); });

TEST(EffectBank, CheckVolumeWithoutAnEffectBankChangesNothing) {
    sk::World world;
    GestionSon::CheckVolume(world);   // no bank, no music manager: nothing to do, no crash
    SUCCEED();
}

}  // namespace
}  // namespace skarvel
