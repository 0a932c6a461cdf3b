// Starting, replaying and finishing levels: attempts spent, the furthest-level advance, the magic
// cube, and the coming-soon placeholder.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"

namespace skarvel::test {
namespace {

class SceneFlow : public ::testing::Test {
protected:
    SceneFlow() : game(Options()), state(BuildGestionneur(game, 5)) {
        game.RunFrames(1);
        catalogue = state.TousLesLevels.get();
        // Set after the first frame, because a game built without a scene starts with no attempts.
        state.nb_essai = 5;
    }
    // Static because the constructor calls it in the initialiser list, before `game` exists.
    static HeadlessOptions Options() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    // What a tile does: the chosen level becomes the current one, then the stage loads.
    void Choose(const std::string& name) {
        // Both references must agree: the state's one is the level that LoadStage starts, and the
        // catalogue's one is the position that NextLevel moves from.
        state.Actuel_Level = catalogue->Find(name);
        catalogue->LevelActuel = state.Actuel_Level;
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(state.Actuel_Level) << name;
    }
    // The first two arguments are the coins collected and the lives left, which the state keeps
    // for the result screen.
    void Win() { state.AfficherFinish(10, 2, true, true); }
    // The result screen's Next: the entry after the current one, or the furthest after a win of it.
    void Next() {
        // Moves one entry on only while the current one is below the furthest level. After a first
        // win of A5 the current position is 4 and the furthest is 5, so it moves to 5, which is
        // A6.
        catalogue->NextLevel(state.indexLevel);
        state.Actuel_Level = catalogue->LevelActuel;
        state.LoadStage(false);
    }

