// Replay and Next on the result screen, through the real scenes: replaying the level just won must
// not unlock a second level, and Next then starts the level that win unlocked; a retry of the
// furthest level before it is won still unlocks the next one, once.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"
#include "stage/Finish.h"

namespace skarvel::test {
namespace {

class ResultButtons : public ::testing::Test {
protected:
    ResultButtons() : game(Save()) { game.RunFrames(1); }
    static HeadlessOptions Save() {
        HeadlessOptions o;
        // A5 is the furthest level unlocked.
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 5}, {"Level", 4}};
        return o;
    }
    GestionGame& S() { return game.State(); }
    // What the level tile does.
    void Start(const std::string& name) {
        S().Actuel_Level = S().TousLesLevels->Find(name);
        ASSERT_TRUE(S().Actuel_Level);
        S().TousLesLevels->LevelActuel = S().Actuel_Level;
        S().LoadStage(true);
        InLevel();
    }
    void InLevel() {
        // The level's own load, not the scene it replaces.
        ASSERT_TRUE(game.RunUntil([&] {
            return S().levelLoad && S().levelLoad->isDone() && game.ActiveScene() == "MainGame" && game.IsLoaded("A");
        }, 5.0));
        game.RunFrames(2);
    }
    void Win() {
        S().AfficherFinish(3, 2, true, false);
        OnResult();
    }
    void Lose() {
        S().GameOver(0, 0);
        OnResult();
    }
    void OnResult() {
        ASSERT_TRUE(game.RunUntil([&] { return game.ActiveScene() == "FinishLevel"; }, 3.0));
        // The count-up ends and the buttons come.
        game.RunFor(2.0);
    }
    void Press(const char* button) {
        sk::GameObject* b = nullptr;
        for (sk::GameObject* g : game.World().AllObjects())
            if (g->name == button && g->GetComponent<sk::Button>()) b = g;
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->activeInHierarchy()) << button;
        ASSERT_TRUE(b->GetComponent<sk::Button>()->Press()) << button;
    }
    std::string Playing() { return S().Actuel_Level ? S().Actuel_Level->Level : ""; }

    HeadlessGame game;
};

TEST_F(ResultButtons, ReplayingTheFurthestLevelJustWonAdvancesOnceAndNextStartsTheUnlockedLevel) {
    ASSERT_EQ(S().indexLevel, 4);
    Start("A5");
    EXPECT_TRUE(S().playingMaxLevel);
    Win();
    EXPECT_EQ(S().indexLevel, 5);
    Press("BtnReplay");
    InLevel();
    EXPECT_EQ(Playing(), "A5");
    Win();
    EXPECT_EQ(S().indexLevel, 5) << "a second win of A5 must not unlock A7";
    EXPECT_EQ(game.Store().GetInt("Level"), 5);
    Press("BtnNext");
    InLevel();
    EXPECT_EQ(Playing(), "A6");
    EXPECT_TRUE(S().playingMaxLevel) << "A6 is now the furthest level";
}

// How the not-yet-won furthest level is tried again.
enum class Retry { AfterALoss, FromThePausePanel };

class RetryBeforeTheWin : public ResultButtons, public ::testing::WithParamInterface<Retry> {};

TEST_P(RetryBeforeTheWin, StillUnlocksTheNextLevelOnce) {
    Start("A5");
    if (GetParam() == Retry::AfterALoss) {
        Lose();
        Press("BtnReplay");
    } else {
        Press("BtnPause");
        game.RunFrames(1);
        Press("BtnReplayPause");
    }
    InLevel();
    EXPECT_EQ(S().nb_essai, 3) << "each start spends an attempt";
    EXPECT_TRUE(S().playingMaxLevel);
    Win();
    EXPECT_EQ(S().indexLevel, 5);
    Press("BtnNext");
    InLevel();
    EXPECT_EQ(Playing(), "A6");
}

INSTANTIATE_TEST_SUITE_P(ResultButtons, RetryBeforeTheWin, ::testing::Values(Retry::AfterALoss, Retry::FromThePausePanel),
                         [](auto& i) { return std::string(i.param == Retry::AfterALoss ? "afterALoss" : "fromThePausePanel"); });

TEST_F(ResultButtons, NextAfterWinningAnEarlierLevelStartsTheOneAfterItWithoutAnAttempt) {
    Start("A2");
    Win();
    const int attempts = S().nb_essai;
    Press("BtnNext");
    InLevel();
    EXPECT_EQ(Playing(), "A3");
    EXPECT_EQ(S().nb_essai, attempts);
    EXPECT_EQ(S().indexLevel, 4);
}

}  // namespace
}  // namespace skarvel::test
