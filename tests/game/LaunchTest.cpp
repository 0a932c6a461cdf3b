// A player's first launch, from the menu to the stage, with --play's path: the tile of A1 is
// pressed once the menu is up.

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"

namespace skarvel::test {
namespace {

// Keys of the save format (package and engine settings keep their own prefixed keys).
std::set<std::string> GameKeys(const std::vector<sk::SettingsStore::Entry>& entries) {
    std::set<std::string> keys;
    // rfind with position 0 matches only at the start of the key, so
    // "pkg.timedrewards.attempts.deadline" is dropped, while a key with "pkg." further in would
    // stay.
    for (auto& e : entries)
        if (e.key.rfind("pkg.", 0) != 0 && e.key.rfind("engine.", 0) != 0) keys.insert(e.key);
    return keys;
}

TEST(Launch, FirstLaunchThenPlayA1LoadsTheStageAndSpendsOneAttempt) {
    HeadlessGame game;
    ASSERT_TRUE(game.loadError().empty()) << game.loadError();
    game.RunFrames(1);
    GestionGame& state = game.State();
    EXPECT_EQ(state.nb_essai, 4) << "first launch gives four attempts";

    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    // The attempt goes at the request itself, 4 - 1 = 3, before another frame runs or a scene has
    // loaded.
    EXPECT_EQ(state.nb_essai, 3);
    ASSERT_TRUE(state.Actuel_Level);
    EXPECT_EQ(state.Actuel_Level->Level, "A1");
    EXPECT_TRUE(state.playingMaxLevel);
    EXPECT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }, 10.0))
        << "active scene: " << game.ActiveScene();
    // Compared by address: an equal copy made by the new scene would not do.
    EXPECT_EQ(game.FindState(), &state) << "the game state survives the scene change";

    // The relaunch makes `state` a reference into the previous run, so the last check asks for
    // game.State() again.
    const auto entries = game.SavedEntries();   // quits, reads the file, launches again
    // NumeroPlayer: the number of the save's fallback name, drawn at the first launch.
    EXPECT_EQ(GameKeys(entries), (std::set<std::string>{"CalendarShow", "NbEssai", "NewPlayer", "NumeroPlayer"}));
    // A key absent from the save reads as an empty string here, which fails the comparison instead
    // of throwing.
    std::map<std::string, std::string> values;
    for (auto& e : entries) values[e.key] = e.value;
    EXPECT_EQ(values["NbEssai"], "3");
    EXPECT_EQ(values["NewPlayer"], "1");
    game.RunFrames(1);
    EXPECT_EQ(game.State().nb_essai, 3) << "the first-launch gift is given once";
}

// `name` ends up in the generated test name, so it has to be unique and made of letters, digits or
// underscores.
struct RefusedCase {
    const char* name;
    const char* level;
    LevelLaunchRequest::Outcome outcome;
};

class LaunchRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(LaunchRefused, SpendsNothing) {
    HeadlessGame game;
    game.RunFrames(1);
    std::string why;
    EXPECT_EQ(LevelLaunchRequest(GetParam().level).Start(game.World(), why), GetParam().outcome);
    EXPECT_NE(why.find(GetParam().level), std::string::npos) << why;
    EXPECT_EQ(game.State().nb_essai, 4);
    // Scenes load over later frames, so a check made straight after the request would miss a load
    // that had been queued anyway.
    game.RunFrames(30);
    EXPECT_FALSE(game.IsLoaded("MainGame"));
}

// On a fresh save "A2" and "C3" exist but are not open yet, whereas "Q7" matches no level; the two
// refusals must stay distinct.
INSTANTIATE_TEST_SUITE_P(Launch, LaunchRefused,
                         ::testing::Values(RefusedCase{"unknown", "Q7", LevelLaunchRequest::Outcome::Unknown},
                                           RefusedCase{"locked", "A2", LevelLaunchRequest::Outcome::Locked},
                                           RefusedCase{"lockedOtherFloor", "C3", LevelLaunchRequest::Outcome::Locked}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Launch, ALevelOnALowerFloorIsFoundByWalkingDownTheFloors) {
    HeadlessOptions o;
    // With "Level" at 12, A3 lies below the furthest level reached: it is open, playingMaxLevel
    // stays false, and the attempts go from 2 to 1.
    o.savedInts = {{"Level", 12}, {"NewPlayer", 1}, {"NbEssai", 2}};
    HeadlessGame game(o);
    game.RunFrames(1);
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A3").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    EXPECT_EQ(game.State().Actuel_Level->Level, "A3");
    EXPECT_FALSE(game.State().playingMaxLevel);
    EXPECT_EQ(game.State().nb_essai, 1);
}

TEST(Launch, WithoutAttemptsNothingStarts) {
    HeadlessOptions o;
    // "NewPlayer" must be saved as 1, or the first-launch gift would replace the 0. A1 is open
    // from the start, so the lack of attempts is the only ground for refusal.
    o.savedInts = {{"NewPlayer", 1}, {"NbEssai", 0}};
    HeadlessGame game(o);
    game.RunFrames(1);
    std::string why;
    EXPECT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::NoAttempts);
    EXPECT_EQ(game.State().nb_essai, 0);
}

}  // namespace
}  // namespace skarvel::test
