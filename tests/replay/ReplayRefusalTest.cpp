// Recordings that must not be played: another format version, a level changed since, damaged
// bytes. Each is refused with its reason, before anything is played.

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "replay/RecordedRun.h"
#include "replay/ReplayPlayer.h"

namespace skarvel::test {
namespace {

// One short recorded run, made once for every case.
const ReplayRun& ARun() {
    // The lambda runs on the first call only, so the bot plays A2 once however many cases follow.
    // If no run was filed, the failed expectation lets it carry on and hand back an empty run
    // instead of dereferencing an empty optional.
    static const ReplayRun run = [] {
        BotRecording recording("A2", 1);
        auto r = recording.Play();
        EXPECT_TRUE(r);
        return r ? *r : ReplayRun{};
    }();
    return run;
}

// One way to spoil an encoded run: damage edits the bytes in place, and name also goes into the
// temporary file's name, so it must differ from case to case.
struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* said;   // part of the reason given
};

class DamagedRecording : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedRecording, IsRefusedWithItsReasonNamingTheFile) {
    // Encode gives this case its own bytes, so the damage never reaches the run shared through
    // ARun.
    std::string bytes = ReplayCodec::Encode(ARun());
    GetParam().damage(bytes);
    const auto path = std::filesystem::temp_directory_path() / ("skarvel-replay-" + std::string(GetParam().name) + ".skr");
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before Read opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ReplayRun run;
    // A marker value: a refused Read must leave the caller's run as it was, not half filled.
    run.level = "untouched";
    std::string error;
    EXPECT_FALSE(ReplayCodec::Read(path.string(), run, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
    EXPECT_EQ(run.level, "untouched");
    std::filesystem::remove(path);
}

// The edits go by position, so they rely on the encoded layout: raising the byte at index 4 by one
// must give a reason with "format 2" in it. The flipped byte is counted from the end, which needs
// an encoding of at least 20 bytes.
INSTANTIATE_TEST_SUITE_P(
    Replay, DamagedRecording,
    ::testing::Values(
        DamageCase{"otherVersion", [](std::string& b) { b[4] = static_cast<char>(b[4] + 1); }, "format 2"},
        DamageCase{"notARecording", [](std::string& b) { b = "PK\x03\x04 something else entirely"; }, "not a recorded run"},
        DamageCase{"truncated", [](std::string& b) { b.resize(b.size() / 2); }, "damaged"},
        DamageCase{"flippedFrameByte", [](std::string& b) { b[b.size() - 20] ^= 0x5a; }, "damaged"},
        DamageCase{"brokenHeader", [](std::string& b) { b[14] = '}'; }, "damaged"},
        DamageCase{"trailingBytes", [](std::string& b) { b += "xx"; }, "damaged"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(ReplayCatalogueCheck, ARunOfALevelChangedSinceIsRefusedNamingTheValue) {
    ReplayRun run = ARun();
    auto record = nlohmann::json::parse(run.catalogue);
    // The new value is taken from the recorded one, so it differs from the catalogue's whatever
    // number stands there.
    const double countdown = record.at("decompte").get<double>();
    record["decompte"] = countdown + 10.0;
    run.catalogue = record.dump();
    const Replayed replayed = Replay(run);
    EXPECT_FALSE(replayed.started);
    EXPECT_NE(replayed.error.find("\"decompte\""), std::string::npos) << replayed.error;
    EXPECT_NE(replayed.error.find("A2"), std::string::npos) << replayed.error;
}

TEST(ReplayCatalogueCheck, AnUnchangedRunIsPlayedAndItsInputWasKeptCompactly) {
    const ReplayRun& run = ARun();
    // An empty run must stop here, because the division below would otherwise be by zero minutes.
    ASSERT_FALSE(run.frames.empty());
    EXPECT_TRUE(Replay(run).matches);
    // 3600 frames count as one minute, 60 a second: a run of 1800 frames is 0.5 minutes, so its
    // encoded size is doubled to give the rate.
    const double minutes = run.frames.size() / 3600.0;
    RecordProperty("bytes_per_minute", static_cast<int>(ReplayCodec::Encode(run).size() / minutes));
}

}  // namespace
}  // namespace skarvel::test
