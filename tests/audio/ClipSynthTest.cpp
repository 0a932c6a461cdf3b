// Recipes render to clips of the promised length that actually make sound, the same way every
// time; a broken recipe names the segment and field at fault.

#include <gtest/gtest.h>

#include "engine/audio/ClipSynth.h"

namespace sk {
namespace {

using Json = nlohmann::json;

// One recipe and the clip it must give. frames counts sample frames per channel, not floats, at
// 44100 a second: 0.25 s gives 11025, and the stereo case of 0.1 s gives 4410 like a mono one.
struct RecipeCase {
    // Ends the generated test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    const char* recipe;
    size_t frames;
    int channels;
};

// Empty on purpose: it only carries the parameter type and ties the test body to the list of cases
// below.
class SynthesizedClip : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(SynthesizedClip, HasTheRecipesLengthAndIsNotSilent) {
    std::string err;
    auto clip = ClipSynth::Build(Json::parse(GetParam().recipe), "cue", err);
    // Stops here on a null clip, since every check below dereferences it; err then says why the
    // build was refused.
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->name(), "cue");
    EXPECT_EQ(clip->channels(), GetParam().channels);
    EXPECT_EQ(clip->frames(), GetParam().frames);
    EXPECT_GT(clip->Peak(), 0.1f);
    // Overlapping layers must stay in range too: in the layered case the noise lies over the sine
    // from 0.1 s to 0.2 s.
    EXPECT_LE(clip->Peak(), 1.0f);
    // The peak alone could come from one stray sample. A single 0.5 among 11025 zeros passes the
    // peak check, but its RMS is 0.5 / 105, about 0.005, and fails here.
    EXPECT_GT(clip->Rms(), 0.01f);
}

// Frame counts follow from the recipes. Sequenced segments add up: 0.1 + 0.2 s is 13230 frames.
// Layered ones last until the latest end: 0.3 s, also 13230, not the 0.4 s sum. A melody's
// duration is per note: 4 x 0.125 s is 22050.
INSTANTIATE_TEST_SUITE_P(
    ClipSynth, SynthesizedClip,
    ::testing::Values(
        RecipeCase{"sineTone", R"({"segments":[{"wave":"sine","frequency":440,"duration":0.25}]})", 11025, 1},
        RecipeCase{"sweptSquare",
                   R"({"segments":[{"wave":"square","frequency":200,"sweepTo":800,"sweep":"exponential",
                       "duration":0.1,"duty":0.25}]})",
                   4410, 1},
        RecipeCase{"noiseBurst",
                   R"({"segments":[{"wave":"noise","duration":0.5,"envelope":{"attack":0,"decay":0.2,"sustain":0.3,
                       "release":0.2}}]})",
                   22050, 1},
        // back to back: the second segment starts where the first ended
        RecipeCase{"sequenced",
                   R"({"segments":[{"wave":"saw","frequency":300,"duration":0.1},
                                   {"wave":"triangle","frequency":600,"duration":0.2}]})",
                   13230, 1},
        // layered: an explicit start overlaps the first layer
        RecipeCase{"layered",
                   R"({"segments":[{"wave":"sine","frequency":300,"duration":0.3},
                                   {"start":0.1,"wave":"noise","frequency":2000,"duration":0.1,"volume":0.3}]})",
                   13230, 1},
        // a melody of four notes (one rest) lasts four note lengths
        RecipeCase{"melody", R"({"segments":[{"wave":"triangle","notes":[440,0,660,880],"duration":0.125}]})",
                   22050, 1},
        // an explicit duration cuts or pads the mix
        RecipeCase{"explicitDuration", R"({"duration":0.05,"segments":[{"wave":"sine","frequency":440,"duration":1}]})",
                   2205, 1},
        RecipeCase{"stereoPanned",
                   R"({"channels":2,"segments":[{"wave":"sine","frequency":440,"duration":0.1,"pan":-0.5}]})", 4410,
                   2}),
    [](auto& i) { return std::string(i.param.name); });

// Noise is the wave where a hidden random state would show. The two clips get different names, so
// the name must not influence the samples either.
TEST(ClipSynth, TheSameRecipeGivesTheSameSamples) {
    const Json recipe = Json::parse(R"({"segments":[{"wave":"noise","duration":0.05,"seed":7}]})");
    std::string err;
    auto a = ClipSynth::Build(recipe, "a", err), b = ClipSynth::Build(recipe, "b", err);
    ASSERT_TRUE(a && b) << err;
    EXPECT_EQ(a->samples(), b->samples());
}

