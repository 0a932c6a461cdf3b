// The settings screen of the menu: volumes, fullscreen and key bindings, kept under their own
// keys and applied again at the next launch.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UINavigator.h"
#include "game/QualitySetting.h"
#include "gamefixture/HeadlessGame.h"
#include "gamefixture/UiDriver.h"
#include "player/PlayFixture.h"
#include "progression/SettingsScreen.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "services/ads/HouseAdsService.h"

namespace skarvel::test {
namespace {

// Every test gets its own fixture object, so its own headless game. SetUp goes through Find, which
// leaves the settings screen looked up and open. A test that calls game.Restart() calls Find again
// before it touches the screen, so that it works on the screen of the new launch.
class Settings : public ::testing::Test {
protected:
    void SetUp() override { Find(); }
    // The lookup comes after a first frame, and two more frames follow Open before a test reads
    // anything. ASSERT_NE needs a void function, so the pointer is handed over through the screen
    // member instead of being returned.
    void Find() {
        game.RunFrames(1);
        screen = game.World().FindObjectOfType<SettingsScreen>(true);
        ASSERT_NE(screen, nullptr);
        screen->Open();
        game.RunFrames(2);
    }
    // Static, because it runs in the default initialiser of game, while the fixture is still being
    // built.
    static HeadlessOptions Player() {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"CalendarShow", 1}};
        return o;
    }
    HeadlessGame game{Player()};
    SettingsScreen* screen = nullptr;
};

TEST_F(Settings, TheSettingsButtonOpensTheScreenWithMovingAndARowPerAction) {
    EXPECT_TRUE(screen->panel->activeSelf());
    const auto& actions = sk::Input::Of(game.World()).bindings().actions();
    // With no actions the expected row count would be 1 and rows[1] below would be past the end.
    ASSERT_FALSE(actions.empty());
    const auto rows = screen->RowKeys();
    // One row more than there are actions: moving has the first row although it is no entry of
    // actions(), so the first action sits at rows[1].
    ASSERT_EQ(rows.size(), actions.size() + 1);
    EXPECT_EQ(rows[0], "Arrows, WASD | pad stick");
    EXPECT_EQ(rows[1], "Space | pad A");
    for (const std::string& k : rows) EXPECT_NE(k, "");
}

TEST_F(Settings, TheFullscreenBoxFollowsTheWindowsOwnSwitch) {
    // The box has to start off, otherwise the check after the write would pass without anything
    // having changed.
    ASSERT_FALSE(screen->fullscreenToggle->isOn());
    // The value goes straight into the store, past the toggle, so the box can only turn on if the
    // open screen takes the stored value up within the next frame.
    game.Store().SetInt(SettingsScreen::kFullscreenKey, 1);   // what F11 in the window writes
    game.RunFrames(1);
    EXPECT_TRUE(screen->fullscreenToggle->isOn());
}

// Space is jump's only key at the start and Left Shift is turbo's. Giving Space to turbo would
// leave jump without a key, so jump receives the key turbo gives up, and the message names both
// halves of the swap.
TEST_F(Settings, ARebindOntoAnotherActionsOnlyKeySwapsTheTwo) {
    screen->StartRebind("turbo");
    game.Input()->Tap(sk::Key::Space);
    game.RunFrames(2);
    const auto& b = sk::Input::Of(game.World()).bindings();
    EXPECT_EQ(b.Find("turbo")->keys, std::vector<sk::Key>{sk::Key::Space});
    EXPECT_EQ(b.Find("jump")->keys, std::vector<sk::Key>{sk::Key::LeftShift});
    EXPECT_EQ(screen->txtMessage->text, "Space moved from Jump, now on Left Shift");
}