    // Declared before `state`, which is built inside its world; the catalogue pointer also belongs
    // to that world and must not outlive it.
    HeadlessGame game;
    GestionGame& state;
    LevelGame* catalogue = nullptr;
};

TEST_F(SceneFlow, WinningTheFurthestLevelUnlocksTheNextAndSavesIt) {
    // Positions count from 0, so 4 is A5 and the chosen level is the furthest one.
    state.indexLevel = 4;
    Choose("A5");
    state.LoadStage(true);
    EXPECT_TRUE(state.playingMaxLevel);
    EXPECT_EQ(state.nb_essai, 4);
    ASSERT_TRUE(state.levelLoad);
    Win();
    EXPECT_EQ(state.indexLevel, 5);
    EXPECT_EQ(game.Store().GetInt("Level"), 5);
    EXPECT_TRUE(state.PlayerWinner);
    EXPECT_EQ(state.Piece_RecolterEnjeu, 10);
    EXPECT_EQ(state.viePlayerAfterStage, 2);
}

TEST_F(SceneFlow, WinningAnEarlierLevelUnlocksNothing) {
    state.indexLevel = 4;
    // A2 is at position 1, below the furthest position 4, so the win must leave the latter alone.
    Choose("A2");
    state.LoadStage(true);
    EXPECT_FALSE(state.playingMaxLevel);
    Win();
    EXPECT_EQ(state.indexLevel, 4);
}

TEST_F(SceneFlow, ReplayingTheLevelJustWonAdvancesNothingAndNextStartsTheUnlockedLevel) {
    state.indexLevel = 4;
    Choose("A5");
    state.LoadStage(true);
    Win();
    state.ReplayStage();
    EXPECT_FALSE(state.playingMaxLevel) << "A5 is no longer the furthest level once won";
    // A replay costs an attempt like a start does: 5, then 4 after LoadStage, then 3 here.
    EXPECT_EQ(state.nb_essai, 3);
    Win();
    EXPECT_EQ(state.indexLevel, 5) << "a second win of the same level must not unlock A7";
    Next();
    ASSERT_TRUE(state.Actuel_Level);
    EXPECT_EQ(state.Actuel_Level->Level, "A6");
    EXPECT_TRUE(state.playingMaxLevel);
}

TEST_F(SceneFlow, RetryOfTheFurthestLevelBeforeItIsWonStillCountsAsTheFurthest) {
    state.indexLevel = 4;
    Choose("A5");
    state.LoadStage(true);
    state.GameOver(0, 0);
    EXPECT_FALSE(state.PlayerWinner);
    state.ReplayStage();
    // Losing leaves the furthest position at 4, so the replay must still recognise A5 as the
    // furthest level and let the following win advance to 5.
    EXPECT_TRUE(state.playingMaxLevel);
    Win();
    EXPECT_EQ(state.indexLevel, 5);
}

TEST_F(SceneFlow, WithoutAttemptsAStartIsRefused) {
    state.nb_essai = 0;
    Choose("A1");
    state.LoadStage(true);
    // An empty levelLoad means that no load has begun. The replay is tried as well, since it is a
    // second way into the stage.
    EXPECT_FALSE(state.levelLoad);
    state.ReplayStage();
    EXPECT_FALSE(state.levelLoad);
    EXPECT_EQ(state.nb_essai, 0);
}

TEST_F(SceneFlow, AfterAWinTheNextLevelStartsEvenWithoutAttempts) {
    state.nb_essai = 1;
    state.indexLevel = 0;
    Choose("A1");
    state.LoadStage(true);
    Win();
    EXPECT_EQ(state.nb_essai, 0);
    // Drops the load left by the first start; otherwise the check after Next would pass without a
    // new one. The attempt count must also stay at 0 and not go to -1.
    state.levelLoad.reset();
    Next();
    EXPECT_TRUE(state.levelLoad);
    EXPECT_EQ(state.nb_essai, 0);
}

TEST_F(SceneFlow, AComingSoonLevelNeverLoadsTheStage) {
    // Makes G1 the furthest level, so the refusal comes from its being a placeholder and not from
    // a lock.
    state.indexLevel = catalogue->IndexOf("G1");
    Choose("G1");
    state.LoadStage(true);
    EXPECT_FALSE(state.levelLoad);
    EXPECT_EQ(state.nb_essai, 5) << "no attempt is spent on a placeholder";
}

TEST_F(SceneFlow, AskedForMagicCubeIsUsedAtEveryStartUntilNoneAreLeft) {
    state.CubeMagic = 1;
    state.stageCubeMagic = true;
    Choose("A1");
    state.LoadStage(true);
    EXPECT_EQ(state.CubeMagic, 0);
    // Using the last cube does not cancel the request. Only the replay, finding none left, clears
    // it, and the count stays at 0 instead of going negative.
    EXPECT_TRUE(state.stageCubeMagic);
    state.ReplayStage();
    EXPECT_EQ(state.CubeMagic, 0);
    EXPECT_FALSE(state.stageCubeMagic);
    EXPECT_EQ(game.Store().GetInt("CubeMagic"), 0);
}

TEST_F(SceneFlow, LosingClearsTheWinAndRestoresTheTimeScale) {
    state.PlayerWinner = true;
    game.World().time().SetTimeScale(0.0f);
    state.GameOver(7, 0);
    EXPECT_FALSE(state.PlayerWinner);
    EXPECT_FALSE(state.GamePlaying);
    EXPECT_EQ(state.Piece_RecolterEnjeu, 7);
    // The time scale is read after two frames, so the test does not require it to be restored
    // within the call itself.
    game.RunFrames(2);
    EXPECT_EQ(game.World().time().timeScale(), 1.0f);
}

struct NextLevelCase {
    const char* name;
    int current;   // catalogue position of LevelActuel
    int pos;       // NextLevel argument
    int expected;  // position afterwards
};

class NextLevelBounds : public SceneFlow, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelBounds, MovesOnlyFromAPositionBelowTheLimit) {
    catalogue->SetLevelActuel(GetParam().current);
    catalogue->NextLevel(GetParam().pos);
    EXPECT_EQ(catalogue->IndexOf(catalogue->LevelActuel.get()), GetParam().expected);
}

// The move needs current < limit: 4 with limit 5 goes to 5, while 5 and 7 stay where they are.
// With limit 0 even the first entry stays. Entry 45 is the last, so a limit of 100 must not push
// the selection past the end.
const std::vector<NextLevelCase> kNextLevelCases = {
    {"zeroNeverMoves", 0, 0, 0},
    {"atTheLimitStays", 5, 5, 5},
    {"pastTheLimitStays", 7, 5, 7},
    {"justBelowTheLimitMoves", 4, 5, 5},
    {"firstMoves", 0, 5, 1},
    {"limitPastTheEndStopsAtTheLastEntry", 45, 100, 45},
};
INSTANTIATE_TEST_SUITE_P(Catalogue, NextLevelBounds, ::testing::ValuesIn(kNextLevelCases),
                         [](const auto& i) { return std::string(i.param.name); });

// The failed lookup must not clear the current level, which would leave NextLevel without a
// starting point.
TEST_F(SceneFlow, SelectingAnUnknownNameKeepsTheSelection) {
    catalogue->SetLevelActuel("C3");
    catalogue->SetLevelActuel("Z9");
    ASSERT_TRUE(catalogue->LevelActuel);
    EXPECT_EQ(catalogue->LevelActuel->Level, "C3");
}

}  // namespace
}  // namespace skarvel::test
