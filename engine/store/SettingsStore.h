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

#include "engine/store/SaveFileCheck.h"

struct sqlite3;

namespace sk {

class SettingsStore {
public:
    using Value = StoreValue;

    SettingsStore();
    ~SettingsStore();   // closes (and saves) when open
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens the store file, or creates it when there is none (only a missing file starts a new
    // save). A file that is not a sound save of this game (see SaveFileCheck), or one this game
    // cannot write, is reported in `error` (naming the path and the fault, a bad row by its key),
    // with the kind of fault in openFault(), and left byte for byte as it was.
    bool Open(const std::string& path, std::string& error);
    SaveFault openFault() const { return openFault_; }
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

    // Commits every change since the last Save in one transaction, with each row's checksum and
    // the version of the game that wrote it. False (with `lastError`) when the disk refused it; the
    // changes are kept for the next attempt.
    bool Save();
    // Saves and closes.
    void Close();
    const std::string& lastError() const { return lastError_; }
    // Whether the last Save failed (a later one that succeeds clears it), why in plain words
    // ("disk full"), and how many have failed since the store was opened: the game shows the
    // first two to the player, the headless run ends non-zero on the third.
    bool saveFailing() const { return saveFailing_; }
    const std::string& saveProblem() const { return saveProblem_; }
    int failedSaves() const { return failedSaves_; }

    // Every key with its type name ("int", "float", "string") and value, sorted by key.
    struct Entry {
        std::string key, type, value;
    };
    std::vector<Entry> Dump() const;
    size_t pendingChanges() const { return dirty_.size() + (cleared_ ? 1 : 0); }

    // Moves a damaged store file aside (renamed "<path>.broken-YYYYmmdd-HHMMSS") so a fresh one can
    // start; returns the new name of the old file, or "" when there was nothing to move. A link is
    // moved itself, even one to a file that is gone.
    static std::string MoveAside(const std::string& path, std::string& error);

private:
    bool CreateFresh(const std::string& path, std::string& error);
    bool Write(std::string& why);
    void Fail(const std::string& why);

    sqlite3* db_ = nullptr;
    bool open_ = false;
    bool memoryOnly_ = false;
    std::string path_;
    std::string lastError_;
    std::map<std::string, Value> values_;
    std::map<std::string, bool> dirty_;   // key -> still present (false: deleted)
    bool cleared_ = false;
    SaveFault openFault_ = SaveFault::None;
    // What the file lacks until its next save: checksums (the column, or some rows), the meta
    // table, this version's name.
    bool hasSumColumn_ = true;
    bool hasMeta_ = true;
    std::set<std::string> unsummed_;
    std::string storedVersion_;
    bool saveFailing_ = false;
    std::string saveProblem_;
    int failedSaves_ = 0;
};

// The folder that holds the player's data: --data-dir, else $XDG_DATA_HOME/skarvel, else
// ~/.local/share/skarvel. Created when missing; false with `error` when it cannot be.
bool ResolveDataFolder(const std::string& override, std::string& folder, std::string& error);

}  // namespace sk
