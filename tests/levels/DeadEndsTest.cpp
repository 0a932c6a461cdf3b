// Every refusal on the shipped menu says why: locked floors carry a lock and pressing towards one
// names the win that opens it; a tile pressed with no attempts left tells when the next arrives;
// the refill clock runs below the cap; the locked second runner says what unlocks it. Presses go
// through the same hit test as the mouse.

#include <gtest/gtest.h>

#include <regex>

#include "FrontFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "levels/GestionPlayers.h"
#include "levels/SelectionHints.h"
#include "services/DailyCalendar.h"

namespace skarvel::test {
namespace {

constexpr const char* kHint = "CanvasSelectLevel/Hint";

std::string TextAt(HeadlessGame& g, const std::string& path) {
    sk::GameObject* o = g.World().Find(path);
    auto* t = o ? o->GetComponent<sk::Text>() : nullptr;
    return t ? t->text : std::string("<no text at ") + path + ">";
}

bool ClickAt(HeadlessGame& g, const std::string& path) {
    sk::GameObject* o = g.World().Find(path);
    auto* b = o ? o->GetComponent<sk::Button>() : nullptr;
    return b && sk::UISystem::Of(g.World()).Click(*b);
}

// Past the calendar that greets the first menu of a run, on the opened selection.
void OpenSelectionByMouse(HeadlessGame& g) {
    g.RunFrames(2);
    ASSERT_TRUE(ClickAt(g, "CanvasMenu/PanelButton/BtnSolo"));
    g.RunFor(1.7);
    ASSERT_TRUE(g.RunUntil([&] { return TheMenu(g).calendarOffered(); }, 2.0));
    if (auto* cal = CalendarOf(g.World())) cal->ClosePopup();
    g.RunFrames(2);
}

bool LockShown(HeadlessGame& g, char floor) {
    sk::GameObject* lock = g.World().Find(std::string("CanvasSelectLevel/Indicateurs/Floor") + floor + "/Lock");
    return lock && lock->activeInHierarchy();
}

// Furthest level B3 (catalogue position 12): floors A and B are open, C on are locked.
TEST(DeadEnds, LockedFloorsShowALockAndTheArrowTowardsOneNamesTheWinThatOpensIt) {
    HeadlessGame game(SaveWith(12));
    OpenSelectionByMouse(game);
    EXPECT_FALSE(LockShown(game, 'B'));
    for (char f : std::string("CDEFG")) EXPECT_TRUE(LockShown(game, f)) << f;
    EXPECT_EQ(TextAt(game, kHint), "");
    ASSERT_TRUE(ClickAt(game, "CanvasSelectLevel/BtnUp"));
    const auto& cat = Selection(game).Catalogue()->TousLesLevels;
    size_t firstC = 0;
    while (firstC < cat.size() && cat[firstC]->Level.rfind("C", 0) != 0) ++firstC;
    ASSERT_GT(firstC, 0u);
    EXPECT_EQ(TextAt(game, kHint), "Floor C opens when you win " + cat[firstC - 1]->Level);
    game.RunFor(4.2);
    EXPECT_EQ(TextAt(game, kHint), "");
}

TEST(DeadEnds, ATilePressedWithNoAttemptsLeftSaysWhenTheNextOneComes) {
    HeadlessGame game(SaveWith(3, {{"NbEssai", 0}}));
    OpenSelectionByMouse(game);
    std::vector<Level*> tiles = Tiles(game);
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(sk::UISystem::Of(game.World()).Click(*tiles.front()->GetComponent<sk::Button>()));
    EXPECT_EQ(game.ActiveScene(), "Menu");
    const std::string hint = TextAt(game, kHint);
    EXPECT_TRUE(std::regex_match(hint, std::regex(R"(No attempts left: next in [1-9]\d*:[0-5]\d)"))) << hint;
}

// Below the cap the clock runs and shows its time, however the stock got there.
class RefillClock : public ::testing::TestWithParam<int> {};

TEST_P(RefillClock, ShowsItsTimeBelowTheCap) {
    HeadlessGame game(SaveWith(3, {{"NbEssai", GetParam()}}));
    game.RunFor(0.5);
    const std::string clock = TextAt(game, "CanvasUI/Attempts/txtCompteurNombreEssai");
    EXPECT_EQ(clock.rfind("00:", 0), 0u) << clock;
    EXPECT_EQ(clock.size(), 8u) << clock;
}
INSTANTIATE_TEST_SUITE_P(DeadEnds, RefillClock, ::testing::Values(0, 2, 3),
                         [](auto& i) { return "attempts" + std::to_string(i.param); });

TEST(DeadEnds, AFreshSaveStartsTheRefillOfItsFourAttempts) {
    HeadlessGame game;   // first launch: four attempts of five
    game.RunFor(0.5);
    EXPECT_EQ(game.State().nb_essai, 4);
    EXPECT_FALSE(TextAt(game, "CanvasUI/Attempts/txtCompteurNombreEssai").empty());
}

TEST(DeadEnds, TheLockedSecondRunnerSaysWhichWinUnlocksIt) {
    HeadlessGame game(SaveWith(12));
    game.RunFrames(2);
    ASSERT_TRUE(ClickAt(game, "CanvasMenu/PanelButton/BtnPlayers"));
    game.RunFor(0.5);
    const auto& cat = game.State().TousLesLevels->TousLesLevels;
    ASSERT_GT(cat.size(), size_t(GestionGame::kSecondRunnerAfter));
    const std::string want = "Win " + cat[GestionGame::kSecondRunnerAfter]->Level + " to unlock the second runner";
    EXPECT_EQ(TextAt(game, "CanvasMenu/panelPlayers/LockHint"), want);
    ASSERT_TRUE(ClickAt(game, "CanvasMenu/panelPlayers/BtnNext"));
    EXPECT_EQ(TextAt(game, "CanvasMenu/panelPlayers/LockHint"), want);
}

TEST(DeadEnds, AnUnlockedSecondRunnerHasNoHint) {
    HeadlessGame game(SaveWith(GestionGame::kSecondRunnerAfter + 1));
    game.RunFrames(2);
    ASSERT_TRUE(ClickAt(game, "CanvasMenu/PanelButton/BtnPlayers"));
    game.RunFor(0.5);
    EXPECT_EQ(TextAt(game, "CanvasMenu/panelPlayers/LockHint"), "");
}

}  // namespace
}  // namespace skarvel::test
