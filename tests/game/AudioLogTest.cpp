// What a player hears, read from the audio log of the shipped game: the coin and jump cues of a
// level, and the ambulance siren at the level's effects volume.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioLog.h"
#include "engine/input/ScriptedInput.h"
#include "game/GestionGame.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"
#include "player/GestionneurOnePlayer.h"
#include "progression/GestionneurJobs.h"
#include "progression/SettingsScreen.h"
#include "support/CommandRun.h"

namespace fs = std::filesystem;

namespace skarvel::test {
namespace {

struct Heard {
    double seconds = 0;
    std::string source, clip;
    float volume = 0;
};

// Each line holds seconds, source, clip and volume, separated by tabs. A number that cannot be
// parsed throws and fails the test, while a file that cannot be opened gives an empty list.
std::vector<Heard> ReadLog(const fs::path& file) {
    std::vector<Heard> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        Heard h;
        std::string seconds, volume;
        std::getline(f, seconds, '\t');
        std::getline(f, h.source, '\t');
        std::getline(f, h.clip, '\t');
        std::getline(f, volume, '\t');
        h.seconds = std::stod(seconds);
        h.volume = std::stof(volume);
        out.push_back(h);
    }
    return out;
}

// Adds one for every name that matches, so the names passed in must differ or a line would be
// counted twice.
int Count(const std::vector<Heard>& log, std::initializer_list<const char*> clips) {
    int n = 0;
    for (auto& h : log)
        for (const char* c : clips) n += h.clip == c;
    return n;
}

fs::path TempFile(const std::string& what) {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // The name of a parameterised test has a slash in it, which would otherwise point into a
    // directory that does not exist.
    std::replace(test.begin(), test.end(), '/', '-');
    return fs::temp_directory_path() / ("skarvel-audio-" + std::to_string(::getpid()) + "-" + test + what);
}

// The game as a returning player starts it, its sound written to a log, a level pressed on the menu.
class HeardLevel {
public:
    // Members are built in declaration order, so the game exists before the log is opened on its
    // world. The music setting is stored before any level is launched, so the level starts with
    // it.
    explicit HeardLevel(bool soundOff = false) : file_(TempFile(".log")), game_(Options()) {
        if (soundOff) game_.Store().SetFloat(SettingsScreen::kMusicKey, 0.0f);
        std::string error;
        EXPECT_TRUE(log_.Open(game_.World(), file_.string(), error)) << error;
    }
    // The log is closed before its file is removed, and while the game it listens to still exists.
    ~HeardLevel() {
        log_.Close();
        fs::remove(file_);
    }
    static HeadlessOptions Options() {
        HeadlessOptions o;
        // Floor A done: the traffic of floor B is open.
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}, {"Level", 10}};
        return o;
    }
    // The assertions return only from Launch, so a failure is recorded but the calling test goes
    // on.
    void Launch(const std::string& level) {
        game_.RunFrames(1);
        std::string why;
        ASSERT_EQ(LevelLaunchRequest(level).Start(game_.World(), why), LevelLaunchRequest::Outcome::Started) << why;
        ASSERT_TRUE(game_.RunUntil([&] {
            // Looked up again on each check, because the manager is not there until the level has
            // loaded. Both of its flags must be set before the level counts as started.
            manager_ = game_.World().FindObjectOfType<GestionneurOnePlayer>();
            return manager_ && manager_->PartieLancer && manager_->paramettreIdle;
        }, 20.0)) << "the level never started";
    }
    // Reads the file while the log is still open, which lets a test poll it during play.
    std::vector<Heard> Log() const { return ReadLog(file_); }
    HeadlessGame& game() { return game_; }

private:
    fs::path file_;
    HeadlessGame game_;
    sk::AudioLog log_;
    GestionneurOnePlayer* manager_ = nullptr;
};

TEST(AudioLog, EveryJumpOfTheCharacterIsHeard) {
    HeardLevel level;
    level.Launch("A1");
    for (int i = 0; i < 3; ++i) {
        level.game().Input()->Tap(sk::Key::Space);
        level.game().RunFor(1.5);
    }
    GestionneurJobs* jobs = level.game().State().jobs.get();
    ASSERT_NE(jobs, nullptr);
    ASSERT_GE(jobs->Jb_jump, 1) << "the taps made the character jump";
    // Either clip counts as the cue of a jump. The expected number is the game's own count and not
    // the three taps, since a tap need not lead to a jump.
    EXPECT_EQ(Count(level.Log(), {"sfx_jump", "sfx_jump_in_place"}), jobs->Jb_jump);
}

struct SirenCase {
    const char* name;
    bool soundOff;
    float volume;
};

class SirenVolume : public ::testing::TestWithParam<SirenCase> {};

TEST_P(SirenVolume, TheAmbulanceSirenFollowsTheEffectsVolume) {
    HeardLevel level(GetParam().soundOff);
    level.Launch("B1");
    // Reads the log afresh each time RunUntil asks, so a siren is noticed soon after it is
    // written.
    auto siren = [&] {
        for (auto& h : level.Log())
            if (h.clip == "ambulance_siren") return true;
        return false;
    };
    // Needed with the sound off too: the siren must still be logged, at volume 0, or the loop
    // below would check nothing.
    ASSERT_TRUE(level.game().RunUntil(siren, 120.0)) << "no ambulance came";
    for (auto& h : level.Log()) {
        if (h.clip == "ambulance_siren") {
            EXPECT_NEAR(h.volume, GetParam().volume, 1e-3) << "at " << h.seconds << " s";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AudioLog, SirenVolume,
                         ::testing::Values(SirenCase{"soundOn", false, 0.2f}, SirenCase{"soundOff", true, 0.0f}),
                         [](auto& i) { return i.param.name; });

TEST(AudioLog, TheAutopilotsRunOfA1SoundsOneCoinCuePerCoinTaken) {
    const fs::path dir = TempFile("-data"), file = TempFile(".log");
    // Runs the game as a separate process. Its error output is dropped, so r.out holds only what
    // the parsing below expects.
    auto r = sktest::RunCommand(std::string(SKARVEL_BINARY) + " --headless --bot --play A1 --data-dir " + dir.string() +
                                " --audio-log " + file.string() + " 2>/dev/null");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto at = r.out.find("coins=");
    ASSERT_NE(at, std::string::npos) << r.out;
    // The 6 skips the length of "coins=", and stoi stops at the first character that is not a
    // digit, so "coins=12 x" gives 12.
    const int coins = std::stoi(r.out.substr(at + 6));
    const auto log = ReadLog(file);
    EXPECT_GT(coins, 0);
    // Compares two independent accounts of the run: the total the game printed and the cues in its
    // log. The check above rules out a match of zero with zero.
    EXPECT_EQ(Count(log, {"sfx_get_coin"}), coins);
    for (auto& h : log) {
        if (h.source == "Effects") {
            EXPECT_GT(h.volume, 0.0f) << h.clip << " is heard";
        }
    }
    fs::remove_all(dir);
    fs::remove(file);
}

}  // namespace
}  // namespace skarvel::test
