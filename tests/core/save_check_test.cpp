// Saves that are refused at launch, and what each refusal says: the kind of fault, a message
// naming the file (and the key of a bad row), and the file left byte for byte as it was.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>

#include "engine/core/GameVersion.h"
#include "support/SaveFileKit.h"
#include "support/SmallDisk.h"
#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

using sktest::Sql;

std::string Bytes(const std::string& p) { return sktest::FileBytes(p); }

// A save of the game as it writes them.
void RealSave(const std::string& path) {
    // The assertions need a void function and return only from this helper, so a failure here does
    // not stop the calling test by itself.
    sk::SettingsStore s;
    std::string err;
    ASSERT_TRUE(s.Open(path, err)) << err;
    // Between them the entries cover the integer, float and string types. Later cases alter F5 and
    // rely on its value being 3.
    s.SetInt("F5", 3);
    s.SetInt("Piece", 120);
    s.SetFloat("Volume", 0.75f);
    s.SetString("NomPlayer", "Ana");
    ASSERT_TRUE(s.Save()) << s.lastError();
}

// A save as the game wrote them before rows had checksums and saves named their version.
constexpr const char* kOldSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);";

class SaveDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running at the same time apart. The name of a
        // parameterised test contains a slash, so the path may gain a level, which
        // create_directories makes as well.
        dir = fs::temp_directory_path() / ("skarvel-save-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override {
        // Gives the owner full rights on the directory again, since remove_all could not empty it
        // without them.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string path;
};

struct RefusedCase {
    const char* name;
    // Puts the faulty save at the given path before the store first sees it.
    std::function<void(const std::string& path)> make;
    sk::SaveFault fault;
    std::vector<std::string> said;   // fragments of the message
};

class RefusedSave : public SaveDir, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSave, IsReportedWithItsReasonAndLeftByteForByte) {
    GetParam().make(path);
    // A dangling link has no bytes to read, so the comparison is skipped for it. Both facts are
    // taken before Open, which is the call that might change them.
    const bool isLink = fs::is_symlink(path);
    const std::string before = isLink ? "" : Bytes(path);
    sk::SettingsStore s;
    std::string err;
    EXPECT_FALSE(s.Open(path, err));
    EXPECT_EQ(s.openFault(), GetParam().fault) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    for (const std::string& said : GetParam().said) EXPECT_NE(err.find(said), std::string::npos) << err;
    // The store lets go of the file before its bytes are compared and the side files are looked
    // for.
    s.Close();
    if (!isLink) {
        EXPECT_EQ(Bytes(path), before);
    }
    // SQLite keeps its write-ahead log and shared memory under these names beside the database; a
    // refused save must not gain either.
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-shm"));
}

// Must stay above GameVersion(), or the cases built on it would no longer be refused as newer.
const std::string kNewer = "99.0.0";

