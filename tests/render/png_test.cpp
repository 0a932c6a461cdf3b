/*
 * Pins down the PNG codec's contract from both sides: what is written must read back equal, and
 * bad input must return false. A parameterised test runs pictures of several shapes through
 * memory, and a second test does the same through real files in a scratch folder. The failure
 * cases also look at the error text, since that is what the other assertions print.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/PngCodec.h"

namespace {

struct SizeCase {
    const char* name;
    int width, height;
};

class PngRoundTrip : public ::testing::TestWithParam<SizeCase> {};

// Every byte comes back, alpha included: the profile photo and screenshots must not drift.
TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
    const auto [name, w, h] = GetParam();
    sk::Picture pic(w, h);
    // Each channel is a whole number of 255ths, so eight bits can hold it and the pixels can be
    // compared exactly. At x=300, y=1 the four numerators are 44, 1, 55 and 45. Where alpha wraps
    // to 0, as at x=1, y=255, the colour is not black, so losing the colour of transparent pixels
    // would show.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.Set(x, y, {static_cast<float>(x % 256) / 255.0f, static_cast<float>(y % 256) / 255.0f,
                           static_cast<float>((x * 7 + y * 3) % 256) / 255.0f, static_cast<float>((x + y) % 256) / 255.0f});
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(sk::PngCodec::Encode(pic, bytes, error)) << error;
    // A PNG signature takes 8 bytes, so this also guards the indexing below.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(bytes[2], 'N');
    EXPECT_EQ(bytes[3], 'G');
    sk::Picture back;
    ASSERT_TRUE(sk::PngCodec::Decode(bytes.data(), bytes.size(), back, error)) << error;
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.pixels, pic.pixels);
}

const SizeCase kSizes[] = {{"onePixel", 1, 1}, {"oddSizes", 3, 5}, {"profilePhoto", 256, 256}, {"wide", 1280, 2}};
// GoogleTest needs these names unique and free of spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Png, PngRoundTrip, ::testing::ValuesIn(kSizes), [](auto& i) { return i.param.name; });

TEST(Png, FilesRoundTripAndErrorsNameThePath) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("skarvel-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "me.png").string();
    sk::Picture pic(4, 4, {1, 0, 0, 1});
    std::string error;
    ASSERT_TRUE(sk::PngCodec::Write(file, pic, error)) << error;
    sk::Picture back;
    ASSERT_TRUE(sk::PngCodec::Read(file, back, error)) << error;
    EXPECT_EQ(back.pixels, pic.pixels);

    // A damaged file is reported with its path, and left as it is.
    std::ofstream(dir / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n not really";
    // The temporary stream above closed at the end of its statement, so its bytes are already
    // counted here.
    const auto before = std::filesystem::file_size(dir / "broken.png");
    EXPECT_FALSE(sk::PngCodec::Read((dir / "broken.png").string(), back, error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(dir / "broken.png"), before);

    EXPECT_FALSE(sk::PngCodec::Read((dir / "missing.png").string(), back, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
    EXPECT_FALSE(sk::PngCodec::Write((dir / "no-such-folder" / "x.png").string(), pic, error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    std::vector<uint8_t> none;
    EXPECT_FALSE(sk::PngCodec::Encode(sk::Picture{}, none, error));
    std::filesystem::remove_all(dir);
}

TEST(Png, GarbageAndEmptyInputAreRefused) {
    sk::Picture out;
    std::string error;
    // Nine bytes are longer than the signature, so length alone does not rule them out.
    const uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_FALSE(sk::PngCodec::Decode(junk, sizeof junk, out, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(sk::PngCodec::Decode(nullptr, 0, out, error));
}

}  // namespace