// The device renders a copy it converts and frees; a tool keeps the samples. Both must be the
// same sound, and the length must not depend on which came first.
TEST(ClipSynth, ARenderedCopyMatchesTheKeptSamples) {
    const Json recipe = Json::parse(R"({"channels":2,"segments":[{"wave":"saw","frequency":220,"duration":0.03,
                                        "sweepTo":440},{"wave":"noise","duration":0.02,"frequency":900}]})");
    std::string err;
    auto clip = ClipSynth::Build(recipe, "c", err);
    ASSERT_TRUE(clip) << err;
    // Segments of 0.03 s and 0.02 s in sequence make 0.05 s, or 2205 frames. The length is asked
    // for before anything here has requested samples.
    EXPECT_EQ(clip->frames(), 2205u);
    // Must run before the first call to samples(), so that the copy is rendered while this test
    // has not yet asked the clip to keep any.
    const std::vector<float> copy = clip->Render();
    // Stereo holds two floats per frame, so the buffer is twice the frame count.
    EXPECT_EQ(copy.size(), 2205u * 2);
    EXPECT_EQ(copy, clip->samples());
    // Renders again now that samples() has been called, which covers the opposite order.
    EXPECT_EQ(clip->Render(), clip->samples());
    EXPECT_EQ(clip->frames(), 2205u);
}

// A square wave sits at full level from its first sample, so quiet ends can only come from the
// envelope; a sine would start near zero without one.
TEST(ClipSynth, EnvelopeStartsAndEndsAtSilence) {
    std::string err;
    auto clip = ClipSynth::Build(
        Json::parse(R"({"segments":[{"wave":"square","frequency":100,"duration":0.2,
                        "envelope":{"attack":0.05,"decay":0,"sustain":1,"release":0.05}}]})"),
        "env", err);
    ASSERT_TRUE(clip) << err;
    const auto& s = clip->samples();
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    // The clip has 8820 samples and the middle one, 4410, is at 0.1 s, between the attack's end at
    // 0.05 s and the release's start at 0.15 s. The absolute value is taken because a square may
    // be on either side of zero there.
    EXPECT_NEAR(std::abs(s[s.size() / 2]), 1.0f, 1e-4f);   // the sustain holds full level
}

struct BadRecipeCase {
    const char* name;
    const char* recipe;
    // A part of the expected message, not all of it, so a case may leave out the segment prefix.
    const char* error;
};

class BrokenRecipe : public ::testing::TestWithParam<BadRecipeCase> {};

// Each recipe must still be well-formed JSON: parse throws on a syntax error, and Build would
// never see the fault under test.
TEST_P(BrokenRecipe, IsRefusedNamingTheFault) {
    std::string err;
    EXPECT_FALSE(ClipSynth::Build(Json::parse(GetParam().recipe), "x", err));
    EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
}

// Segments are numbered from 0, so a fault in the second reads "segment 1". In tooLong both
// segments last 100 s and only the second is blamed, so the limit applies to where a segment ends,
// not to its own duration. A channel count of 1.5 is refused although it lies between the two
// allowed values.
INSTANTIATE_TEST_SUITE_P(
    ClipSynth, BrokenRecipe,
    ::testing::Values(
        BadRecipeCase{"notAnObject", R"([1,2])", "expected an object"},
        BadRecipeCase{"noSegments", R"({"gain":1})", "field 'segments': missing"},
        BadRecipeCase{"emptySegments", R"({"segments":[]})", "field 'segments': expected a non-empty list"},
        BadRecipeCase{"unknownTopField", R"({"segments":[{"wave":"sine","frequency":1,"duration":1}],"lenght":2})",
                      "field 'lenght': unknown field"},
        BadRecipeCase{"unknownWave", R"({"segments":[{"wave":"sawtooth","frequency":440,"duration":1}]})",
                      "segment 0: field 'wave': expected one of sine, square, saw, triangle, noise"},
        BadRecipeCase{"missingWave", R"({"segments":[{"frequency":440,"duration":1}]})", "segment 0: field 'wave': missing"},
        BadRecipeCase{"missingDuration", R"({"segments":[{"wave":"sine","frequency":440}]})",
                      "segment 0: field 'duration': missing"},
        BadRecipeCase{"toneWithoutFrequency", R"({"segments":[{"wave":"sine","duration":1}]})",
                      "segment 0: field 'frequency': missing"},
        BadRecipeCase{"frequencyOutOfRange",
                      R"({"segments":[{"wave":"sine","frequency":1,"duration":1},{"wave":"sine","frequency":90000,"duration":1}]})",
                      "segment 1: field 'frequency': expected a number from 1 to 20000"},
        BadRecipeCase{"volumeAsText", R"({"segments":[{"wave":"sine","frequency":440,"duration":1,"volume":"loud"}]})",
                      "field 'volume': expected a number"},
        BadRecipeCase{"notesWithFrequency",
                      R"({"segments":[{"wave":"sine","frequency":440,"notes":[440],"duration":1}]})",
                      "field 'notes': not allowed with 'frequency' or 'sweepTo'"},
        BadRecipeCase{"badEnvelope",
                      R"({"segments":[{"wave":"sine","frequency":440,"duration":1,"envelope":{"sustain":2}}]})",
                      "segment 0: envelope: field 'sustain': expected a number from 0 to 1"},
        BadRecipeCase{"tooLong", R"({"segments":[{"wave":"sine","frequency":440,"duration":100},{"wave":"sine","frequency":440,"duration":100}]})",
                      "segment 1: field 'duration'"},
        BadRecipeCase{"threeChannels", R"({"channels":1.5,"segments":[{"wave":"sine","frequency":1,"duration":1}]})",
                      "field 'channels': expected 1 or 2"}),
    [](auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sk
