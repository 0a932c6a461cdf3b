/*
 * Keeps typed key and value pairs in memory and mirrors them to a SQLite table. Open checks an
 * existing file read-only, then opens it for writing and loads every row into values_. Getters and
 * setters touch only memory, while dirty_ and cleared_ note what differs from the file. Save
 * writes those differences in one transaction, and Close saves before it lets go of the database.
 * Two helpers beside this find the data folder and move a damaged file out of the way.
 */
#include "engine/store/SettingsStore.h"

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

// A statement that finalizes itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    // A failed prepare leaves s null, which the bool conversion reports and sqlite3_finalize
    // accepts.
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    explicit operator bool() const { return s != nullptr; }
};

// Writes error only on failure. The message is allocated by SQLite and must be freed with
// sqlite3_free.
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        error = msg ? msg : sqlite3_errmsg(db);
        sqlite3_free(msg);
        return false;
    }
    return true;
}

// A URI naming the file for a read that must not write anything (not even a -wal or -shm file).
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // These characters have a meaning in a URI, so they are escaped: "a?b.db" becomes
        // "file:a%3Fb.db?immutable=1".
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

// Stored in the type column of every row, so changing a number would make existing saves read back
// as the wrong type.
constexpr int kInt = 0, kFloat = 1, kString = 2;

