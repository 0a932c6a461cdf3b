// The game binary's windowed run: without a display it says so in one line naming --headless;
// with one (a private Xvfb) --screenshot FILE --frames N writes the frame as a PNG and exits.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "XvfbServer.h"
#include "support/CommandRun.h"
#include "engine/render/PngCodec.h"
#include "engine/store/SettingsStore.h"

namespace {

struct GameRun {
    int status = -1;
    std::string output;
};

GameRun RunGame(const std::string& env, const std::string& args) {
    sktest::CommandResult r = sktest::RunCommand(env + " " SKARVEL_BINARY " " + args + " 2>&1");
    return {r.code, r.out};
}

class AppWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("skarvel-appwin-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(AppWindow, WithoutADisplayOneLineNamesHeadlessAndTheGameStops) {
    const GameRun r = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY", "--data-dir " + (dir / "save").string());
    EXPECT_NE(r.status, 0);
    std::istringstream lines(r.output);
    std::string line;
    int ours = 0;
    while (std::getline(lines, line))
        if (line.rfind("skarvel:", 0) == 0) ++ours;
    EXPECT_EQ(ours, 1) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(AppWindow, ScreenshotRunsTheFramesAndWritesThePicture) {
    rendertest::XvfbServer xvfb;
    std::string why;
    if (!xvfb.Start(why)) GTEST_SKIP() << why << "; skipping the windowed run";
    const std::string shot = (dir / "menu.png").string();
    const GameRun r = RunGame("", "--data-dir " + (dir / "save").string() + " --screenshot " + shot + " --frames 3");
    ASSERT_EQ(r.status, 0) << r.output;
    sk::Picture pic;
    ASSERT_TRUE(sk::PngCodec::Read(shot, pic, why)) << why;
    EXPECT_EQ(pic.width, 1280);
    EXPECT_EQ(pic.height, 720);
    // The first scene is drawn: many colours, not one cleared background.
    std::set<uint32_t> colours;
    for (size_t i = 0; i < pic.pixels.size(); i += 4 * 97)
        colours.insert(static_cast<uint32_t>(pic.pixels[i]) << 16 | static_cast<uint32_t>(pic.pixels[i + 1]) << 8 | pic.pixels[i + 2]);
    EXPECT_GT(colours.size(), 10u);
    EXPECT_TRUE(std::filesystem::exists(dir / "save" / "settings.db"));
}

// A screenshot into a folder that does not exist is a failure, said with the path.
TEST_F(AppWindow, AScreenshotThatCannotBeWrittenFails) {
    rendertest::XvfbServer xvfb;
    std::string why;
    if (!xvfb.Start(why)) GTEST_SKIP() << why << "; skipping the windowed run";
    const std::string shot = (dir / "missing" / "x.png").string();
    const GameRun r = RunGame("", "--data-dir " + (dir / "save").string() + " --screenshot " + shot + " --frames 1");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(shot), std::string::npos) << r.output;
}

// The look: the first windowed launch picks it from the driver (Xvfb's software GL: Medium) and
// keeps it; a later launch takes the kept one, whatever the driver; --quality changes one run and
// keeps nothing.
TEST_F(AppWindow, TheFirstLaunchKeepsItsPickedLookAndTheFlagKeepsNothing) {
    rendertest::XvfbServer xvfb;
    std::string why;
    if (!xvfb.Start(why)) GTEST_SKIP() << why << "; skipping the windowed run";
    const std::string save = "--data-dir " + (dir / "save").string();
    auto stored = [&] {
        const GameRun dump = RunGame("", save + " --dump-save");
        EXPECT_EQ(dump.status, 0) << dump.output;
        std::istringstream lines(dump.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("settings.quality\t", 0) == 0) return line.substr(line.rfind('\t') + 1);
        return std::string("<none>");
    };
    GameRun r = RunGame("", save + " --frames 2");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stored(), "medium");

    // The player chose Low on the settings screen.
    {
        sk::SettingsStore store;
        ASSERT_TRUE(store.Open((dir / "save" / "settings.db").string(), why)) << why;
        store.SetString("settings.quality", "low");
        ASSERT_TRUE(store.Save());
    }
    r = RunGame("", save + " --quality high --frames 2");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stored(), "low") << "--quality is for one run";
    r = RunGame("", save + " --frames 2");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(stored(), "low") << "a relaunch picked again over the player's choice";
}

// The session ending or Ctrl+C in the terminal: the game saves and quits at once, with no question
// on screen (the close button asks "Quit Skarvel?"; a signal has nobody to answer it).
TEST_F(AppWindow, ATerminationSignalSavesAndQuitsWithoutAsking) {
    rendertest::XvfbServer xvfb;
    std::string why;
    if (!xvfb.Start(why)) GTEST_SKIP() << why << "; skipping the windowed run";
    for (const char* signal : {"TERM", "INT"}) {
        SCOPED_TRACE(signal);
        const std::filesystem::path save = dir / signal;
        // The game plays on its own until the signal; `timeout` ends a game that ignored it.
        const GameRun r = RunGame("", "--data-dir " + save.string() + " > " + (dir / "out.log").string() +
                                          " 2>&1 & game=$!; sleep 4; kill -" + signal +
                                          " $game; timeout 20 tail --pid=$game -f /dev/null; "
                                          "if kill -0 $game 2>/dev/null; then kill -9 $game; echo still running; fi; "
                                          "wait $game; echo exit=$?");
        EXPECT_EQ(r.output.find("still running"), std::string::npos) << "the game asked instead of quitting";
        EXPECT_NE(r.output.find("exit=0"), std::string::npos) << r.output;
        // What the first launch wrote was saved on the way out.
        const GameRun dump = RunGame("", "--data-dir " + save.string() + " --dump-save");
        EXPECT_NE(dump.output.find("NumeroPlayer\t"), std::string::npos) << dump.output;
    }
}

}  // namespace
