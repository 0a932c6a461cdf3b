// Every clip recipe shipped in assets/sounds builds, is audible and fits its use: cues are short,
// music and ambience loops are long enough not to grate.

#include <gtest/gtest.h>

#include <filesystem>

#include "SoundBankRig.h"
#include "engine/audio/ClipLibrary.h"

namespace skarvel {
namespace {

TEST(SoundAssets, EveryRecipeBuildsAndIsAudible) {
    sk::ClipLibrary lib(testkit::AssetsRoot());
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(lib.folder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        std::string error;
        auto clip = lib.Get(name, error);
        ASSERT_TRUE(clip) << error;
        ++count;
        EXPECT_GT(clip->Rms(), 0.01f) << name;
        EXPECT_LT(clip->Peak(), 0.999f) << name;   // no clipped samples
        if (name.rfind("music_", 0) == 0)
            EXPECT_GE(clip->length(), 20.0) << name;   // a loop heard for minutes
        else if (name == "traffic_ambience")
            EXPECT_GE(clip->length(), 4.0) << name;
        else
            EXPECT_LE(clip->length(), 3.0) << name;    // a cue, not a tune
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace skarvel