std::string FormatFloat(float f) {
    char buf[64];
    // Nine significant digits are enough to get the same float back; 0.1f prints as 0.100000001.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { Close(); }

// No database is opened and db_ stays null. Save then succeeds without writing.
void SettingsStore::OpenInMemory() {
    Close();
    open_ = true;
    memoryOnly_ = true;
    path_ = ":memory:";
}

// Closes, and so saves, whatever was open before. When it fails the store stays closed and error
// starts with the path.
bool SettingsStore::Open(const std::string& path, std::string& error) {
    Close();
    path_ = path;
    const bool exists = std::filesystem::exists(path);

    if (exists) {
        // Look before touching: a read-only check, so a damaged file is never rewritten.
        // Without a write-ahead log the check reads the file as immutable, so it creates nothing
        // beside it; a log left by a crash holds committed pages and must be read with the file.
        const bool hasLog = std::filesystem::exists(path + "-wal");
        // The URI flag affects only names beginning with "file:", so an ordinary path passes
        // through the same call unchanged.
        const std::string target = hasLog ? path : ImmutableUri(path);
        sqlite3* ro = nullptr;
        if (sqlite3_open_v2(target.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails. The message is read from
            // it first, and it still has to be closed.
            error = path + ": cannot open the save (" + std::string(ro ? sqlite3_errmsg(ro) : "out of memory") + ")";
            sqlite3_close_v2(ro);
            return false;
        }
        std::string why;
        Stmt check(ro, "PRAGMA integrity_check");
        // A file that is not a database can fail at the prepare or at the first step, so both are
        // checked before the result text.
        if (!check) {
            why = sqlite3_errmsg(ro);
        } else if (sqlite3_step(check.s) != SQLITE_ROW) {
            why = sqlite3_errmsg(ro);
        } else {
            const char* r = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
            if (!r || std::strcmp(r, "ok") != 0) why = std::string("integrity check failed: ") + (r ? r : "?");
        }
        // A file with a prefs table is accepted, and so is one with an empty schema, since the
        // table is created below. One holding other objects but no prefs table is refused, so a
        // foreign database is not altered.
        if (why.empty()) {
            Stmt table(ro, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='prefs'");
            const bool hasTable = table && sqlite3_step(table.s) == SQLITE_ROW && sqlite3_column_int(table.s, 0) == 1;
            Stmt any(ro, "SELECT count(*) FROM sqlite_master");
            const bool empty = any && sqlite3_step(any.s) == SQLITE_ROW && sqlite3_column_int(any.s, 0) == 0;
            if (!hasTable && !empty) why = "not a Skarvel save (no prefs table)";
        }
        // The check statement is still alive here. sqlite3_close_v2 allows that and finishes
        // closing when the statement is finalized at the end of this block, before the file is
        // opened for writing.
        sqlite3_close_v2(ro);
        if (!why.empty()) {
            if (why.find("not a database") != std::string::npos) why = "the file is not a database";
            error = path + ": the save is damaged: " + why;
            return false;
        }
    }

    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = path + ": cannot open the save (" + std::string(db_ ? sqlite3_errmsg(db_) : "out of memory") + ")";
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    // Waits up to two seconds for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 2000);
    std::string why;
    // Runs left to right and stops at the first failure. The table must exist before Load selects
    // from it, and FULL makes each commit reach the disk before it returns.
    if (!Exec(db_, "PRAGMA journal_mode=WAL", why) || !Exec(db_, "PRAGMA synchronous=FULL", why) ||
        !Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "ival INTEGER, fval REAL, sval TEXT)",
              why) ||
        !Load(why)) {
        error = path + ": cannot use the save (" + why + ")";
        // open_ is still false, so Close would skip this handle; it has to be released here.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }
    open_ = true;
    return true;
}

// Replaces everything in memory with the file's rows and forgets pending changes, so nothing
// counts as dirty afterwards.
bool SettingsStore::Load(std::string& error) {
    values_.clear();
    dirty_.clear();
    cleared_ = false;
    Stmt q(db_, "SELECT key, type, ival, fval, sval FROM prefs");
    if (!q) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(q.s)) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
        switch (sqlite3_column_int(q.s, 1)) {
            case kInt: values_[key] = static_cast<int>(sqlite3_column_int64(q.s, 2)); break;
            case kFloat: values_[key] = static_cast<float>(sqlite3_column_double(q.s, 3)); break;
            // Any type number other than kInt or kFloat is read as a string, and a null text
            // becomes an empty one.
            default: {
                const unsigned char* t = sqlite3_column_text(q.s, 4);
                values_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
            }
        }
    }
    // The loop also ends on an error, and only SQLITE_DONE means that every row was read.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

// The getters do not convert between types: a key stored with SetInt gives the fallback from
// GetFloat and GetString.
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
    // In dirty_, true means write the current value and false means delete the row. Setting a key
    // again after DeleteKey turns false back into true.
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
    // A key that is not in memory needs no row deleted, so it is not marked.
    if (values_.erase(key)) dirty_[key] = false;
}

void SettingsStore::DeleteAll() {
    values_.clear();
    // Emptying the whole table covers all earlier changes. Keys set after this are marked again
    // and written after the delete.
    dirty_.clear();
    cleared_ = true;
}

// Returns true when there is nothing to write. On failure the reason is kept in lastError_.
bool SettingsStore::Save() {
    if (!open_) return false;
    if (memoryOnly_ || (dirty_.empty() && !cleared_)) return true;
    std::string why;
    // Takes the write lock at once, so a busy database shows up here and not halfway through the
    // changes.
    if (!Exec(db_, "BEGIN IMMEDIATE", why)) {
        lastError_ = path_ + ": cannot save (" + why + ")";
        return false;
    }
    bool ok = true;
    // Must come before the loop, or it would remove the rows just written.
    if (cleared_) ok = Exec(db_, "DELETE FROM prefs", why);
    {
        // Both statements live in this inner block so that they are finalized before the commit or
        // rollback.
        Stmt put(db_, "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)");
        Stmt del(db_, "DELETE FROM prefs WHERE key = ?1");
        ok = ok && put && del;
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
            const std::string& key = it->first;
            auto v = values_.find(key);
            if (!it->second || v == values_.end()) {
                // A statement that has been stepped must be reset before it accepts new bindings.
                sqlite3_reset(del.s);
                sqlite3_bind_text(del.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                ok = sqlite3_step(del.s) == SQLITE_DONE;
                continue;
            }
            sqlite3_reset(put.s);
            // A reset keeps the old bindings. Without this, a string saved after an int would
            // carry that int in its ival column.
            sqlite3_clear_bindings(put.s);
            sqlite3_bind_text(put.s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (auto* i = std::get_if<int>(&v->second)) {
                sqlite3_bind_int(put.s, 2, kInt);
                sqlite3_bind_int64(put.s, 3, *i);
            } else if (auto* f = std::get_if<float>(&v->second)) {
                sqlite3_bind_int(put.s, 2, kFloat);
                sqlite3_bind_double(put.s, 4, static_cast<double>(*f));
            } else {
                sqlite3_bind_int(put.s, 2, kString);
                sqlite3_bind_text(put.s, 5, std::get<std::string>(v->second).c_str(), -1, SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(put.s) == SQLITE_DONE;
        }
        // Read now, because the rollback below would replace SQLite's last error.
        if (!ok && why.empty()) why = sqlite3_errmsg(db_);
    }
    if (ok && !Exec(db_, "COMMIT", why)) ok = false;
    // dirty_ and cleared_ are left as they are, so the next Save tries the same changes again.
    if (!ok) {
        std::string ignore;
        Exec(db_, "ROLLBACK", ignore);
        lastError_ = path_ + ": cannot save (" + why + ")";
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    return true;
}

void SettingsStore::Close() {
    if (!open_) return;
    // Has to run while open_ is true and db_ is still valid.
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

// Returns the new path, or an empty string both when there is no file and when the move fails.
// Only the second case sets error.
std::string SettingsStore::MoveAside(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    if (!fs::exists(path)) return "";
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::string target = path + ".broken-" + stamp;
    // A name already taken within the same second gets a number, starting with "-2".
    for (int n = 2; fs::exists(target); ++n) target = path + ".broken-" + stamp + "-" + std::to_string(n);
    std::error_code ec;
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

// An explicit folder wins, then XDG_DATA_HOME, then HOME. A variable that is set but empty counts
// as missing. The chosen folder is created along with its parents.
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
    // create_directories returns false for a folder that already exists, so the error code and the
    // folder itself are checked, not the return value.
    if (ec || !fs::is_directory(folder)) {
        error = folder + ": cannot create the data folder (" + (ec ? ec.message() : "not a folder") + ")";
        return false;
    }
    return true;
}

}  // namespace sk