INSTANTIATE_TEST_SUITE_P(
    SaveCheck, RefusedSave,
    ::testing::Values(
        RefusedCase{"emptyFile", [](const std::string& p) { std::ofstream(p, std::ios::binary); },
                    sk::SaveFault::Damaged, {"damaged", "empty"}},
        RefusedCase{"anotherDatabase", [](const std::string& p) { Sql(p, "CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('hi');"); },
                    sk::SaveFault::Damaged, {"damaged", "not a Skarvel save"}},
        RefusedCase{"prefsOfAnotherShape", [](const std::string& p) { Sql(p, "CREATE TABLE prefs (k TEXT, v BLOB);"); },
                    sk::SaveFault::Damaged, {"damaged", "another shape"}},
        RefusedCase{"nullKey",
                    [](const std::string& p) {
                        // The key column is declared without NOT NULL here, unlike in kOldSchema,
                        // because SQLite would otherwise reject the row.
                        Sql(p, "CREATE TABLE prefs (key TEXT, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT);"
                               "INSERT INTO prefs VALUES (NULL, 0, 5, NULL, NULL);");
                    },
                    sk::SaveFault::Damaged, {"damaged", "has no key"}},
        RefusedCase{"valueOutOfRange",
                    [](const std::string& p) { Sql(p, std::string(kOldSchema) + "INSERT INTO prefs VALUES ('F5', 0, 9999999999, NULL, NULL);"); },
                    sk::SaveFault::Damaged, {"key 'F5'", "9999999999", "out of range"}},
        RefusedCase{"floatOutOfRange",
                    [](const std::string& p) { Sql(p, std::string(kOldSchema) + "INSERT INTO prefs VALUES ('Volume', 1, NULL, 1e300, NULL);"); },
                    sk::SaveFault::Damaged, {"key 'Volume'", "out of range"}},
        RefusedCase{"unknownType",
                    [](const std::string& p) { Sql(p, std::string(kOldSchema) + "INSERT INTO prefs VALUES ('F5', 7, 1, NULL, NULL);"); },
                    sk::SaveFault::Damaged, {"key 'F5'", "type"}},
        RefusedCase{"valueChangedBehindTheGame",
                    [](const std::string& p) {
                        // Starts from a real save so that the row has a checksum; the UPDATE then
                        // changes the value from 3 to -4 and leaves that checksum behind.
                        RealSave(p);
                        Sql(p, "UPDATE prefs SET ival = -4 WHERE key = 'F5';");
                    },
                    sk::SaveFault::Damaged, {"key 'F5'", "checksum"}},
        RefusedCase{"intReadAsFloat",
                    [](const std::string& p) {
                        // The number is still 3 and only its type changes from integer to float,
                        // so the checksum has to cover the type as well as the value.
                        RealSave(p);
                        Sql(p, "UPDATE prefs SET type = 1, fval = 3.0 WHERE key = 'F5';");
                    },
                    sk::SaveFault::Damaged, {"key 'F5'", "checksum"}},
        RefusedCase{"writtenByANewerVersion",
                    [](const std::string& p) {
                        // Only the version row changes and every prefs row still matches its
                        // checksum, so the fault is Newer and not Damaged.
                        RealSave(p);
                        Sql(p, "UPDATE meta SET value = '" + kNewer + "' WHERE name = 'version';");
                    },
                    sk::SaveFault::Newer, {kNewer, sk::GameVersion(), "newer"}},
        RefusedCase{"newerWithAnotherShape",
                    [](const std::string& p) {
                        // There is no prefs table at all, yet the answer must be Newer: the
                        // version is judged before the shape, since a newer game may store things
                        // differently.
                        Sql(p, "CREATE TABLE meta (name TEXT PRIMARY KEY, value TEXT); INSERT INTO meta VALUES ('version', '" +
                                   kNewer + "'); CREATE TABLE prefs2 (x);");
                    },
                    sk::SaveFault::Newer, {kNewer, sk::GameVersion()}},
        RefusedCase{"markedReadOnly",
                    [](const std::string& p) {
                        // Written first and locked afterwards, because RealSave itself needs to
                        // write the file.
                        RealSave(p);
                        fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                    },
                    sk::SaveFault::Unusable, {"read-only"}},
        RefusedCase{"danglingLink",
                    [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
                    sk::SaveFault::Damaged, {"link", "does not exist"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(SaveDir, AnOlderSaveWithoutChecksumsLoadsAndGainsThemAtItsNextSave) {
    // Type 0 keeps its value in ival and type 2 in sval. There is no meta table, so nothing names
    // a version.
    Sql(path, std::string(kOldSchema) + "INSERT INTO prefs VALUES ('F5', 0, 3, NULL, NULL), ('NomPlayer', 2, NULL, NULL, 'Ana');");
    {
        sk::SettingsStore s;
        std::string err;
        ASSERT_TRUE(s.Open(path, err)) << err;
        EXPECT_EQ(s.GetInt("F5"), 3);
        EXPECT_EQ(s.GetString("NomPlayer"), "Ana");
        // No value was set since Open, yet this Save has to write, or the rows would stay without
        // checksums.
        ASSERT_TRUE(s.Save()) << s.lastError();
    }
    // Now every row carries its checksum and the save names the version that wrote it.
    Sql(path, "UPDATE prefs SET ival = -4 WHERE key = 'F5';");
    sk::SettingsStore s;
    std::string err;
    // The same kind of edit went unnoticed before the rows had checksums; now it is refused.
    EXPECT_FALSE(s.Open(path, err));
    EXPECT_NE(err.find("key 'F5'"), std::string::npos) << err;
    // Putting 3 back makes the stored checksum fit again, and the same store object can open the
    // file after its earlier refusal.
    Sql(path, "UPDATE prefs SET ival = 3 WHERE key = 'F5';");
    ASSERT_TRUE(s.Open(path, err)) << err;
    s.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM meta WHERE name = 'version'", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), sk::GameVersion());
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST_F(SaveDir, NoSingleByteFlipOfARealSaveIsAcceptedWithChangedValues) {
    RealSave(path);
    const std::string good = Bytes(path);
    std::vector<sk::SettingsStore::Entry> expected;
    {
        sk::SettingsStore s;
        std::string err;
        ASSERT_TRUE(s.Open(path, err)) << err;
        expected = s.Dump();
    }
    // Opening and closing a good save must not rewrite it.
    ASSERT_EQ(Bytes(path), good);
    int accepted = 0, refused = 0;
    // Every byte that holds something, and a sample of the free space between.
    for (size_t at = 0; at < good.size(); ++at) {
        // Zero bytes are tried only at multiples of 16: a zero at offset 32 is flipped, one at 33
        // is skipped. This keeps the number of opens down.
        if (good[at] == 0 && at % 16 != 0) continue;
        // Odd offsets lose or gain their top bit and even ones their lowest: 0x53 at an even
        // offset becomes 0x52.
        for (unsigned char mask : {static_cast<unsigned char>(at % 2 ? 0x80 : 0x01)}) {
            std::string bad = good;
            bad[at] = static_cast<char>(bad[at] ^ mask);
            // Writes the whole file anew from the good copy, so one byte differs at a time. The
            // temporary stream closes at the end of the statement, before Open reads the file.
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
            sk::SettingsStore s;
            std::string err;
            if (!s.Open(path, err)) {
                ++refused;
                continue;
            }
            // A flip may be accepted when it hits something that carries no value, but then every
            // entry must read as before.
            ++accepted;
            const auto got = s.Dump();
            // Has to stop the test on a mismatch, as the loop below indexes both lists by the same
            // number.
            ASSERT_EQ(got.size(), expected.size()) << "flip at byte " << at;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].key, expected[i].key) << "flip at byte " << at;
                EXPECT_EQ(got[i].type, expected[i].type) << "flip at byte " << at;
                EXPECT_EQ(got[i].value, expected[i].value) << "flip at byte " << at;
            }
            s.Close();
        }
    }
    // Guards against a run in which no flip was noticed at all.
    EXPECT_GT(refused, 0);
    std::printf("byte flips: %d refused, %d accepted with the same values\n", refused, accepted);
}

TEST_F(SaveDir, ResetSaveMovesADanglingLinkAsideAndAFreshSaveStarts) {
    fs::create_symlink(path + ".gone", path);
    std::string err;
    const std::string moved = sk::SettingsStore::MoveAside(path, err);
    ASSERT_FALSE(moved.empty()) << err;
    // is_symlink looks at the link itself, so this proves that the link was moved and not
    // something it points to.
    EXPECT_TRUE(fs::is_symlink(moved));
    sk::SettingsStore s;
    ASSERT_TRUE(s.Open(path, err)) << err;
    // symlink_status does not follow links, so path must now be a file of its own.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
}

// A full disk, for real: a small tmpfs the save lives on.
class FullDisk : public SaveDir {
protected:
    void SetUp() override {
        SaveDir::SetUp();
        disk = std::make_unique<sktest::SmallDisk>(dir / "disk", "256k");
        // Skipping here keeps the test body from running, while TearDown still cleans up.
        if (!disk->mounted()) GTEST_SKIP() << disk->why();
        path = (disk->path() / "settings.db").string();
    }
    void TearDown() override {
        // The disk is mounted inside dir, so it must be released before the base class deletes
        // that directory.
        disk.reset();
        SaveDir::TearDown();
    }
    std::unique_ptr<sktest::SmallDisk> disk;
};

TEST_F(FullDisk, AFailedSaveIsKnownAtOnceKeepsItsChangesAndSucceedsOnRetry) {
    sk::SettingsStore s;
    std::string err;
    ASSERT_TRUE(s.Open(path, err)) << err;
    s.SetInt("Level", 1);
    ASSERT_TRUE(s.Save()) << s.lastError();
    disk->Fill();
    // 200 strings of 500 characters make 100,000 bytes, far more than could slip into room left in
    // the pages already on disk.
    for (int i = 0; i < 200; ++i) s.SetString("job" + std::to_string(i), std::string(500, 'j'));
    s.SetInt("Level", 2);
    EXPECT_FALSE(s.Save());
    EXPECT_TRUE(s.saveFailing());
    EXPECT_EQ(s.saveProblem(), "disk full");
    EXPECT_NE(s.lastError().find(path), std::string::npos) << s.lastError();
    EXPECT_EQ(s.failedSaves(), 1);
    EXPECT_EQ(s.GetInt("Level"), 2) << "the change waits for the next save";

    disk->Free();
    // Nothing is set again before this call, so it succeeds with the right values only if the
    // failed save kept its changes pending.
    ASSERT_TRUE(s.Save()) << s.lastError();
    EXPECT_FALSE(s.saveFailing());
    s.Close();
    sk::SettingsStore again;
    ASSERT_TRUE(again.Open(path, err)) << err;
    EXPECT_EQ(again.GetInt("Level"), 2);
    // job199 is the last string of the loop, so its full length shows that the large batch arrived
    // as well.
    EXPECT_EQ(again.GetString("job199").size(), 500u);
}

}  // namespace
