// A broken data file met on the way into a level reaches the player: the headless run ends with
// exit code 2 and a message naming the file (and the field where the file can say it), and a
// windowed game goes back to the menu with the message on screen. Each case breaks one shipped
// file in a copy of the asset folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/data/AssetLibrary.h"
#include "game/GameNotice.h"
#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"
#include "support/CommandRun.h"

namespace fs = std::filesystem;

namespace skarvel::test {
namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the first `from` in `file` with `to` (the test fails when there is none).
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = Read(file);
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// "children" nested `depth` deep: [{"children": [{"children": [ ... [] ... ]}]}].
std::string DeepChildren(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "[{\"children\": ";
    s += "[]";
    for (int i = 0; i < depth; ++i) s += "}]";
    return s;
}

struct BrokenCase {
    const char* name;
    const char* file;   // under the asset folder
    std::string from, to;
    std::vector<std::string> said;
    bool atResult = false;   // met when the level is won
};

class BrokenAsset : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skarvel-broken-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        assets = dir / "assets";
        fs::copy(sk::AssetLibrary::DefaultRoot(), assets, fs::copy_options::recursive);
        Edit(assets / GetParam().file, GetParam().from, GetParam().to);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, assets;
};

TEST_P(BrokenAsset, EndsAHeadlessRunWithExitTwoNamingTheFile) {
    const auto r = sktest::RunCommand(std::string(SKARVEL_BINARY) + " --headless --bot --play A1 --assets " +
                                      assets.string() + " --data-dir " + (dir / "data").string() + " 2>&1");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find(GetParam().file), std::string::npos) << r.out;
    for (const std::string& said : GetParam().said) EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
}

TEST_P(BrokenAsset, TakesThePlayerBackToTheMenuWithTheMessageOnScreen) {
    ::setenv("SKARVEL_ASSETS", assets.c_str(), 1);
    {
        HeadlessGame game;
        game.RunFrames(1);
        std::string why;
        ASSERT_EQ(LevelLaunchRequest("A1").Start(game.World(), why), LevelLaunchRequest::Outcome::Started) << why;
        GameNotice& notice = GameNotice::Of(game.World());
        if (GetParam().atResult) {
            // The result screen comes after a win: the level is up, then won.
            ASSERT_TRUE(game.RunUntil([&] { return game.IsLoaded("MainGame") && game.IsLoaded("A"); }, 10.0));
            game.State().AfficherFinish(0, 3, true, true);
        }
        EXPECT_TRUE(game.RunUntil([&] { return notice.Text().find(GetParam().file) != std::string::npos; }, 8.0))
            << "notice: " << notice.Text();
        game.RunFrames(3);
        EXPECT_EQ(game.ActiveScene(), "Menu");
        EXPECT_FALSE(game.IsLoaded("A"));
        EXPECT_FALSE(game.Boot().loadFailure().empty());
    }
    ::setenv("SKARVEL_ASSETS", SKARVEL_SOURCE_ASSETS, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenAsset,
    ::testing::Values(
        BrokenCase{"numberOverflowInTheFloor", "scenes/A.json", "-0.5,", "1e400,",
                   {"field 'objects[0].children[0].position[1]'", "overflow"}},
        BrokenCase{"childrenTooDeep", "scenes/A.json", "\"name\": \"Ground\",",
                   "\"name\": \"Ground\", \"children\": " + DeepChildren(20000) + ",", {"nest"}},
        BrokenCase{"brokenResultScreen", "scenes/FinishLevel.json", "\"Message\":", "\"Messagee\":", {"Messagee"}, true},
        BrokenCase{"brokenLevelScene", "scenes/MainGame.json", "\"objects\"", "\"objects\" ]", {"not valid JSON"}},
        BrokenCase{"brokenCoinTemplate", "templates/Piece.json", "\"radius\": 0.5", "\"radius\": \"big\"",
                   {"template 'Piece' does not load", "radius"}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
