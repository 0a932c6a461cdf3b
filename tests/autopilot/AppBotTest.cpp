// The skarvel binary's --bot and --campaign flags, run as a player would run them.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "autopilot/ResultLine.h"
#include "support/CommandRun.h"

namespace fs = std::filesystem;

namespace {

// code is the exit status of the program. The two streams are kept apart so that a test can
// require the result line to be all there is on stdout.
struct AppRun {
    int code;
    std::string out;   // stdout only: the result lines
    std::string err;
};

class AppBot : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // saves. A parameterised test's name contains a slash, so the path can be nested and needs
        // create_directories.
        dir = fs::temp_directory_path() / ("skarvel-bot-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Stderr goes to a file and is read back, leaving only stdout in the command's output. All
    // runs within one test share the save folder, which is how Saved can see what an earlier run
    // stored.
    AppRun Run(const std::string& args) {
        const fs::path errFile = dir / "stderr.txt";
        sktest::CommandResult r = sktest::RunCommand(std::string(SKARVEL_BINARY) + " --headless --data-dir " +
                                                     (dir / "save").string() + " " + args + " 2>" + errFile.string());
        std::string err;
        if (FILE* f = std::fopen(errFile.c_str(), "r")) {
            std::array<char, 4096> buf;
            while (size_t n = fread(buf.data(), 1, buf.size(), f)) err.append(buf.data(), n);
            std::fclose(f);
        }
        return {r.code, r.out, err};
    }
    // The saved integer of one key, as --dump-save prints it ("" when absent).
    std::string Saved(const std::string& key) { return sktest::SavedInt(Run("--dump-save").out, key); }
    fs::path dir;
};

TEST_F(AppBot, PlaysTheLevelToTheResultAndPrintsOneLine) {
    AppRun r = Run("--play A1 --bot --seed 3");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    ASSERT_FALSE(r.out.empty()) << r.err;
    ASSERT_EQ(r.out.back(), '\n');
    skarvel::test::ResultLine line;
    // The final newline is cut off first, so the parser is given all the rest of the output and
    // not just its first line.
    ASSERT_TRUE(skarvel::test::ParseResultLine(r.out.substr(0, r.out.size() - 1), line)) << "exactly one result line: " << r.out;
    EXPECT_EQ(line.level, "A1");
    ASSERT_TRUE(line.won()) << r.out << r.err;
    EXPECT_EQ(Saved("A1"), std::to_string(line.stars)) << "the stars are saved as a player's would be";
    EXPECT_EQ(Saved("NbEssai"), "3") << "the start spent one of the four first-launch attempts";
}

struct Refused {
    const char* name;
    const char* args;
    const char* says;
};

// Uses WithParamInterface because AppBot is already a gtest Test; TestWithParam would bring in a
// second Test base.
class AppBotRefused : public AppBot, public ::testing::WithParamInterface<Refused> {};

TEST_P(AppBotRefused, SaysWhyAndExitsWithStatusTwo) {
    AppRun r = Run(GetParam().args);
    EXPECT_EQ(r.code, 2) << r.out << r.err;
    EXPECT_EQ(r.out, "") << "no result line for a level that was not played";
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
}

// Each test starts with an empty save folder, so C1 has not been unlocked yet. The first field
// becomes part of the test name and may hold only letters, digits and underscores.
const Refused kRefused[] = {
    {"unknown", "--play Z9 --bot", "there is no level \"Z9\""},
    {"locked", "--play C1 --bot", "level \"C1\" is still locked"},
    {"no_level", "--bot", "--bot needs --play LEVEL"},
    {"campaign_alone", "--play A1 --campaign", "--campaign needs --bot"},
};

INSTANTIATE_TEST_SUITE_P(AppBot, AppBotRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
