// Every level of the catalogue, played by the bot and recorded as the game records any run, then
// played back in a fresh game: the same result line and the same positions, frame for frame.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "replay/RecordedRun.h"
#include "replay/ResultReplayBar.h"

namespace skarvel::test {
namespace {

struct RoundTripCase {
    std::string level;
    uint64_t seed;
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, TheReplayGivesTheRecordedResultAndPositions) {
    BotRecording recording(GetParam().level, GetParam().seed);
    auto run = recording.Play();
    ASSERT_TRUE(run) << "no run was filed for " << GetParam().level;
    ASSERT_FALSE(run->resultLine.empty());
    EXPECT_EQ(run->resultLine.rfind(GetParam().level + (run->won ? " won" : " lost"), 0), 0u) << run->resultLine;
    const Replayed replayed = Replay(*run);
    ASSERT_TRUE(replayed.started) << replayed.error;
    EXPECT_EQ(replayed.line, run->resultLine);
    EXPECT_EQ(replayed.hash, run->positionHash);
}

std::vector<RoundTripCase> EveryLevelAndSeed() {
    std::vector<RoundTripCase> cases;
    for (const auto& level : CatalogueLevels())
        for (uint64_t seed = 1; seed <= 3; ++seed) cases.push_back({level, seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Replay, RoundTrip, ::testing::ValuesIn(EveryLevelAndSeed()),
                         [](const auto& i) { return i.param.level + "_seed" + std::to_string(i.param.seed); });

std::string Seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f s", s);
    return b;
}

// What the shipped result screen's corner says of the run.
std::string ResultCorner(BotRecording& recording) {
    auto* bar = recording.game().World().FindObjectOfType<ResultReplayBar>();
    return bar && bar->TxtBest ? bar->TxtBest->text : "(no result corner)";
}

// A run played with the level's best run racing beside it as a ghost replays the same: the ghost
// touches nothing of the run.
TEST(ReplayGhost, ARunBesideTheGhostReplaysTheSameAndBestTimesOnlyImprove) {
    BotRecording recording("A1", 2);
    auto first = recording.Play();
    ASSERT_TRUE(first && first->won);
    EXPECT_TRUE(recording.newBest());
    recording.game().RunFrames(2);
    EXPECT_EQ(ResultCorner(recording), "New best! " + Seconds(first->seconds));
    recording.ToMenu();
    auto second = recording.Play();
    ASSERT_TRUE(second);
    recording.game().RunFrames(2);
    if (second->won && second->seconds >= first->seconds) {
        EXPECT_NE(ResultCorner(recording).find(", best " + Seconds(first->seconds)), std::string::npos)
            << ResultCorner(recording);
    }
    EXPECT_EQ(recording.ghostsSeen(), 1) << "the second run of a won level races its best run's ghost";
    const Replayed replayed = Replay(*second);
    EXPECT_EQ(replayed.line, second->resultLine);
    EXPECT_EQ(replayed.hash, second->positionHash);
    const double best = recording.shelf().BestSeconds("A1");
    EXPECT_LE(best, first->seconds);
    EXPECT_LE(best, second->seconds);
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// A level started by Next on the result screen of the one before (the press comes inside a frame,
// with the result screen's effects still running) replays as well as one started from its tile.
TEST(ReplayFromNext, TheLevelAfterAWinReplaysTheSame) {
    HeadlessOptions o;
    o.ads = AdsMode::Always;
    HeadlessGame game(o);
    auto& recorder = game.World().AddSystem<ReplayRecorder>(game.World(), game.folder(), 1);
    std::vector<ReplayRun> filed;
    recorder.onFiled = [&](const ReplayRun& run, bool) { filed.push_back(run); };
    AutopilotOptions bot;
    bot.campaign = true;
    bot.seed = 1;
    sk::Input::Find(game.World())->AddSource<Autopilot>(game.World(), std::move(bot));
    game.RunFrames(1);
    std::string why;
    ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
    game.RunUntil([&] { return filed.size() >= 2; }, 400.0);
    ASSERT_GE(filed.size(), 2u);
    EXPECT_EQ(filed[1].level, "A2");
    EXPECT_TRUE(filed[1].pressedInFrame);
    const Replayed replayed = Replay(filed[1]);
    EXPECT_EQ(replayed.line, filed[1].resultLine);
    EXPECT_EQ(replayed.hash, filed[1].positionHash);
}

}  // namespace
}  // namespace skarvel::test
