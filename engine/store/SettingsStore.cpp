/*
 * Keeps the player's values in memory and treats the SQLite file as a place to load from once and
 * commit to. Open fills values_ from what SaveFileCheck::Read returns, or makes a new file through
 * CreateFresh, and then holds a read-write connection. Setters and deletions change the map and
 * note in dirty_ and cleared_ what the next Save has to send. Save wraps Write in one transaction
 * and drops those notes only after the commit, while Fail records a refusal. Close saves before it
 * lets go of the connection.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/GameVersion.h"
#include "engine/store/SqlStatement.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace sk {

namespace {

using Stmt = SqlStatement;

// Plain words for why SQLite could not do what it was asked ("disk full", ...).
std::string Reason(sqlite3* db) {
    if (!db) return "out of memory";
    switch (sqlite3_errcode(db)) {
        case SQLITE_FULL: return "disk full";
        case SQLITE_READONLY: return "the save is read-only";
        default: break;
    }
    if (std::string why = SaveFileCheck::SystemReason(sqlite3_system_errno(db)); !why.empty()) return why;
    return sqlite3_errmsg(db);
}

// Leaves error alone on success; Open and CreateFresh rely on that, taking a why that is still
// empty as the sign that their steps worked.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = Reason(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// Column names and order must stay equal to the list in SaveFileCheck::Read, or the next Open
// would refuse the save this game has just made.
constexpr const char* kCreatePrefs =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT, "
    "sum INTEGER)";
constexpr const char* kCreateMeta = "CREATE TABLE meta (name TEXT PRIMARY KEY NOT NULL, value TEXT)";

std::string FormatFloat(float f) {
    char buf[64];
    // Nine significant digits are enough to tell any two floats apart: 0.1f prints as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::OpenInMemory() {
    Close();
    open_ = true;
    memoryOnly_ = true;
    path_ = ":memory:";
}

bool SettingsStore::Open(const std::string& path, std::string& error) {
    // Runs before the resets below, as its Save still needs the previous store's path_, values_
    // and dirty_.
    Close();
    path_ = path;
    openFault_ = SaveFault::None;
    values_.clear();
    dirty_.clear();
    cleared_ = false;
    saveFailing_ = false;
    saveProblem_.clear();
    failedSaves_ = 0;

    // Look before touching: the whole file is checked read-only, so a save that is refused was
    // never written to. A link counts as present even when what it points at is gone.
    std::error_code ec;
    // Only a definite not_found leads to a new file. A lookup that fails otherwise, for lack of
    // permission say, counts as present and goes to Read, which reports it.
    const bool present = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
    SaveContents contents;
    if (present) {
        if (!SaveFileCheck::Read(path, GameVersion(), contents, openFault_, error)) return false;
    } else {
        if (!CreateFresh(path, error)) {
            openFault_ = SaveFault::Unusable;
            return false;
        }
        // The new file already has both tables and this version's name, so the first Save has no
        // upgrade to do.
        contents.hasSumColumn = contents.hasMeta = true;
        contents.version = GameVersion();
    }

    std::string why;
    // No SQLITE_OPEN_CREATE: if the file has vanished since the check, opening fails instead of
    // leaving an empty database in its place.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        why = Reason(db_);
    } else {
        // A lock held by another connection is waited for up to two seconds. In WAL mode, FULL
        // syncs the log at each commit, so a finished Save is meant to outlast a power cut.
        sqlite3_busy_timeout(db_, 2000);
        if (Exec(db_, "PRAGMA journal_mode=WAL", why)) Exec(db_, "PRAGMA synchronous=FULL", why);
    }
    if (!why.empty()) {
        error = path + ": cannot open the save (" + why + ")";
        openFault_ = SaveFault::Unusable;
        // open_ is still false, so Close would return early and never free this handle.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    values_ = std::move(contents.values);
    unsummed_ = std::move(contents.unsummed);
    hasSumColumn_ = contents.hasSumColumn;
    hasMeta_ = contents.hasMeta;
    storedVersion_ = contents.version;
    open_ = true;
    return true;
}

// A new save is made whole under another name and then renamed into place, so a crash while it
// is made never leaves an empty file where the save belongs (an empty file there is refused).
bool SettingsStore::CreateFresh(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    const std::string temp = path + ".new";
    std::error_code ec;
    // Files left by an attempt that was cut short would make CREATE TABLE fail, so they go first.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(temp + suffix, ec);
    sqlite3* db = nullptr;
    std::string why;
    if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        why = Reason(db);
    } else if (Exec(db, "PRAGMA journal_mode=WAL", why) && Exec(db, "BEGIN", why) && Exec(db, kCreatePrefs, why) &&
               Exec(db, kCreateMeta, why)) {
        Stmt put(db, "INSERT INTO meta (name, value) VALUES ('version', ?1)");
        if (put) sqlite3_bind_text(put.s, 1, GameVersion(), -1, SQLITE_STATIC);
        if (!put || sqlite3_step(put.s) != SQLITE_DONE) why = Reason(db);
        if (why.empty()) Exec(db, "COMMIT", why);
    }
    // The inner block ends put's life before this call, since sqlite3_close refuses while a
    // statement is open. Closing the last connection folds the write-ahead log into the database,
    // so the rename below has one complete file to move.
    if (sqlite3_close(db) != SQLITE_OK && why.empty()) why = Reason(db);
    if (why.empty()) {
        fs::rename(temp, path, ec);
        if (ec) why = ec.message();
    }
    if (!why.empty()) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(temp + suffix, ec);
        error = path + ": cannot create the save (" + why + ")";
        return false;
    }
    return true;
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void SettingsStore::SetInt(const std::string& key, int v) {
    values_[key] = v;
    dirty_[key] = true;
}
void SettingsStore::SetFloat(const std::string& key, float v) {
    values_[key] = v;
    dirty_[key] = true;
}
void SettingsStore::SetString(const std::string& key, const std::string& v) {
    values_[key] = v;
    dirty_[key] = true;
}
bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_[key] = false;
}

void SettingsStore::DeleteAll() {
    values_.clear();
    // The single DELETE that cleared_ stands for covers the earlier entries; keys set afterwards
    // are marked afresh and written after it. Three pending keys, then DeleteAll and one SetInt,
    // leave pendingChanges() at 2.
    dirty_.clear();
    cleared_ = true;
}

bool SettingsStore::Save() {
    if (!open_) return false;
    if (memoryOnly_) return true;
    // A save in an older layout, or one last written by another version, is brought up to date
    // even when no value changed; as Close calls Save, opening and closing it is enough.
    const bool upgrade = !hasSumColumn_ || !hasMeta_ || !unsummed_.empty() || storedVersion_ != GameVersion();
    if (dirty_.empty() && !cleared_ && !upgrade) return true;
    std::string why;
    if (!Exec(db_, "BEGIN IMMEDIATE", why)) {
        Fail(why);
        return false;
    }
    if (!Write(why)) {
        std::string ignore;
        Exec(db_, "ROLLBACK", ignore);
        Fail(why);
        return false;
    }
    // Set only after the commit: a rollback also undoes the added column and table, and the next
    // attempt must add them again.
    hasSumColumn_ = hasMeta_ = true;
    storedVersion_ = GameVersion();
    unsummed_.clear();
    dirty_.clear();
    cleared_ = false;
    saveFailing_ = false;
    saveProblem_.clear();
    return true;
}

// The body of a save's transaction: false with `why` at the first statement the disk refuses.
bool SettingsStore::Write(std::string& why) {
    // An older save gains what this version keeps beside its rows.
    if (!hasSumColumn_ && !Exec(db_, "ALTER TABLE prefs ADD COLUMN sum INTEGER", why)) return false;
    if (!hasMeta_ && !Exec(db_, kCreateMeta, why)) return false;
    if (storedVersion_ != GameVersion()) {
        Stmt version(db_, "INSERT OR REPLACE INTO meta (name, value) VALUES ('version', ?1)");
        if (version) sqlite3_bind_text(version.s, 1, GameVersion(), -1, SQLITE_STATIC);
        if (!version || sqlite3_step(version.s) != SQLITE_DONE) return why = Reason(db_), false;
    }
    if (cleared_ && !Exec(db_, "DELETE FROM prefs", why)) return false;
    // Rows that still lack a checksum are written again with one.
    std::map<std::string, bool> rows = dirty_;
    // emplace leaves keys already in dirty_ as they are, so a deleted one is not revived. After a
    // clear the old rows are gone and need no checksum.
    if (!cleared_)
        for (const std::string& key : unsummed_)
            if (values_.count(key)) rows.emplace(key, true);
    // Prepared only now, because the statement names the sum column that the ALTER above may just
    // have added.
    Stmt put(db_, "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval, sum) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    Stmt del(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!put || !del) return why = Reason(db_), false;
    for (const auto& [key, present] : rows) {
        auto v = values_.find(key);
        if (!present || v == values_.end()) {
            sqlite3_reset(del.s);
            sqlite3_bind_text(del.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(del.s) != SQLITE_DONE) return why = Reason(db_), false;
            continue;
        }
        sqlite3_reset(put.s);
        // A reset keeps earlier bindings. Without this, a float row following an int row of 5
        // would also carry ival 5.
        sqlite3_clear_bindings(put.s);
        sqlite3_bind_text(put.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (auto* i = std::get_if<int>(&v->second)) {
            sqlite3_bind_int(put.s, 2, SaveFileCheck::kInt);
            sqlite3_bind_int64(put.s, 3, *i);
        } else if (auto* f = std::get_if<float>(&v->second)) {
            sqlite3_bind_int(put.s, 2, SaveFileCheck::kFloat);
            sqlite3_bind_double(put.s, 4, static_cast<double>(*f));
        } else {
            sqlite3_bind_int(put.s, 2, SaveFileCheck::kString);
            sqlite3_bind_text(put.s, 5, std::get<std::string>(v->second).c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_int64(put.s, 6, SaveFileCheck::RowSum(key, v->second));
        if (sqlite3_step(put.s) != SQLITE_DONE) return why = Reason(db_), false;
    }
    return Exec(db_, "COMMIT", why);
}

void SettingsStore::Fail(const std::string& why) {
    lastError_ = path_ + ": cannot save (" + why + ")";
    saveProblem_ = why;
    saveFailing_ = true;
    ++failedSaves_;
}

void SettingsStore::Close() {
    // Makes a second call, or the destructor after a refused Open, do nothing.
    if (!open_) return;
    Save();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    open_ = false;
    memoryOnly_ = false;
}

std::vector<SettingsStore::Entry> SettingsStore::Dump() const {
    std::vector<Entry> out;
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            out.push_back({k, "int", std::to_string(*i)});
        else if (auto* f = std::get_if<float>(&v))
            out.push_back({k, "float", FormatFloat(*f)});
        else
            out.push_back({k, "string", std::get<std::string>(v)});
    }
    return out;   // std::map keeps them sorted by key
}

std::string SettingsStore::MoveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An empty result with error untouched means there was nothing to move; a failed rename also
    // returns an empty string but sets error.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return "";
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".broken-" + stamp;
    // A rename would replace an existing file, so a second move within the same second gets the
    // ending -2, then -3. symlink_status makes a dangling link count as taken.
    for (int n = 2; fs::symlink_status(target, ec).type() != fs::file_type::not_found; ++n)
        target = path + ".broken-" + stamp + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = path + ": cannot move the damaged save aside (" + ec.message() + ")";
        return "";
    }
    // The write-ahead log belongs to the old file.
    for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path + suffix)) fs::rename(path + suffix, target + suffix, ec);
    return target;
}

bool ResolveDataFolder(const std::string& override, std::string& folder, std::string& error) {
    namespace fs = std::filesystem;
    if (!override.empty()) {
        folder = override;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        folder = std::string(xdg) + "/skarvel";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        folder = std::string(home) + "/.local/share/skarvel";
    } else {
        error = "cannot find a data folder: set HOME or XDG_DATA_HOME, or pass --data-dir";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that already exists sets no error; is_directory catches a path taken by something
    // else.
    if (ec || !fs::is_directory(folder)) {
        error = folder + ": cannot create the data folder (" + (ec ? ec.message() : "not a folder") + ")";
        return false;
    }
    return true;
}

}  // namespace sk
