// Where the game finds its assets: the flag, the variable, beside the executable, and the
// checkout only for a binary in its build tree; a miss names every place looked at.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/data/AssetFolderLocator.h"

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    const char* flag;        // relative to the temp root; "" : not given
    const char* env;
    const char* executable;
    const char* found;       // "" : none, with `said` in the error
    std::vector<const char*> said;
    std::vector<const char*> unsaid;
};

// A checkout with its build tree, an installed tree and an installed tree copied without its
// assets, all side by side.
class AssetFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("skarvel-asset-folder-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(root);
        for (const char* dir : {"checkout/assets/scenes", "checkout/build/apps/skarvel", "prefix/bin",
                                "prefix/share/skarvel/scenes", "copy/bin", "own/scenes", "empty"})
            fs::create_directories(root / dir);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string At(const char* relative) const { return *relative ? (root / relative).string() : std::string(); }

    fs::path root;
};

TEST_P(AssetFolder, IsFoundInOrderAndOnlyABuildTreeBinaryUsesTheCheckout) {
    const FolderCase& c = GetParam();
    sk::AssetSearch where;
    where.flag = At(c.flag);
    where.env = At(c.env);
    where.executable = At(c.executable);
    where.buildTree = At("checkout/build");
    where.checkoutAssets = At("checkout/assets");
    std::string error;
    const std::string found = sk::AssetFolderLocator::Locate(where, error);
    if (*c.found) {
        EXPECT_EQ(fs::path(found).lexically_normal(), fs::path(At(c.found)).lexically_normal()) << error;
        return;
    }
    EXPECT_EQ(found, "");
    for (const char* text : c.said) EXPECT_NE(error.find(text), std::string::npos) << text << " not in: " << error;
    for (const char* text : c.unsaid) EXPECT_EQ(error.find(text), std::string::npos) << text << " in: " << error;
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetFolder, ::testing::Values(
    FolderCase{"flagWinsOverAll", "own", "prefix/share/skarvel", "prefix/bin/skarvel", "own", {}, {}},
    FolderCase{"wrongFlagIsFinal", "nowhere", "own", "prefix/bin/skarvel", "", {"nowhere", "--assets"}, {"share/skarvel"}},
    FolderCase{"folderWithoutScenes", "empty", "", "prefix/bin/skarvel", "", {"empty", "scenes/"}, {}},
    FolderCase{"variableBeforeInstalled", "", "own", "prefix/bin/skarvel", "own", {}, {}},
    FolderCase{"wrongVariableIsFinal", "", "nowhere", "prefix/bin/skarvel", "", {"nowhere", "SKARVEL_ASSETS"}, {"share/skarvel"}},
    FolderCase{"installedTree", "", "", "prefix/bin/skarvel", "prefix/share/skarvel", {}, {}},
    FolderCase{"installedCopyNeverReadsTheCheckout", "", "", "copy/bin/skarvel", "",
               {"copy/share/skarvel", "beside the executable", "--assets"}, {"checkout"}},
    FolderCase{"buildTreeFallsBackToTheCheckout", "", "", "checkout/build/apps/skarvel/skarvel", "checkout/assets", {}, {}}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
