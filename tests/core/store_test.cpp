/*
 * Tests the settings store against real files in a temporary folder. Changes are visible at once
 * in the store that made them but reach the file only through Save(), so tests open a second store
 * on the same path to see what is on disk. The harder cases kill a process in the middle of saving
 * and damage the file on purpose, then check what Open() accepts, reports and leaves untouched.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/store/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("skarvel-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The name of a parameterised test contains a slash, which makes this a nested path, so
        // missing parents have to be created as well.
        fs::create_directories(dir);
        path = (dir / "settings.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the whole file in binary mode, so that two snapshots can be compared byte for byte.
    static std::string Bytes(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
    std::string path;
};

}  // namespace

TEST_F(StoreFile, MissingKeysReadZeroAndWritesAreSeenAtOnce) {
    sk::SettingsStore s;
    std::string err;
    ASSERT_TRUE(s.Open(path, err)) << err;
    EXPECT_EQ(s.GetInt("Piece"), 0);
    EXPECT_EQ(s.GetString("NomPlayer"), "");
    EXPECT_FALSE(s.HasKey("Piece"));
    s.SetInt("Piece", 12);
    s.SetFloat("Volume", 0.5f);
    s.SetString("NomPlayer", "Ana");
    EXPECT_EQ(s.GetInt("Piece"), 12);
    EXPECT_EQ(s.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(s.GetInt("NomPlayer"), 0);   // another type reads as missing
    s.DeleteKey("Piece");
    EXPECT_FALSE(s.HasKey("Piece"));
    auto dump = s.Dump();
    ASSERT_EQ(dump.size(), 2u);
    // "Volume" was set before "NomPlayer", so this order shows that the dump does not follow the
    // order of insertion.
    EXPECT_EQ(dump[0].key, "NomPlayer");
    EXPECT_EQ(dump[0].type, "string");
    EXPECT_EQ(dump[1].type, "float");
    EXPECT_EQ(dump[1].value, "0.5");
}

TEST_F(StoreFile, ValuesReachTheDiskOnlyAtSave) {
    std::string err;
    sk::SettingsStore writer;
    ASSERT_TRUE(writer.Open(path, err)) << err;
    writer.SetInt("Keys", 3);
    {
        sk::SettingsStore reader;
        ASSERT_TRUE(reader.Open(path, err)) << err;
        EXPECT_FALSE(reader.HasKey("Keys"));
    }
    ASSERT_TRUE(writer.Save());
    writer.SetInt("Keys", 4);   // not saved
    // Deleting waits for Save() as well: the reader below still finds "Keys" with the 3 saved
    // earlier, not 4 and not missing.
    writer.DeleteAll();
    writer.SetInt("Other", 1);
    {
        sk::SettingsStore reader;
        ASSERT_TRUE(reader.Open(path, err)) << err;
        EXPECT_EQ(reader.GetInt("Keys"), 3);
        EXPECT_FALSE(reader.HasKey("Other"));
    }
    ASSERT_TRUE(writer.Save());
    sk::SettingsStore reader;
    ASSERT_TRUE(reader.Open(path, err)) << err;
    EXPECT_FALSE(reader.HasKey("Keys"));
    EXPECT_EQ(reader.GetInt("Other"), 1);
}

// The child saves in an endless loop and reports each finished save through a pipe; the parent
// kills it at an arbitrary moment and checks that the file holds one whole save.
TEST_F(StoreFile, KilledInTheMiddleOfManySavesLeavesTheLastCommittedValues) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipefd[0]);
        sk::SettingsStore s;
        std::string err;
        // The child leaves through _exit so that it never returns into the test runner it
        // inherited from the fork.
        if (!s.Open(path, err)) _exit(3);
        for (int i = 1;; ++i) {
            s.SetInt("n", i);
            // These strings carry the same number as "n" within one save, so a save that was only
            // partly applied would show up as a mismatch.
            for (int k = 0; k < 20; ++k) s.SetString("s" + std::to_string(k), std::to_string(i));
            if (!s.Save()) _exit(4);
            // Sent only after Save() succeeded, so every number the parent reads stands for a
            // committed save.
            if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(5);
        }
    }
    // The parent must drop its own write end, or the draining loop below would never see the end
    // of the pipe and would block.
    close(pipefd[1]);
    int last = 0, got = 0;
    while (last < 150 && read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child may have reported more saves than were read before the kill: drain them, so
    // "last" is the newest save the child knew had committed.
    while (read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
    close(pipefd[0]);
    // Fails if the child stopped early, for instance because Open() or Save() returned false.
    ASSERT_GE(last, 150);

    sk::SettingsStore s;
    std::string err;
    ASSERT_TRUE(s.Open(path, err)) << err;   // opens and passes its integrity check
    const int n = s.GetInt("n");
    EXPECT_GE(n, last);
    // The kill may land after a commit but before its report. If the last number read is 160, the
    // file may hold 160 or 161.
    EXPECT_LE(n, last + 1);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(s.GetString("s" + std::to_string(k)), std::to_string(n));
}

struct DamageCase {
    const char* name;
    bool fromRealSave;   // damage a real save, or write junk
    const char* message;
};

class DamagedStore : public StoreFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsReportedAndLeftByteForByteUnchanged) {
    if (GetParam().fromRealSave) {
        {
            sk::SettingsStore s;
            std::string err;
            ASSERT_TRUE(s.Open(path, err));
            // 400 values of 200 bytes are 80,000 bytes, so the file reaches well past the 12,288
            // bytes where the junk written below ends.
            for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(200, 'x'));
            ASSERT_TRUE(s.Save());
        }
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096);   // the header of the second page on
        const std::string junk(8192, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    } else {
        std::ofstream(path, std::ios::binary) << "this is not a database, just some text that is long enough";
    }
    // Taken after the damage and before Open(), so any repair or rewrite by Open() would show.
    const std::string before = Bytes(path);
    sk::SettingsStore s;
    std::string err;
    EXPECT_FALSE(s.Open(path, err));
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    EXPECT_EQ(Bytes(path), before);
    // A refused open must not leave a write-ahead log beside the file either.
    EXPECT_FALSE(fs::exists(path + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(StoreFile, DamagedStore,
                         ::testing::Values(DamageCase{"notADatabase", false, "not a database"},
                                           DamageCase{"corruptPages", true, "damaged"}),
                         [](auto& i) { return i.param.name; });

TEST_F(StoreFile, MoveAsideKeepsTheOldFileAndAFreshStoreStarts) {
    std::ofstream(path, std::ios::binary) << "garbage garbage garbage garbage garbage garbage";
    std::string err;
    // Returns the new path, or an empty string on failure. Afterwards the original path is free,
    // so Open() can create a new store there.
    const std::string moved = sk::SettingsStore::MoveAside(path, err);
    ASSERT_FALSE(moved.empty()) << err;
    EXPECT_TRUE(fs::exists(moved));
    EXPECT_NE(moved.find(".broken-"), std::string::npos);
    sk::SettingsStore s;
    EXPECT_TRUE(s.Open(path, err)) << err;
}
