// A save that fails during play is on screen at once, over whatever the player is looking at,
// until a save gets through. The disk is really full: a small tmpfs (mounting it needs root).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/GameBootstrap.h"
#include "game/GameNotice.h"
#include "game/GestionGame.h"
#include "support/SmallDisk.h"

namespace fs = std::filesystem;

namespace skarvel::test {
namespace {

TEST(SaveNotice, AFullDiskIsShownOnTheMenuUntilASaveGetsThrough) {
    const fs::path folder = fs::temp_directory_path() / ("skarvel-notice-" + std::to_string(::getpid()));
    struct Remove {
        fs::path p;
        ~Remove() { fs::remove_all(p); }
    } remove{folder};
    sktest::SmallDisk small(folder / "disk");
    if (!small.mounted()) GTEST_SKIP() << small.why();
    const fs::path disk = small.path();

    sk::SettingsStore store;
    std::string err;
    ASSERT_TRUE(store.Open((disk / "settings.db").string(), err)) << err;
    GameBootstrapOptions options;
    GameBootstrap game(store, options);
    ASSERT_TRUE(game.LoadFirstScene("Menu", err)) << err;
    game.world().RunFrames(2);
    GameNotice& notice = GameNotice::Of(game.world());
    EXPECT_EQ(notice.Text(), "");
    ASSERT_TRUE(notice.strip);
    EXPECT_FALSE(notice.strip->activeInHierarchy());

    small.Fill();
    GestionGame* state = GestionGame::Instance(game.world());
    ASSERT_NE(state, nullptr);
    for (int i = 0; i < 100; ++i) store.SetString("filler" + std::to_string(i), std::string(400, 'f'));
    state->AddPieces(50);   // saves, as every inventory change does
    game.world().RunFrames(1);
    EXPECT_EQ(notice.Text(), "Your progress could not be saved: disk full");
    EXPECT_TRUE(notice.strip->activeInHierarchy());
    ASSERT_TRUE(notice.label);
    EXPECT_EQ(notice.label->text, "Your progress could not be saved: disk full");

    small.Free();
    state->AddPieces(1);   // the next save takes the waiting changes with it
    game.world().RunFrames(1);
    EXPECT_EQ(notice.Text(), "");
    EXPECT_FALSE(notice.strip->activeInHierarchy());
    EXPECT_FALSE(store.saveFailing());
}

}  // namespace
}  // namespace skarvel::test
