// What the game says when it will not start: a save it cannot use (and whether moving it aside
// is the advice), command-line values it refuses, and a full disk during play.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/GameVersion.h"
#include "support/SaveFileKit.h"
#include "support/CommandRun.h"
#include "support/SmallDisk.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game binary as a child process on a throwaway data folder and judges it only by
// its exit code, its printed text and the bytes left in settings.db. The parameterised tests take
// tables of cases: a case spoils a save, spoils a disk or passes a flag, and one shared body
// launches the game and compares the outcome. Error output is merged into standard output, so one
// string holds all the messages to search. Where a test needs a good save, an earlier short launch
// of the game makes it, so that launch must come before the spoiling.
sktest::CommandResult Game(const std::string& args) {
    return sktest::RunCommand(std::string(SKARVEL_BINARY) + " " + args + " 2>&1");
}

using sktest::Sql;

std::string Bytes(const std::string& p) { return sktest::FileBytes(p); }

class AppDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps cases apart. A
        // parameterised test's name holds a slash, as in "OutOfRangeNumbersAreRefused/framesZero",
        // so the folder can be two levels deep and needs create_directories.
        dir = fs::temp_directory_path() / ("skarvel-refusal-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

struct LaunchCase {
    const char* name;
    // Receives the path of a save that does not exist yet and must leave the file there in the
    // state to be refused.
    std::function<void(const fs::path& save)> make;
    std::vector<std::string> said;
    bool advisesReset;
};

class RefusedLaunch : public AppDir, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(RefusedLaunch, SaysWhatIsWrongAndAdvisesAResetOnlyForADamagedFile) {
    const fs::path save = dir / "settings.db";
    GetParam().make(save);
    // Read after the case has prepared the file, so the last check shows that a refused launch
    // leaves even a damaged save byte for byte as it was.
    const std::string before = Bytes(save);
    const auto r = Game("--headless --frames 3 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(save.string()), std::string::npos) << r.out;
    for (const std::string& said : GetParam().said) EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
    // Compares two booleans, so the case fails both when the advice is missing and when it is
    // given for a save that is still good.
    EXPECT_EQ(r.out.find("--reset-save") != std::string::npos, GetParam().advisesReset) << r.out;
    EXPECT_EQ(Bytes(save), before);
}

// Lets the game write its own valid save, for cases that then alter one thing in it. It returns
// void because ASSERT_EQ needs that.
void PlayedSave(const fs::path& save) {
    const auto r = Game("--headless --frames 3 --data-dir " + save.parent_path().string());
    ASSERT_EQ(r.code, 0) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    AppSave, RefusedLaunch,
    ::testing::Values(
        LaunchCase{"emptyFile", [](const fs::path& p) { std::ofstream(p, std::ios::binary); }, {"empty"}, true},
        LaunchCase{"nullKey",
                   [](const fs::path& p) {
                       Sql(p, "CREATE TABLE prefs (key TEXT, type INTEGER, ival INTEGER, fval REAL, sval TEXT);"
                              "INSERT INTO prefs VALUES (NULL, 0, 1, NULL, NULL);");
                   },
                   {"no key"}, true},
        LaunchCase{"changedValue",
                   [](const fs::path& p) {
                       PlayedSave(p);
                       // The file stays a readable database and only the value changes behind the
                       // game's back. The case relies on a short launch having stored NbEssai;
                       // with no such row the update would change nothing.
                       Sql(p, "UPDATE prefs SET ival = ival + 1 WHERE key = 'NbEssai';");
                   },
                   {"key 'NbEssai'", "checksum"}, true},
        LaunchCase{"readOnly",
                   [](const fs::path& p) {
                       PlayedSave(p);
                       // Replaces the whole mode, leaving 0444: readable by all, writable by none.
                       fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                   },
                   {"read-only", "intact"}, false},
        LaunchCase{"newerVersion",
                   [](const fs::path& p) {
                       PlayedSave(p);
                       // The refusal must name both versions, the save's 42.1.0 and the running
                       // game's own.
                       Sql(p, "UPDATE meta SET value = '42.1.0' WHERE name = 'version';");
                   },
                   {"42.1.0", sk::GameVersion()}, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(AppDir, ResetSaveWorksOnADanglingLink) {
    // The target is never created, so the link exists while a check that follows it finds nothing.
    fs::create_symlink(dir / "elsewhere.db", dir / "settings.db");
    auto r = Game("--headless --frames 3 --data-dir " + dir.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("--reset-save"), std::string::npos) << r.out;
    r = Game("--headless --frames 3 --reset-save --data-dir " + dir.string());
    EXPECT_EQ(r.code, 0) << r.out;
    // symlink_status looks at the entry itself; plain status would follow a link and also accept
    // one that now leads to a real file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "settings.db")));
}

struct FlagCase {
    const char* name;
    const char* args;
    bool refused;
};

class Flags : public AppDir, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(Flags, OutOfRangeNumbersAreRefused) {
    const auto r = Game(std::string("--headless --data-dir ") + dir.string() + " " + GetParam().args);
    if (GetParam().refused) {
        EXPECT_NE(r.code, 0) << r.out;
        // The folder starts empty, so a save here would mean the game had got as far as creating
        // one before refusing.
        EXPECT_FALSE(fs::exists(dir / "settings.db")) << "refused before anything starts";
    } else {
        EXPECT_EQ(r.code, 0) << r.out;
    }
}

// The seed cases stand on both sides of the unsigned 64-bit limit: 18446744073709551615 is 2^64 -
// 1 and is accepted, one more is refused. Zero frames is a valid request, unlike -1.
INSTANTIATE_TEST_SUITE_P(App, Flags,
                         ::testing::Values(FlagCase{"framesNegative", "--frames -1", true},
                                           FlagCase{"seedNegative", "--frames 1 --seed -1", true},
                                           FlagCase{"seedTwoTo64", "--frames 1 --seed 18446744073709551616", true},
                                           FlagCase{"seedNotANumber", "--frames 1 --seed 12abc", true},
                                           FlagCase{"seedLargest", "--frames 1 --seed 18446744073709551615", false},
                                           FlagCase{"framesZero", "--frames 0", false}),
                         [](const auto& i) { return std::string(i.param.name); });

// A good save on a disk the game cannot write: what is wrong is said, the save is called intact
// and no reset is advised (it would only hide a good save).
struct DiskCase {
    const char* name;
    // Called once the disk holds a good save whose bytes have been recorded.
    std::function<void(sktest::SmallDisk&)> spoil;
    const char* said;
};

class UnwritableDisk : public AppDir, public ::testing::WithParamInterface<DiskCase> {};

TEST_P(UnwritableDisk, RefusesTheLaunchSayingTheSaveIsIntact) {
    sktest::SmallDisk disk(dir / "disk");
    // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    auto r = Game("--headless --frames 3 --data-dir " + disk.path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    const fs::path save = disk.path() / "settings.db";
    const std::string before = Bytes(save);
    GetParam().spoil(disk);
    r = Game("--headless --frames 3 --data-dir " + disk.path().string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find(save.string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(GetParam().said), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("intact"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("--reset-save"), std::string::npos) << r.out;
    EXPECT_EQ(Bytes(save), before);
}

INSTANTIATE_TEST_SUITE_P(
    AppSave, UnwritableDisk,
    ::testing::Values(DiskCase{"full", [](sktest::SmallDisk& d) { d.Fill(); }, "disk full"},
                      DiskCase{"readOnlyMount",
                               [](sktest::SmallDisk& d) {
                                   // A remount changes the flags of the existing mount, so the
                                   // source and file system type can be null.
                                   ASSERT_EQ(::mount(nullptr, d.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
                                       << std::strerror(errno);
                               },
                               "read-only file system"}),
    [](const auto& i) { return std::string(i.param.name); });

// The bot wins A1 on a disk with no room left: the win cannot be kept, and the run says so at
// once and ends non-zero.
TEST_F(AppDir, AFullDiskDuringPlayIsReportedAtOnceAndTheRunEndsNonZero) {
    sktest::SmallDisk small(dir / "disk");
    if (!small.mounted()) GTEST_SKIP() << small.why();
    const fs::path disk = small.path();
    auto r = Game("--headless --frames 3 --data-dir " + disk.string());
    ASSERT_EQ(r.code, 0) << r.out;
    // A connection held open keeps the save's log and shared-memory files in place, so the game
    // can open its save on the full disk and meets the fault where a player would: saving.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((disk / "settings.db").c_str(), &holder), SQLITE_OK);
    // Opening alone does not read the file; SQLite puts that off until the first statement, so
    // this query is what makes the connection really use the database.
    ASSERT_EQ(sqlite3_exec(holder, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closes the connection on every later exit, including a failed ASSERT. Being declared after
    // the disk, it is destroyed before it.
    struct Close {
        sqlite3* db;
        ~Close() { sqlite3_close(db); }
    } close{holder};
    // Must follow the query above, which needs its files in place before the room runs out.
    small.Fill();
    r = Game("--headless --bot --play A1 --data-dir " + disk.string());
    EXPECT_NE(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("cannot save (disk full)"), std::string::npos) << r.out;
    const size_t said = r.out.find("cannot save");
    const size_t won = r.out.find("A1 won");
    ASSERT_NE(won, std::string::npos) << r.out;
    // Positions in the merged output stand for order in time. A missing message would give npos,
    // the largest size_t, and fail here too.
    EXPECT_LT(said, won) << "said when the win was saved, not only at exit:\n" << r.out;
}

}  // namespace
