/*
 * Tests a save in stages: file system facts, SQLite's own integrity check, the table layout, then
 * the rows, and last whether the file may be written. Read stops at the first fault, which its
 * fail lambda turns into a fault kind and a message naming the path. Rows become StoreValue
 * entries in SaveContents, and RowSum must give the same number here as when SettingsStore wrote
 * the row. The write test comes last so that a damaged or newer save is reported as such even
 * where it could not be written.
 */
#include "engine/store/SaveFileCheck.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/GameVersion.h"
#include "engine/store/SqlStatement.h"

namespace sk {

namespace {

using Stmt = SqlStatement;

struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close_v2(db); }
};

// A URI naming the file for a read that must not write anything (not even a -wal or -shm file).
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // In a URI '%' starts an escape, '?' the parameters and '#' a fragment, so these three
        // must be escaped in a file name: a#b.db becomes file:a%23b.db?immutable=1. Each escape is
        // three characters plus the terminating null, which fills buf exactly.
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

// The text pointer is fetched before the byte count, because sqlite3_column_bytes then gives the
// length of that same UTF-8 form. Passing the length keeps embedded null bytes; SQL NULL comes
// back as an empty string.
std::string Text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(s, col))) : "";
}

// Whether the file and its folder (where the write-ahead log lives) can be written; "" when they
// can, else why not.
std::string WriteProblem(const std::string& path, const struct stat& st) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare name such as save.db has no parent part, so the current folder is tested.
    if (folder.empty()) folder = ".";
    for (const bool isFolder : {false, true}) {
        const std::string& p = isFolder ? folder : path;
        if (::access(p.c_str(), W_OK) == 0) continue;
        const int err = errno;
        if (err == EROFS) return "the save is on a read-only file system";
        if (err == EACCES || err == EPERM)
            return isFolder ? "no permission to write in the save's folder " + folder : "no permission to write the save";
        return SaveFileCheck::SystemReason(err);
    }
    // Even where the system would let us (root), a file marked read-only is the player's word.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return "the save file is marked read-only";
    return "";
}

}  // namespace

// Zero gives an empty string, which Reason in SettingsStore.cpp takes as the sign to fall back to
// SQLite's own message.
std::string SaveFileCheck::SystemReason(int err) {
    switch (err) {
        case 0: return "";
        case ENOSPC:
        case EDQUOT: return "disk full";
        case EROFS: return "the disk is read-only";
        case EACCES:
        case EPERM: return "no permission";
        case EIO: return "disk I/O error";
        default: return std::strerror(err);
    }
}

// The sums live in save files, so the byte layout is part of the format: change the order, the
// widths or the order of StoreValue's alternatives (value.index() is hashed) and Read would refuse
// existing summed saves as damaged. Int is widened to 64 bits and float to double, the widths
// SettingsStore::Write binds them with.
int64_t SaveFileCheck::RowSum(const std::string& key, const StoreValue& value) {
    // FNV-1a over the key, a separator, the type and the value's bytes.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(key.data(), key.size());
    const unsigned char type = static_cast<unsigned char>(value.index());
    mix("\0", 1);
    mix(&type, 1);
    if (auto* i = std::get_if<int>(&value)) {
        const int64_t v = *i;
        mix(&v, sizeof v);
    } else if (auto* f = std::get_if<float>(&value)) {
        const double v = static_cast<double>(*f);   // as stored
        mix(&v, sizeof v);
    } else {
        const std::string& s = std::get<std::string>(value);
        mix(s.data(), s.size());
    }
    return static_cast<int64_t>(h);
}

