// The skarvel binary's --play, --ads and --server flags, run as a player would run them.

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>

#include "support/CommandRun.h"

namespace fs = std::filesystem;

namespace {

using AppRun = sktest::CommandResult;

AppRun RunApp(const std::string& args) {
    // Standard error is merged into the output, so a message is found in r.out whichever stream it
    // was printed to.
    return sktest::RunCommand(std::string(SKARVEL_BINARY) + " " + args + " 2>&1");
}

class AppPlay : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skarvel-play-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only clears leftovers and does not create the folder, so every test starts without any
        // saved data.
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Begins with a space so that it can be appended directly to other arguments.
    std::string Data() const { return " --headless --data-dir " + dir.string(); }
    // The saved value of one key, as --dump-save prints it ("" when absent).
    std::string Saved(const std::string& key) { return sktest::SavedInt(RunApp("--dump-save" + Data()).out, key); }
    fs::path dir;
};

TEST_F(AppPlay, StartsTheLevelAndSpendsOneAttempt) {
    AppRun r = RunApp("--play A1 --frames 120" + Data());
    EXPECT_EQ(r.code, 0) << r.out;
    // Saved() launches the program a second time, so the spent attempt must have reached the disk:
    // 4 - 1 = 3.
    EXPECT_EQ(Saved("NbEssai"), "3") << "four first-launch attempts, one spent";
}

struct RefusedCase {
    const char* name;
    const char* level;
    // Text that the program's output must contain.
    const char* says;
};

class AppPlayRefused : public AppPlay, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AppPlayRefused, ExitsWithStatusTwoAndSpendsNothing) {
    AppRun r = RunApp(std::string("--play ") + GetParam().level + " --frames 60" + Data());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(GetParam().says), std::string::npos) << r.out;
    // Still the full first-launch stock of 4, so the refusal came before an attempt was taken.
    EXPECT_EQ(Saved("NbEssai"), "4");
}

// "Z9" is not in the catalogue, while "C1" exists but is not open yet in a fresh save; each has
// its own message.
INSTANTIATE_TEST_SUITE_P(AppPlay, AppPlayRefused,
                         ::testing::Values(RefusedCase{"unknown", "Z9", "there is no level \"Z9\""},
                                           RefusedCase{"locked", "C1", "level \"C1\" is still locked"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(AppPlay, AdsFlagTakesAModeAndRefusesAnythingElse) {
    EXPECT_EQ(RunApp("--ads never --frames 5" + Data()).code, 0);
    AppRun bad = RunApp("--ads sometimes --frames 5" + Data());
    // Any failing status will do here, whereas a refused level or server address must give exactly
    // 2.
    EXPECT_NE(bad.code, 0);
    EXPECT_NE(bad.out.find("always, never, interstitial or rewarded"), std::string::npos) << bad.out;
}

TEST_F(AppPlay, ServerFlagTakesHostAndPortAndRefusesAnythingElse) {
    // Only the exit status is checked, so this covers the reading of the address and not a
    // connection.
    EXPECT_EQ(RunApp("--server 127.0.0.1:27999 --frames 5" + Data()).code, 0);
    AppRun bad = RunApp("--server 127.0.0.1:notaport --frames 5" + Data());
    EXPECT_EQ(bad.code, 2) << bad.out;
    EXPECT_NE(bad.out.find("--server"), std::string::npos) << bad.out;
}

}  // namespace
