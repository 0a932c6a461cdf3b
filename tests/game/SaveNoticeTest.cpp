// A save that fails during play is on screen at once, over whatever the player is looking at,
// until a save gets through. The disk is really full: a small tmpfs (mounting it needs root).

#include <gtest/gtest.h>
#include <sys/mount.h>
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

namespace fs = std::filesystem;

namespace skarvel::test {
namespace {

TEST(SaveNotice, AFullDiskIsShownOnTheMenuUntilASaveGetsThrough) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const fs::path disk = fs::temp_directory_path() / ("skarvel-notice-" + std::to_string(::getpid()));
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path p;
        ~Unmount() {
            ::umount2(p.c_str(), MNT_DETACH);
            fs::remove_all(p);
        }
    } unmount{disk};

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

    {
        std::ofstream f(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (f.write(block.data(), static_cast<std::streamsize>(block.size())) && f.flush()) {}
    }
    GestionGame* state = GestionGame::Instance(game.world());
    ASSERT_NE(state, nullptr);
    for (int i = 0; i < 100; ++i) store.SetString("filler" + std::to_string(i), std::string(400, 'f'));
    state->AddPieces(50);   // saves, as every inventory change does
    game.world().RunFrames(1);
    EXPECT_EQ(notice.Text(), "Your progress could not be saved: disk full");
    EXPECT_TRUE(notice.strip->activeInHierarchy());
    ASSERT_TRUE(notice.label);
    EXPECT_EQ(notice.label->text, "Your progress could not be saved: disk full");

    fs::remove(disk / "filler");
    state->AddPieces(1);   // the next save takes the waiting changes with it
    game.world().RunFrames(1);
    EXPECT_EQ(notice.Text(), "");
    EXPECT_FALSE(notice.strip->activeInHierarchy());
    EXPECT_FALSE(store.saveFailing());
}

}  // namespace
}  // namespace skarvel::test
