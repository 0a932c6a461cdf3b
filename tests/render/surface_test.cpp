// The course surfaces drawn in code: the same name always gives the same seamless tile, and the
// cache in the data folder is read back when sound and drawn again when damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "RenderFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SurfaceCache.h"
#include "engine/render/SurfaceGenerator.h"

namespace {

using sk::SurfaceCache;
using sk::SurfaceGenerator;

float Luma(const sk::Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

class EverySurface : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySurface, IsTheSameOpaqueSeamlessTileEveryTime) {
    const sk::Picture a = SurfaceGenerator::Generate(GetParam());
    const sk::Picture b = SurfaceGenerator::Generate(GetParam());
    ASSERT_EQ(a.width, SurfaceGenerator::kSize);
    ASSERT_EQ(a.height, SurfaceGenerator::kSize);
    EXPECT_EQ(a.pixels, b.pixels) << "drawn twice, the tile differs";
    // The tile repeats across a slab: its last column runs on into its first no more sharply than
    // any column runs into the next inside it (a pattern's own joints included); rows the same.
    const int n = a.width;
    auto step = [&](int x0, int y0, int x1, int y1, bool columns) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += columns ? std::abs(Luma(a.At(x1, i)) - Luma(a.At(x0, i))) : std::abs(Luma(a.At(i, y1)) - Luma(a.At(i, y0)));
        return sum;
    };
    double sharpestX = 0, sharpestY = 0;
    for (int k = 1; k < n; ++k) {
        sharpestX = std::max(sharpestX, step(k - 1, 0, k, 0, true));
        sharpestY = std::max(sharpestY, step(0, k - 1, 0, k, false));
    }
    EXPECT_LE(step(n - 1, 0, 0, 0, true), sharpestX * 1.25) << "a seam where the tile meets itself left to right";
    EXPECT_LE(step(0, n - 1, 0, 0, false), sharpestY * 1.25) << "a seam where the tile meets itself top to bottom";
    double mean = 0;
    bool opaque = true;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            mean += Luma(a.At(x, y));
            opaque = opaque && a.At(x, y).a > 0.999f;
        }
    mean /= n * n;
    EXPECT_TRUE(opaque);
    // Colour tiles keep the material's colour (the shader brings 0.8 back to 1); water's tile is
    // slopes around 0.5, lava lights itself and a road's tiles carry their own colours.
    if (GetParam() != "water" && GetParam() != "lava" && !SurfaceGenerator::Painted(GetParam())) {
        EXPECT_GT(mean, 0.6) << "the surface would darken its floor's palette";
        EXPECT_LT(mean, 0.92) << "the surface would wash out its floor's palette";
    }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, EverySurface, ::testing::ValuesIn(SurfaceGenerator::Names()),
                         [](const auto& info) { return info.param; });

TEST(Surfaces, AreDistinctAndNamedForMaterials) {
    const auto& names = SurfaceGenerator::Names();
    for (const char* wanted : {"grass", "asphalt", "sand", "wood", "stone", "metal", "water", "lava"})
        EXPECT_TRUE(SurfaceGenerator::Has(wanted)) << wanted;
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(SurfaceGenerator::Generate(names[i]).pixels, SurfaceGenerator::Generate(names[j]).pixels)
                << names[i] << " and " << names[j] << " look the same";
    EXPECT_TRUE(SurfaceGenerator::Generate("marble").empty());
}

// A road's painted tiles, read where a player sees them: (u along the road, v across it, from
// kerb to kerb over 6.6 m) and what is there.
enum class Paint { Asphalt, White, Yellow };
struct PaintCase {
    const char* name;
    const char* surface;
    float u, v;
    Paint expected;
};

class RoadPaint : public ::testing::TestWithParam<PaintCase> {};

