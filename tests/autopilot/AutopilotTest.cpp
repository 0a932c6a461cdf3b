// The autopilot playing the real levels of the real catalogue on a fresh save, in process.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autopilot/Autopilot.h"
#include "engine/input/Input.h"
#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"
#include "autopilot/ResultLine.h"
#include "stage/Finish.h"

namespace skarvel::test {
namespace {

class AutopilotRun : public ::testing::Test {
protected:
    // Adds the bot, lets the menu come up and presses `level`'s tile as the host does.
    void Start(const std::string& level, bool campaign) {
        AutopilotOptions o;
        o.campaign = campaign;
        o.seed = 7;
        o.onLine = [this](const std::string& line) { lines.push_back(line); };
        o.onMessage = [this](const std::string& why) { stopped = why; };
        sk::Input* input = sk::Input::Find(game.World());
        ASSERT_NE(input, nullptr);
        bot = &input->AddSource<Autopilot>(game.World(), std::move(o));
        game.RunFrames(1);
        std::string why;
        ASSERT_EQ(LevelLaunchRequest(level).Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    }
    bool RunToEnd(double gameSeconds) {
        return game.RunUntil([&] { return bot->done(); }, gameSeconds);
    }

    HeadlessGame game;   // a fresh save: the first launch
    Autopilot* bot = nullptr;
    std::vector<std::string> lines;
    std::string stopped;
};

TEST_F(AutopilotRun, WinsTheFirstLevelAndItsStarsAreSavedAsAPlayersWouldBe) {
    Start("A1", false);
    ASSERT_TRUE(RunToEnd(600.0)) << "the bot never reached the result screen";
    ASSERT_EQ(lines.size(), 1u);
    ResultLine r;
    ASSERT_TRUE(ParseResultLine(lines[0], r)) << lines[0];
    EXPECT_EQ(r.level, "A1");
    ASSERT_TRUE(r.won()) << lines[0];
    EXPECT_GE(r.stars, 1);
    EXPECT_LE(r.stars, 3);
    EXPECT_GE(r.lives, 1);
    EXPECT_EQ(bot->exitCode(), 0);
    EXPECT_TRUE(game.IsLoaded("FinishLevel")) << "the bot stops on the result screen";
    const int stars = r.stars;
    game.Restart();
    EXPECT_EQ(game.Store().GetInt("A1"), stars) << "the best stars of A1 survive a relaunch";
    EXPECT_GE(game.Store().GetInt("Level"), 1) << "A2 is unlocked in the save";
}

// The first run as a player meets it: A1 won by the bot, Next from the result screen, A2 left
// to run out of time, and the first-run welcome after that result takes the player back to the
// menu with the welcome gift saved.
TEST_F(AutopilotRun, FirstRunFromA1WonToTheWelcomeGiftAfterA2LostOnTime) {
    Start("A1", false);
    ASSERT_TRUE(RunToEnd(600.0)) << "the bot never reached the result screen";
    ASSERT_EQ(lines.size(), 1u);
    ResultLine a1;
    ASSERT_TRUE(ParseResultLine(lines[0], a1)) << lines[0];
    ASSERT_TRUE(a1.won()) << lines[0];
    GestionGame& state = game.State();
    const int keys = state.Keys;

    Finish* result = nullptr;
    ASSERT_TRUE(game.RunUntil([&] {
        result = game.World().FindObjectOfType<Finish>();
        return result && game.IsLoaded("FinishLevel");
    }, 10.0));
    ASSERT_TRUE(game.RunUntil([&] { return result->BtnNext && result->BtnNext->activeInHierarchy(); }, 30.0))
        << "Next is offered after a first win";
    result->NextLevel();
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && state.GamePlaying; }, 10.0));
    ASSERT_TRUE(state.Actuel_Level);
    EXPECT_EQ(state.Actuel_Level->Level, "A2");

    // Nobody plays A2: its time limit runs out and the result says so.
    const float limit = state.Actuel_Level->decompteGeneral;
    ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("FinishLevel"); }, limit + 10.0))
        << "A2 did not end on time";
    EXPECT_FALSE(state.PlayerWinner);
    EXPECT_EQ(game.Store().GetInt("A2"), 0) << "a lost level keeps no stars";

    // Five seconds later the welcome box is up in the menu and its gift is in the store.
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveScene() == "Menu"; }, 8.0));
    ASSERT_TRUE(game.RunUntil([&] { return game.Store().GetInt("BoxWelcome") == 1; }, 10.0));
    game.RunFrames(2);
    EXPECT_EQ(state.Keys, keys + 5);
    game.Restart();
    EXPECT_EQ(game.Store().GetInt("BoxWelcome"), 1) << "the welcome is given once, saved";
    EXPECT_EQ(game.Store().GetInt("Keys"), keys + 5) << "the welcome keys survive a relaunch";
}

// The campaign presses Next and Replay itself and goes back through the menu's furthest tile.
// From a fresh save it must win every level in catalogue order, collect the floor-end rewards
// and unlock the second character; a failure names the first level not won and what stopped it.
TEST_F(AutopilotRun, CampaignFromAFreshSaveWinsEveryLevelAndUnlocksTheSecondCharacter) {
    Start("A1", true);
    RunToEnd(20000.0);
    ASSERT_FALSE(lines.empty());
    LevelGame* catalogue = game.State().TousLesLevels.get();
    ASSERT_NE(catalogue, nullptr);
    const int playable = static_cast<int>(catalogue->TousLesLevels.size()) - 1;   // the last is coming soon
    int expected = 0;   // catalogue index of the level that must come next
    std::string firstLost;
    for (const std::string& line : lines) {
        ResultLine r;
        ASSERT_TRUE(ParseResultLine(line, r)) << line;
        ASSERT_EQ(catalogue->IndexOf(r.level), expected) << "played out of order: " << line;
        if (r.won())
            ++expected;
        else if (firstLost.empty())
            firstLost = r.level;
    }
    const std::string notWon = expected < playable ? catalogue->TousLesLevels[static_cast<size_t>(expected)]->Level : "";
    std::printf("campaign: %zu results, %d of %d won; first lost %s (heading for %s; %s), stopped: %s\n", lines.size(),
                expected, playable, firstLost.empty() ? "none" : firstLost.c_str(), bot->firstLossGoal().c_str(),
                bot->firstLossHit().empty() ? "no life lost" : ("last life lost to " + bot->firstLossHit()).c_str(),
                stopped.c_str());
    ASSERT_EQ(expected, playable) << "the campaign stopped at " << notWon << "; first level lost: "
                                  << (firstLost.empty() ? "none" : firstLost) << " (heading for " << bot->firstLossGoal()
                                  << "; last life lost to " << bot->firstLossHit() << "), stopped: " << stopped;
    EXPECT_EQ(stopped, "reached the coming-soon entry");
    EXPECT_EQ(game.Store().GetInt("Level"), playable) << "the furthest level is the coming-soon entry";
    for (const char* box : {"BoxA10", "BoxB5", "BoxC10", "BoxD10", "BoxE5", "BoxF5"})
        EXPECT_EQ(game.Store().GetInt(box), 1) << box << ": the floor-end reward was not collected";
    EXPECT_EQ(game.State().indexPersonnageDebloquer, 1) << "the second character is unlocked past the 35th level";
}

}  // namespace
}  // namespace skarvel::test
