// The real game window under a private Xvfb: the menu a returning player sees, drawn at 1280x720.
// Skipped with a message when Xvfb is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/PngCodec.h"
#include "engine/store/SettingsStore.h"
#include "render/XvfbServer.h"

namespace skarvel::test {
namespace {

std::filesystem::path TempFolder(const char* name) {
    auto p = std::filesystem::temp_directory_path() / ("skarvel-front-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

TEST(MenuScreenshot, ReturningPlayerSeesTheMainButtonsAndCounters) {
    rendertest::XvfbServer xvfb;
    std::string why;
    if (!xvfb.Start(why)) GTEST_SKIP() << why;
    const auto dir = TempFolder("menu-shot");
    {
        sk::SettingsStore store;
        std::string error;
        ASSERT_TRUE(store.Open((dir / "settings.db").string(), error)) << error;
        store.SetInt("NewPlayer", 1);
        store.SetInt("BoxWelcome", 1);
        store.SetInt("Level", 12);
        store.SetInt("Keys", 7);
        store.Close();
    }
    const std::string png = (dir / "menu.png").string();
    const std::string cmd = std::string("\"") + SKARVEL_BINARY + "\" --data-dir \"" + dir.string() +
                            "\" --frames 40 --screenshot \"" + png + "\" > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    sk::Picture shot;
    std::string error;
    ASSERT_TRUE(sk::PngCodec::Read(png, shot, error)) << error;
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    // The PLAY button in the middle is green, the counters bar along the top is dark navy.
    const sk::Color play = shot.At(640, 300);
    EXPECT_GT(play.g, play.r + 0.2f);
    EXPECT_GT(play.g, play.b + 0.1f);
    const sk::Color bar = shot.At(640, 40);
    EXPECT_LT(bar.r + bar.g + bar.b, 0.6f);
    // The screen is not one flat colour: the sky, the buttons and the booster row differ.
    const sk::Color boosters = shot.At(380, 640);
    EXPECT_FALSE(boosters == play);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace skarvel::test