TEST_P(RoadPaint, TheMarkingsArePaintedIntoTheAsphaltWhereTheyBelong) {
    const PaintCase& c = GetParam();
    ASSERT_TRUE(SurfaceGenerator::Painted(c.surface));
    EXPECT_EQ(SurfaceGenerator::ModeOf(c.surface, true), sk::SurfaceMode::Surface) << "laid in road space, even on a box";
    const sk::Picture tile = SurfaceGenerator::Generate(c.surface);
    const int n = SurfaceGenerator::kSize;
    // The shader lifts a tile by 1.25 under the material's white.
    auto at = [&](float u, float v) {
        const sk::Color p = tile.At(std::clamp(static_cast<int>(u * n), 0, n - 1), std::clamp(static_cast<int>(v * n), 0, n - 1));
        return glm::vec3(p.r, p.g, p.b) * 1.25f;
    };
    const glm::vec3 p = at(c.u, c.v);
    switch (c.expected) {
        case Paint::Asphalt: EXPECT_LT(std::max({p.r, p.g, p.b}), 0.4f) << "not dark asphalt"; break;
        case Paint::White:
            EXPECT_GT(std::min({p.r, p.g, p.b}), 0.75f) << "not white paint";
            break;
        case Paint::Yellow:
            EXPECT_GT(p.r, 0.75f) << "not yellow paint";
            EXPECT_GT(p.g, 0.55f) << "not yellow paint";
            EXPECT_LT(p.b, 0.4f) << "not yellow paint";
            break;
    }
    // Most of a road is asphalt: the paint is lines, not a wash over it.
    double dark = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) dark += Luma(tile.At(x, y)) * 1.25f < 0.4f;
    EXPECT_GT(dark / (n * n), 0.55) << "the tile is more paint than asphalt";
}

constexpr float kLane = 1.0f / 6.6f;   // a metre across the carriageway
INSTANTIATE_TEST_SUITE_P(Surfaces, RoadPaint, ::testing::Values(
    PaintCase{"roadCentreDash", "road", 0.5f, 0.5f, Paint::Yellow},
    PaintCase{"roadDashEndsWithinItsThreeMetres", "road", 0.5f + 1.4f / 8.0f, 0.5f, Paint::Yellow},
    PaintCase{"roadGapBetweenDashes", "road", 0.02f, 0.5f, Paint::Asphalt},
    PaintCase{"roadGapBeforeTheNextDash", "road", 0.5f + 1.7f / 8.0f, 0.5f, Paint::Asphalt},
    PaintCase{"roadNearEdgeLine", "road", 0.3f, 0.34f * kLane, Paint::White},
    PaintCase{"roadFarEdgeLine", "road", 0.8f, 1.0f - 0.34f * kLane, Paint::White},
    PaintCase{"roadLaneBetweenTheLines", "road", 0.5f, 0.3f, Paint::Asphalt},
    PaintCase{"roadAtTheKerb", "road", 0.5f, 0.05f * kLane, Paint::Asphalt},
    PaintCase{"crossingStripe", "crossing", 0.5f, 0.5f, Paint::White},
    PaintCase{"crossingStripeAcrossTheLanes", "crossing", 1.0f / 6.0f, 0.2f, Paint::White},
    PaintCase{"crossingGapBetweenStripes", "crossing", 1.0f / 3.0f, 0.5f, Paint::Asphalt},
    PaintCase{"crossingEdgeLine", "crossing", 1.0f / 3.0f, 0.34f * kLane, Paint::White},
    PaintCase{"crossingHasNoCentreLine", "crossing", 0.02f, 0.5f, Paint::Asphalt}),
    [](const auto& info) { return std::string(info.param.name); });

class SurfaceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two builds' suites running at once out of each other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("skarvel-surfaces-" + std::to_string(::getpid()) + "-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::vector<char> Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Write(const std::string& path, const std::vector<char>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path folder;
};

TEST_F(SurfaceCacheTest, DrawsOnceThenReadsTheFileBack) {
    SurfaceCache cache(folder.string());
    SurfaceCache::Source how{};
    const sk::Picture first = cache.Load("grass", &how);
    EXPECT_EQ(how, SurfaceCache::Source::Drawn);
    ASSERT_TRUE(std::filesystem::exists(cache.FileFor("grass")));
    const auto written = std::filesystem::last_write_time(cache.FileFor("grass"));
    const sk::Picture second = SurfaceCache(folder.string()).Load("grass", &how);
    EXPECT_EQ(how, SurfaceCache::Source::Read);
    EXPECT_EQ(second.pixels, first.pixels);
    EXPECT_EQ(second.pixels, SurfaceGenerator::Generate("grass").pixels);
    EXPECT_EQ(std::filesystem::last_write_time(cache.FileFor("grass")), written) << "a sound file is not rewritten";
}