// The effects are scaled by the music as well as by their own slider: 0.6 / 1.5 * 0.5 = 0.2. The
// music source takes its slider value unscaled, 0.6.
TEST_F(Settings, VolumesAreKeptAppliedAndTheEffectsFollowTheMusic) {
    screen->musicSlider->SetValue(0.6f);
    screen->effectsSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(game.Store().GetFloat(SettingsScreen::kMusicKey), 0.6f);
    EXPECT_FLOAT_EQ(game.Store().GetFloat(SettingsScreen::kEffectsKey), 0.5f);
    auto* music = game.World().FindObjectOfType<GestionneurMusique>(true);
    ASSERT_TRUE(music && music->As);
    EXPECT_FLOAT_EQ(music->As->volume, 0.6f);
    // The effects are checked only if the world holds a bank with a source; the music source is
    // required.
    if (auto* son = game.World().FindObjectOfType<GestionSon>(true); son && son->audioSource) {
        EXPECT_FLOAT_EQ(son->audioSource->volume, 0.6f / 1.5f * 0.5f);
    }

    // The second half checks all three places the stored value must reach after a launch: the
    // screen's own field, the slider and the music source.
    game.Restart();
    Find();
    EXPECT_FLOAT_EQ(screen->musicVolume, 0.6f);
    EXPECT_FLOAT_EQ(screen->musicSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(game.World().FindObjectOfType<GestionneurMusique>(true)->As->volume, 0.6f);
}

TEST_F(Settings, SilentMusicSilencesTheEffectsWhateverTheirSlider) {
    // The menu ships no effect bank (the level carries it): one is added here to watch the rule
    // the sliders apply to it; the level's own bank is checked in SettingsInLevel below.
    sk::GameObject* o = game.World().CreateObject("GestionSon");
    auto* son = o->AddComponent<GestionSon>();
    // Both source fields are filled before a slider moves, since the volumes are applied at the
    // moment SetValue is called and no frame runs in this test.
    son->audioSource.Reset(o->AddComponent<sk::AudioSource>());
    son->audioSourceDivers.Reset(o->AddComponent<sk::AudioSource>());
    screen->effectsSlider->SetValue(0.8f);
    // The music slider has not been touched, and the expected value counts it as full: 1.0 / 1.5 *
    // 0.8, about 0.53. The second source is expected at a fifth of the effects slider, 0.2 * 0.8 =
    // 0.16.
    EXPECT_FLOAT_EQ(son->audioSource->volume, 1.0f / 1.5f * 0.8f);
    EXPECT_FLOAT_EQ(son->audioSourceDivers->volume, 0.2f * 0.8f);
    // Effects go to full first, so the silence that follows can only come from the music: 0 / 1.5
    // * 1 = 0.
    screen->effectsSlider->SetValue(1.0f);
    screen->musicSlider->SetValue(0.0f);
    EXPECT_FLOAT_EQ(son->audioSource->volume, 0.0f);
}

TEST_F(Settings, FullscreenIsKeptUnderTheWindowsOwnKey) {
    screen->fullscreenToggle->SetIsOn(true);
    EXPECT_EQ(game.Store().GetInt(SettingsScreen::kFullscreenKey), 1);
    screen->fullscreenToggle->SetIsOn(false);
    EXPECT_EQ(game.Store().GetInt(SettingsScreen::kFullscreenKey), 0);
}

// The new key is checked in the live bindings, then as text in the store, then in the bindings of
// the next launch, so a failure tells which of the three steps lost it.
TEST_F(Settings, ARebindTakesTheNextKeyIsKeptAndComesBackAtTheNextLaunch) {
    sk::ScriptedInput* input = game.Input();
    ASSERT_NE(input, nullptr);
    screen->StartRebind("jump");
    input->Tap(sk::Key::K);
    game.RunFrames(2);
    // An empty action name means that no rebind is waiting for a key any more.
    EXPECT_EQ(screen->waitingAction(), "");
    const auto* jump = sk::Input::Of(game.World()).bindings().Find("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->keys, std::vector<sk::Key>{sk::Key::K});
    EXPECT_NE(game.Store().GetString(SettingsScreen::kBindingsKey), "");

    game.Restart();
    Find();
    // Looked up again because the earlier pointer led into the bindings of the world before the
    // restart.
    jump = sk::Input::Of(game.World()).bindings().Find("jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->keys, std::vector<sk::Key>{sk::Key::K});
}

TEST_F(Settings, EscapeCancelsARebindAndDefaultsComeBack) {
    // Held as a copy, so the later rebinds cannot change what the live map is compared with.
    const auto defaults = sk::InputBindings::Defaults();
    screen->StartRebind("slide");
    game.Input()->Tap(sk::Key::Escape);
    game.RunFrames(2);
    EXPECT_EQ(sk::Input::Of(game.World()).bindings(), defaults);
    screen->StartRebind("slide");
    game.Input()->Tap(sk::Key::J);
    game.RunFrames(2);
    // Shows that J really altered the map; without this the comparison after ResetBindings would
    // prove nothing.
    EXPECT_FALSE(sk::Input::Of(game.World()).bindings() == defaults);
    screen->ResetBindings();
    EXPECT_EQ(sk::Input::Of(game.World()).bindings(), defaults);
}

TEST_F(Settings, ADamagedKeyMapIsReportedAndKeptWhileTheDefaultsServe) {
    // "spcae" names no key, so this stored map cannot be read as bindings. Save comes before
    // Restart so that the next launch finds it.
    game.Store().SetString(SettingsScreen::kBindingsKey, "{\"jump\": {\"keys\": [\"spcae\"]}}");
    game.Store().Save();
    game.Restart();
    Find();
    EXPECT_NE(screen->txtMessage->text.find("spcae"), std::string::npos);
    // Falling back to the defaults must not write them over the player's damaged text, which stays
    // byte for byte.
    EXPECT_EQ(game.Store().GetString(SettingsScreen::kBindingsKey), "{\"jump\": {\"keys\": [\"spcae\"]}}");
    EXPECT_EQ(sk::Input::Of(game.World()).bindings(), sk::InputBindings::Defaults());
}

// The look, moved on its row by the keys and the pad as a person at the desk does: the store
// keeps it, the window's watch takes it up, and the next launch shows it again.
TEST_F(Settings, TheQualityRowIsMovedByKeysAndPadKeptAndTakenUpByTheWindow) {
    // Stands for the window's side: a second reader on the same store as the screen, so the two
    // can only agree through what is stored.
    QualitySetting window(game.Store());
    ASSERT_EQ(window.Choose("", "llvmpipe (LLVM 15.0.6, 256 bits)"), sk::RenderQuality::Medium);
    screen->Open();   // as the screen is opened after the window's first frame
    game.RunFrames(2);
    ASSERT_TRUE(screen->qualitySlider && screen->qualityText) << "the shipped settings screen has no quality row";
    EXPECT_EQ(screen->qualityText->text, "Medium");
    UiDriver ui(game);
    sk::UINavigator* nav = sk::UINavigator::Find(game.World());
    ASSERT_NE(nav, nullptr);
    // Tab is pressed until the row has the focus, at most 40 times, so a row that can't be reached
    // ends in the failure below and not in an endless loop.
    for (int i = 0; i < 40 && nav->focused() != screen->qualitySlider.get(); ++i) ui.Tap(sk::Key::Tab);
    ASSERT_EQ(nav->focused(), screen->qualitySlider.get()) << "Tab never reaches the quality row";

    // The row goes from Medium to High, stays there at the second press, then two steps left lead
    // through Medium to Low.
    ui.Tap(sk::Key::Right);
    EXPECT_EQ(game.Store().GetString(QualitySetting::kKey), "high");
    EXPECT_EQ(screen->qualityText->text, "High");
    EXPECT_EQ(window.Changed(), sk::RenderQuality::High);
    EXPECT_EQ(window.Changed(), std::nullopt) << "one change is reported once";
    ui.Tap(sk::Key::Right);   // already at the top
    EXPECT_EQ(game.Store().GetString(QualitySetting::kKey), "high");
    ui.Tap(sk::GamepadButton::DpadLeft);
    ui.Tap(sk::GamepadButton::DpadLeft);
    EXPECT_EQ(game.Store().GetString(QualitySetting::kKey), "low");
    // Two steps were taken since the last call, yet one call gives the final value, Low, and not
    // the Medium passed on the way.
    EXPECT_EQ(window.Changed(), sk::RenderQuality::Low);

    game.Restart();
    Find();
    EXPECT_EQ(screen->qualityText->text, "Low");
    // Low is the left end of the slider, value 0.
    EXPECT_FLOAT_EQ(screen->qualitySlider->value(), 0.0f);
    // A new QualitySetting gives the stored Low, although Medium was the choice for this kind of
    // renderer before anything was picked.
    EXPECT_EQ(QualitySetting(game.Store()).Choose("", "llvmpipe"), sk::RenderQuality::Low) << "the pick is made once";
}

// The volumes are stored before the level opens and no settings screen is touched, so the level
// has to apply them by itself. The result is the same as in the menu: 0.6 / 1.5 * 0.5 = 0.2 for
// the effects and 0.6 for the music.
TEST(SettingsInLevel, TheLevelsEffectsTakeTheStoredVolumes) {
    PlayLevelFixture f;
    f.game->Store().SetFloat(SettingsScreen::kMusicKey, 0.6f);
    f.game->Store().SetFloat(SettingsScreen::kEffectsKey, 0.5f);
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }), false);
    // The level's own effect bank, as "MainGame" ships it.
    auto* son = f.World().FindObjectOfType<GestionSon>(true);
    ASSERT_NE(son, nullptr);
    ASSERT_TRUE(son->audioSource);
    f.game->RunFrames(2);
    EXPECT_FLOAT_EQ(son->audioSource->volume, 0.6f / 1.5f * 0.5f);
    EXPECT_FLOAT_EQ(f.World().FindObjectOfType<GestionneurMusique>(true)->As->volume, 0.6f);
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// The box governs interstitials at once, with no frame run between the switch and the check, and
// each switch is stored as a word: "always" when ticked, "rewarded" when not.
TEST(SettingsAdverts, InterstitialsAreOffUntilTheBoxIsTicked) {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}};
    o.ads = AdsMode::Rewarded;   // the house ads, as a desk run starts them with no setting
    HeadlessGame game(o);
    game.RunFrames(1);
    auto* screen = game.World().FindObjectOfType<SettingsScreen>(true);
    ASSERT_TRUE(screen && screen->advertsToggle);
    HouseAdsService* ads = HouseAdsOf(game.World());
    ASSERT_NE(ads, nullptr);
    EXPECT_FALSE(screen->advertsToggle->isOn());
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    EXPECT_TRUE(ads->IsRewardedVideoAvailable()) << "the opt-in rewarded offers stay";

    screen->advertsToggle->SetIsOn(true);
    EXPECT_TRUE(ads->IsInterstitialAvailable());
    EXPECT_EQ(game.Store().GetString("AdsMode"), "always");
    screen->advertsToggle->SetIsOn(false);
    EXPECT_FALSE(ads->IsInterstitialAvailable());
    EXPECT_EQ(game.Store().GetString("AdsMode"), "rewarded");
}

}  // namespace
}  // namespace skarvel::test
