// The skarvel binary's recorded runs as a player uses them: a bot's run kept and played back with
// --replay, exported and played from the file, a damaged file refused; watching changes nothing
// in the save.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/CommandRun.h"

namespace fs = std::filesystem;

namespace {

class AppReplay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skarvel-replay-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    sktest::CommandResult Run(const std::string& args) {
        return sktest::RunCommand(std::string(SKARVEL_BINARY) + " --headless --data-dir " + (dir / "save").string() +
                                  " " + args + " 2>" + (dir / "stderr.txt").string());
    }
    std::string Err() { return Slurp(dir / "stderr.txt"); }
    static std::string Slurp(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    // A result line up to its seconds: the outcome, stars, coins and lives (the bot counts its
    // seconds from the level's scene, a recording from the tile's press).
    static std::string Outcome(const std::string& line) { return line.substr(0, line.find(" game_s=")); }
    fs::path dir;
};

TEST_F(AppReplay, TheBotsRunIsKeptAndReplaysToTheSameLineWithoutTouchingTheSave) {
    const auto bot = Run("--play A1 --bot --seed 4");
    ASSERT_EQ(bot.code, 0) << Err();
    ASSERT_TRUE(fs::exists(dir / "save/replays/A1.last.skr"));
    ASSERT_TRUE(fs::exists(dir / "save/replays/A1.best.skr")) << "a won run is the level's first best";
    const std::string saveBefore = Slurp(dir / "save/settings.db");

    const auto replay = Run("--replay A1");
    EXPECT_EQ(replay.code, 0) << Err();
    EXPECT_EQ(Outcome(replay.out), Outcome(bot.out));
    EXPECT_NE(replay.out.find(" game_s="), std::string::npos) << replay.out;
    EXPECT_EQ(Slurp(dir / "save/settings.db"), saveBefore) << "watching spends, pays and keeps nothing";

    const fs::path exported = dir / "a1-best.skr";
    ASSERT_EQ(Run("--export-replay A1 " + exported.string()).code, 0) << Err();
    const auto fromFile = Run("--replay " + exported.string());
    EXPECT_EQ(fromFile.code, 0) << Err();
    EXPECT_EQ(fromFile.out, replay.out);

    std::string bytes = Slurp(exported);
    bytes[bytes.size() / 2] ^= 0x40;
    std::ofstream(exported, std::ios::binary) << bytes;
    const auto damaged = Run("--replay " + exported.string());
    EXPECT_EQ(damaged.code, 2);
    EXPECT_TRUE(damaged.out.empty());
    EXPECT_NE(Err().find(exported.string()), std::string::npos) << Err();
    EXPECT_EQ(Slurp(dir / "save/settings.db"), saveBefore);
}

TEST_F(AppReplay, NothingToReplayOrExportIsSaid) {
    EXPECT_EQ(Run("--replay C4").code, 2);
    EXPECT_NE(Err().find("no run of a level of that name was recorded"), std::string::npos) << Err();
    EXPECT_EQ(Run("--export-replay C4 " + (dir / "x.skr").string()).code, 2);
    EXPECT_NE(Err().find("C4 has no best run yet"), std::string::npos) << Err();
}

}  // namespace