bool SaveFileCheck::Read(const std::string& path, const std::string& gameVersion, SaveContents& out,
                         SaveFault& fault, std::string& error) {
    out = SaveContents{};
    auto fail = [&](SaveFault f, const std::string& why) {
        fault = f;
        error = f == SaveFault::Damaged ? path + ": the save is damaged: " + why : path + ": " + why;
        return false;
    };

    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0) return fail(SaveFault::Unusable, "cannot look at the save (" + SystemReason(errno) + ")");
    struct stat st = lst;
    if (S_ISLNK(lst.st_mode) && ::stat(path.c_str(), &st) != 0) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(path, ec).string();
        return fail(SaveFault::Damaged, "it is a link to " + target + ", which does not exist");
    }
    if (!S_ISREG(st.st_mode)) return fail(SaveFault::Damaged, "it is not a file");
    // SQLite accepts a zero-byte file as a valid empty database, so the integrity check would not
    // catch it.
    if (st.st_size == 0) return fail(SaveFault::Damaged, "the file is empty");
    if (::access(path.c_str(), R_OK) != 0) return fail(SaveFault::Unusable, "no permission to read the save");

    // Without a write-ahead log the check reads the file as immutable, so it creates nothing
    // beside it; a log left by a crash holds committed pages and must be read with the file.
    const bool hasLog = std::filesystem::exists(path + "-wal");
    Db ro;
    const std::string target = hasLog ? path : ImmutableUri(path);
    // SQLite normally hands back a handle even when opening fails, so the message can be read from
    // it and ro still closes it; a null handle means it could not be allocated.
    if (sqlite3_open_v2(target.c_str(), &ro.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        return fail(SaveFault::Unusable,
                    "cannot open the save (" + std::string(ro.db ? sqlite3_errmsg(ro.db) : "out of memory") + ")");
    {
        // Opening does not yet read the file's header, so a file that is not a database shows up
        // here. A sound one yields the single row ok; otherwise only the first problem is passed
        // on.
        Stmt check(ro.db, "PRAGMA integrity_check");
        std::string why;
        if (!check || sqlite3_step(check.s) != SQLITE_ROW) {
            why = sqlite3_errmsg(ro.db);
            if (why.find("not a database") != std::string::npos) why = "the file is not a database";
        } else if (const std::string r = Text(check.s, 0); r != "ok") {
            why = "integrity check failed: " + r;
        }
        if (!why.empty()) return fail(SaveFault::Damaged, why);
    }

    auto hasTable = [&](const char* name) {
        Stmt q(ro.db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?1");
        if (!q) return false;
        sqlite3_bind_text(q.s, 1, name, -1, SQLITE_STATIC);
        return sqlite3_step(q.s) == SQLITE_ROW && sqlite3_column_int(q.s, 0) == 1;
    };
    // The version first: a newer game may have given its save another shape.
    out.hasMeta = hasTable("meta");
    // A save without this table or its version row leaves version empty and skips the comparison,
    // so it is not a fault.
    if (out.hasMeta) {
        Stmt q(ro.db, "SELECT value FROM meta WHERE name='version'");
        if (!q) return fail(SaveFault::Damaged, "its meta table has another shape");
        if (sqlite3_step(q.s) == SQLITE_ROW) out.version = Text(q.s, 0);
        if (!out.version.empty() && CompareVersions(out.version, gameVersion) > 0)
            return fail(SaveFault::Newer, "the save was written by Skarvel " + out.version +
                                              ", newer than this Skarvel " + gameVersion +
                                              "; it was left as it is");
    }
    if (!hasTable("prefs")) return fail(SaveFault::Damaged, "not a Skarvel save (no prefs table)");
    {
        std::vector<std::string> columns;
        Stmt q(ro.db, "PRAGMA table_info(prefs)");
        while (q && sqlite3_step(q.s) == SQLITE_ROW) columns.push_back(Text(q.s, 1));
        const std::vector<std::string> plain = {"key", "type", "ival", "fval", "sval"};
        std::vector<std::string> summed = plain;
        summed.push_back("sum");
        // Names and order must both match. ALTER TABLE appends its column, so an older save
        // upgraded by SettingsStore::Write ends with sum just like a new one.
        out.hasSumColumn = columns == summed;
        if (columns != plain && !out.hasSumColumn) return fail(SaveFault::Damaged, "its prefs table has another shape");
    }

    // Both queries keep the same column positions, with sum at index 6 read only when it exists.
    // The rowid is there to name a row whose key is missing.
    Stmt rows(ro.db, out.hasSumColumn ? "SELECT rowid, key, type, ival, fval, sval, sum FROM prefs"
                                      : "SELECT rowid, key, type, ival, fval, sval FROM prefs");
    if (!rows) return fail(SaveFault::Damaged, sqlite3_errmsg(ro.db));
    int rc;
    while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.s, 1) != SQLITE_TEXT)
            return fail(SaveFault::Damaged, "row " + std::to_string(sqlite3_column_int64(rows.s, 0)) + " has no key");
        const std::string key = Text(rows.s, 1);
        auto bad = [&](const std::string& why) { return fail(SaveFault::Damaged, "key '" + key + "': " + why); };
        if (sqlite3_column_type(rows.s, 2) != SQLITE_INTEGER) return bad("the row has no type");
        const int64_t type = sqlite3_column_int64(rows.s, 2);
        StoreValue value;
        if (type == kInt) {
            if (sqlite3_column_type(rows.s, 3) != SQLITE_INTEGER) return bad("the whole number is missing");
            const int64_t v = sqlite3_column_int64(rows.s, 3);
            // Checked before narrowing: 2147483648 is one above the largest int and would
            // otherwise turn into another number.
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return bad("the value " + std::to_string(v) + " is out of range");
            value = static_cast<int>(v);
        } else if (type == kFloat) {
            const int t = sqlite3_column_type(rows.s, 4);
            if (t != SQLITE_FLOAT && t != SQLITE_INTEGER) return bad("the number is missing");
            const double v = sqlite3_column_double(rows.s, 4);
            // A double of 1e39 is finite but beyond the float maximum of about 3.4e38, and
            // converting it would be undefined.
            if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
                return bad("the value " + Text(rows.s, 4) + " is out of range");
            value = static_cast<float>(v);
        } else if (type == kString) {
            if (sqlite3_column_type(rows.s, 5) != SQLITE_TEXT) return bad("the text is missing");
            value = Text(rows.s, 5);
        } else {
            return bad("unknown value type " + std::to_string(type));
        }
        // A NULL sum is accepted and the key noted; a sum that is present must be an integer equal
        // to RowSum of the decoded value.
        if (out.hasSumColumn && sqlite3_column_type(rows.s, 6) != SQLITE_NULL) {
            if (sqlite3_column_type(rows.s, 6) != SQLITE_INTEGER || sqlite3_column_int64(rows.s, 6) != RowSum(key, value))
                return bad("its checksum does not match (the row was changed outside the game)");
        } else {
            out.unsummed.insert(key);   // written before saves had checksums: it gains one at the next save
        }
        out.values[key] = std::move(value);
    }
    // The loop ends on whatever is not a row; only SQLITE_DONE proves the whole table was read, so
    // an error midway does not pass as a shorter save.
    if (rc != SQLITE_DONE) return fail(SaveFault::Damaged, sqlite3_errmsg(ro.db));

    // Sound as it is; now whether this game may write it.
    if (const std::string why = WriteProblem(path, st); !why.empty()) return fail(SaveFault::Unusable, why);
    fault = SaveFault::None;
    return true;
}

}  // namespace sk
