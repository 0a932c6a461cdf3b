// The keys a player chooses in the settings are the keys of every level, after a relaunch too:
// the game reads them at start-up from where the settings screen writes them. A save from before
// that kept its key map elsewhere keeps it, moved once to the settings' own key.

#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "gamefixture/UiDriver.h"
#include "progression/GestionneurJobs.h"
#include "progression/SettingsScreen.h"

namespace skarvel::test {
namespace {

// Looks only for an object at that path; unlike a check of activeInHierarchy, it does not ask
// whether the object is active.
bool Shown(HeadlessGame& g, const std::string& path) { return g.World().Find(path) != nullptr; }

// Returns a copy of the keys bound to "jump", or an empty list when there is no such binding, so a
// missing action fails the comparison instead of dereferencing null.
std::vector<sk::Key> JumpKeys(HeadlessGame& g) {
    const auto* jump = sk::Input::Of(g.World()).bindings().Find("jump");
    return jump ? jump->keys : std::vector<sk::Key>{};
}

// Run after each start that goes on to the menu: 3.2 s gives the daily calendar time to arrive,
// and Escape is sent only if it did, so that the key never reaches another screen.
void PastTheCalendar(HeadlessGame& game, UiDriver& ui) {
    game.RunFor(3.2);
    if (Shown(game, "DailyCalendarPopup/Panel")) ui.Tap(sk::Key::Escape);
    game.RunFor(0.2);
}

TEST(Rebind, AKeyChosenInTheSettingsJumpsInALevelAfterARelaunch) {
    HeadlessGame game(SaveWith(0, {{"NbEssai", 5}}));
    UiDriver ui(game);
    PastTheCalendar(game, ui);
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelButton/BtnParametre"));
    game.RunFor(1.0);
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelSettings/Bindings/jump"));
    // The click on the jump row leaves it waiting, so the next key pressed becomes the binding.
    ui.Tap(sk::Key::K);
    ASSERT_TRUE(ui.Click("CanvasMenu/PanelSettings/BtnClose"));
    game.RunFor(1.2);

    game.Restart();
    // No frame is run between the restart and this check, so the binding cannot come from opening
    // the settings.
    EXPECT_EQ(JumpKeys(game), std::vector<sk::Key>{sk::Key::K}) << "read at start-up, before any menu";
    UiDriver again(game);
    PastTheCalendar(game, again);
    ASSERT_TRUE(again.Click("CanvasMenu/PanelButton/BtnSolo"));
    game.RunFor(2.0);
    std::vector<Level*> tiles = Tiles(game);
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(again.Click(PathOf(&tiles.front()->gameObject())));
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame"); }, 5.0));
    game.RunFor(4.0);   // placed, and running

    GestionGame& state = game.State();
    ASSERT_TRUE(state.jobs);
    // Both checks below compare with this one count: a jump from Space would fail the first and,
    // with K's own, make the second read jumps + 2.
    const int jumps = state.jobs->Jb_jump;
    again.Tap(sk::Key::Space);
    game.RunFor(1.5);
    EXPECT_EQ(state.jobs->Jb_jump, jumps) << "the old key no longer jumps";
    again.Tap(sk::Key::K);
    game.RunFor(0.2);
    EXPECT_EQ(state.jobs->Jb_jump, jumps + 1) << "the chosen key jumps";
}

TEST(Rebind, AnOldSavesKeyMapIsKeptOnceMovedUnderTheSettingsKey) {
    sk::InputBindings old = sk::InputBindings::Defaults();
    old.RebindKey("jump", sk::Key::J);
    HeadlessOptions save = SaveWith(0);
    // The old key is filled before the game is built, since the move happens during start-up.
    save.savedStrings = {{SettingsScreen::kOldBindingsKey, old.ToJson()}};
    HeadlessGame game(save);
    EXPECT_EQ(JumpKeys(game), std::vector<sk::Key>{sk::Key::J});
    EXPECT_EQ(game.Store().GetString(SettingsScreen::kBindingsKey), old.ToJson());
    EXPECT_FALSE(game.Store().HasKey(SettingsScreen::kOldBindingsKey));

    // With the old key gone, J can now come only from the settings' key.
    game.Restart();
    EXPECT_EQ(JumpKeys(game), std::vector<sk::Key>{sk::Key::J});
}

TEST(Rebind, ADamagedOldKeyMapIsLeftWhereItIsAndTheDefaultsServe) {
    HeadlessOptions save = SaveWith(0);
    // Well-formed JSON with an unknown key name, so it is the content that gets refused, not the
    // syntax.
    const std::string damaged = "{\"jump\": {\"keys\": [\"spcae\"]}}";
    save.savedStrings = {{SettingsScreen::kOldBindingsKey, damaged}};
    HeadlessGame game(save);
    EXPECT_EQ(sk::Input::Of(game.World()).bindings(), sk::InputBindings::Defaults());
    EXPECT_EQ(game.Store().GetString(SettingsScreen::kOldBindingsKey), damaged);
    // The defaults are used for this run without being saved, so the player's damaged text remains
    // the only stored map.
    EXPECT_FALSE(game.Store().HasKey(SettingsScreen::kBindingsKey));
}

}  // namespace
}  // namespace skarvel::test
