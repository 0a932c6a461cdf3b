// The menu asks a new player for a name once, on the shipped menu and through the pointer and
// the keyboard: the typed name is saved and shown on the profile, the question goes and does not
// come back in later runs; an empty answer leaves it up, and a save with a name never sees it.

#include <string>

#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "levels/DemandeNom.h"

namespace skarvel::test {
namespace {

bool Asked(HeadlessGame& game) {
    sk::GameObject* panel = game.World().Find("CanvasUI/PanelNom");
    return panel && panel->activeInHierarchy();
}

void Answer(HeadlessGame& game, const std::string& typed) {
    auto& ui = sk::UISystem::Of(game.World());
    sk::GameObject* field = game.World().Find("CanvasUI/PanelNom/ChampNom");
    ASSERT_NE(field, nullptr);
    glm::vec2 lo, hi;
    ASSERT_TRUE(ui.ScreenAreaOf(*field, lo, hi));
    ui.Tap((lo + hi) * 0.5f);
    game.RunFrames(1);
    game.Input()->Type(typed);
    game.RunFrames(1);
    ASSERT_TRUE(ui.Click(*game.World().Find("CanvasUI/PanelNom/BtnOk")->GetComponent<sk::Button>()));
    game.RunFrames(1);
}

HeadlessOptions Returning() {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
    return o;
}

TEST(NameAsk, ANewPlayerIsAskedOnceAndTheNameIsKept) {
    HeadlessGame game(Returning());
    game.RunFrames(3);
    ASSERT_TRUE(Asked(game));
    ASSERT_NO_FATAL_FAILURE(Answer(game, "   "));
    EXPECT_TRUE(Asked(game)) << "nothing typed: the question stays";
    EXPECT_EQ(game.Store().GetString("NomPlayer"), "");

    ASSERT_NO_FATAL_FAILURE(Answer(game, " Lou "));
    EXPECT_FALSE(Asked(game));
    EXPECT_EQ(game.State().NomJoueur, "Lou");
    EXPECT_EQ(game.Store().GetString("NomPlayer"), "Lou");
    EXPECT_EQ(game.World().Find("CanvasUI/Profile/nameUser")->GetComponent<sk::Text>()->text, "Lou");

    game.Restart();
    game.RunFrames(3);
    EXPECT_FALSE(Asked(game)) << "asked once";
    EXPECT_EQ(game.State().NomJoueur, "Lou");
}

TEST(NameAsk, ASaveWithANameIsNeverAsked) {
    HeadlessGame game(Returning());
    game.Store().SetString("NomPlayer", "Ada");   // given by the social login on an earlier run
    game.Store().Save();
    game.Restart();
    game.RunFrames(3);
    EXPECT_FALSE(Asked(game));
    EXPECT_EQ(game.State().NomJoueur, "Ada");
}

TEST(NameAsk, ANameIsTrimmedAndCutOnWholeCharacters) {
    EXPECT_EQ(DemandeNom::Clean("  Zoé  "), "Zoé");
    EXPECT_EQ(DemandeNom::Clean(" \t "), "");
    EXPECT_EQ(DemandeNom::Clean("ééééééééééééééééééé"), "éééééééééééééééé");
    EXPECT_EQ(DemandeNom::Clean("abcdefghijklmnopqrstu"), "abcdefghijklmnop");
}

}  // namespace
}  // namespace skarvel::test
