#pragma once
// The key-value settings store that holds all of a player's progress: int, float and string values
// by key on SQLite. Writes are seen at once by reads and reach the disk only at Save() (one
// transaction) and at Close().

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;

namespace sk {

class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    SettingsStore();
    ~SettingsStore();   // closes (and saves) when open
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens or creates the store file. A file that cannot be opened, is not a database, or fails
    // its integrity check is reported in `error` (naming the path and the fault) and left untouched.
    bool Open(const std::string& path, std::string& error);
    // An in-memory store that never touches the disk (tests, or a session without a save).
    void OpenInMemory();
    bool isOpen() const { return open_; }
    const std::string& path() const { return path_; }

    // A missing key reads 0, 0.0 or "". A key of another type reads as missing.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int v);
    void SetFloat(const std::string& key, float v);
    void SetString(const std::string& key, const std::string& v);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Commits every change since the last Save in one transaction. False (with `lastError`) when
    // the disk refused it; the changes are kept for the next attempt.
    bool Save();
    // Saves and closes.
    void Close();
    const std::string& lastError() const { return lastError_; }

    // Every key with its type name ("int", "float", "string") and value, sorted by key.
    struct Entry {
        std::string key, type, value;
    };
    std::vector<Entry> Dump() const;
    size_t pendingChanges() const { return dirty_.size() + (cleared_ ? 1 : 0); }

    // Moves a damaged store file aside (renamed "<path>.broken-YYYYmmdd-HHMMSS") so a fresh one can
    // start; returns the new name of the old file, or "" when there was nothing to move.
    static std::string MoveAside(const std::string& path, std::string& error);

private:
    bool Load(std::string& error);

    sqlite3* db_ = nullptr;
    bool open_ = false;
    bool memoryOnly_ = false;
    std::string path_;
    std::string lastError_;
    std::map<std::string, Value> values_;
    std::map<std::string, bool> dirty_;   // key -> still present (false: deleted)
    bool cleared_ = false;
};

// The folder that holds the player's data: --data-dir, else $XDG_DATA_HOME/skarvel, else
// ~/.local/share/skarvel. Created when missing; false with `error` when it cannot be.
bool ResolveDataFolder(const std::string& override, std::string& folder, std::string& error);

}  // namespace sk