// The ways a file in the data folder goes bad: each is drawn afresh, written over, and read back
// sound the launch after.
struct Damage {
    const char* name;
    void (*spoil)(std::vector<char>&);
};

class DamagedCache : public SurfaceCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCache, IsDrawnAgainNeverShown) {
    SurfaceCache cache(folder.string());
    cache.Load("stone");
    const std::string path = cache.FileFor("stone");
    std::vector<char> bytes = Bytes(path);
    GetParam().spoil(bytes);
    Write(path, bytes);

    SurfaceCache::Source how{};
    const sk::Picture pic = SurfaceCache(folder.string()).Load("stone", &how);
    EXPECT_EQ(how, SurfaceCache::Source::Redrawn);
    EXPECT_EQ(pic.pixels, SurfaceGenerator::Generate("stone").pixels);
    SurfaceCache(folder.string()).Load("stone", &how);
    EXPECT_EQ(how, SurfaceCache::Source::Read) << "the redrawn file was not written back";
}

INSTANTIATE_TEST_SUITE_P(
    Cache, DamagedCache,
    ::testing::Values(Damage{"CutShort", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
                      Damage{"Empty", [](std::vector<char>& b) { b.clear(); }},
                      // One pixel altered inside an image that still decodes: only the checksum sees it.
                      Damage{"PixelsAltered", [](std::vector<char>& b) { b[b.size() - 200] ^= 0x01; }},
                      Damage{"HeaderOnly", [](std::vector<char>& b) { b.resize(32); }},
                      Damage{"OtherVersion", [](std::vector<char>& b) { b[8] = static_cast<char>(b[8] + 1); }},
                      Damage{"NotOurs", [](std::vector<char>& b) { b.assign(b.size(), 'x'); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SurfaceCacheTest, AFolderThatCannotBeWrittenStillGivesTheSurface) {
    std::filesystem::create_directories(folder.parent_path());
    { std::ofstream(folder.string()) << "a file where the folder should be"; }
    SurfaceCache::Source how{};
    const sk::Picture pic = SurfaceCache(folder.string()).Load("wood", &how);
    EXPECT_EQ(how, SurfaceCache::Source::Drawn);
    EXPECT_EQ(pic.pixels, SurfaceGenerator::Generate("wood").pixels);
    std::filesystem::remove(folder);
}

TEST_F(SurfaceCacheTest, ProvidesEverySurfaceToThePictureLibrary) {
    sk::PictureLibrary library("/nonexistent");
    SurfaceCache(folder.string()).Provide(library);
    for (const std::string& name : SurfaceGenerator::Names()) {
        auto pic = library.Get(std::string(SurfaceGenerator::kPrefix) + name);
        ASSERT_TRUE(pic) << name;
        EXPECT_EQ(pic->width, SurfaceGenerator::kSize) << name;
        EXPECT_TRUE(std::filesystem::exists(SurfaceCache(folder.string()).FileFor(name))) << name;
    }
}

// A material names its surface; a misspelt one is an error that names it.
class SurfaceMaterial : public rendertest::RenderWorld {};

TEST_F(SurfaceMaterial, ReadsAKnownSurfaceAndRefusesAnUnknownOne) {
    ASSERT_EQ(LoadScene(R"({"name": "Slab", "components": [{"type": "MeshRenderer", "mesh": "Box",
                            "material": {"color": "#6FBF4A", "surface": "grass"}}]})"),
              "");
    auto* r = world.Find("Slab")->GetComponent<sk::MeshRenderer>();
    EXPECT_EQ(r->material.surface, "grass");
    const std::string error = LoadScene(R"({"name": "Bad", "components": [{"type": "MeshRenderer", "mesh": "Box",
                                            "material": {"color": "#6FBF4A", "surface": "gras"}}]})");
    EXPECT_NE(error.find("unknown surface 'gras'"), std::string::npos) << error;
    EXPECT_NE(error.find("material"), std::string::npos) << error;
}

}  // namespace
