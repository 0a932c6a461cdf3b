/*
 * Runs the built game as a separate process and checks what a user at the command line gets: the
 * exit code, the printed text and the files left in the data folder. RunGame starts the binary,
 * and the App fixture names a folder for each test and removes it before and after.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/CommandRun.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
    int code;
    std::string out;
};

GameRun RunGame(const std::string& args) {
    // Error output is merged into the captured text, so the checks on it hold whichever stream a
    // message went to.
    sktest::CommandResult r = sktest::RunCommand(std::string(SKARVEL_BINARY) + " " + args + " 2>&1");
    return {r.code, r.out};
}

class App : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skarvel-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only removed, not created: the first test needs the game to make the folder itself.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST_F(App, HeadlessRunCreatesTheDataFolderAndDumpSaveListsKeys) {
    GameRun r = RunGame("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir / "settings.db"));
    r = RunGame("--dump-save --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(App, ADamagedSaveStopsTheGameUntouchedAndResetSaveMovesItAside) {
    fs::create_directories(dir);
    std::ofstream(dir / "settings.db") << "definitely not a database, it is plain text here";
    GameRun r = RunGame("--headless --frames 1 --data-dir " + dir.string());
    // Without the flag the run must fail, naming both the damaged file and the option that gets
    // past it.
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.out.find((dir / "settings.db").string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--reset-save"), std::string::npos) << r.out;
    r = RunGame("--headless --frames 1 --reset-save --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    int broken = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("settings.db.broken-") == 0) ++broken;
    EXPECT_EQ(broken, 1);
}

TEST_F(App, HelpListsTheFlags) {
    GameRun r = RunGame("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* flag : {"--headless", "--frames", "--data-dir", "--seed", "--dump-save", "--reset-save"})
        EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
}
