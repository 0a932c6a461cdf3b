#pragma once
// Looks at an existing save file before anything writes to it: that it is a file we can read and
// write, a sound SQLite database, a save of this game's shape, not written by a newer version,
// and that every row holds a key, a value of its type in range, and (once the save has them) a
// checksum that matches. Nothing beside the file is created while it looks.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace sk {

using StoreValue = std::variant<int, float, std::string>;

// Why a save cannot be used. Only a Damaged file is worth moving aside: the others are intact.
enum class SaveFault {
    None,
    Damaged,    // the file itself is broken or is not a save
    Unusable,   // the file is sound but cannot be written here (permissions, read-only disk, full disk)
    Newer,      // written by a newer version of the game
};

// What a sound save holds.
struct SaveContents {
    std::map<std::string, StoreValue> values;
    std::set<std::string> unsummed;   // rows written before saves had checksums
    bool hasSumColumn = false;
    bool hasMeta = false;
    std::string version;              // the version that last wrote it ("" : before saves said)
};

class SaveFileCheck {
public:
    // The row types as stored.
    static constexpr int kInt = 0, kFloat = 1, kString = 2;

    // Reads the save at `path` (which exists). False with `fault` and `error` (naming the path and,
    // for a bad row, its key) when it cannot be used as it is.
    static bool Read(const std::string& path, const std::string& gameVersion, SaveContents& out, SaveFault& fault,
                     std::string& error);
    // The checksum kept beside each row: over its key, type and value, so a changed byte anywhere
    // in the row shows.
    static int64_t RowSum(const std::string& key, const StoreValue& value);
    // Plain words for the last system error behind a failed file operation ("disk full", ...), or
    // "" when errno says nothing useful.
    static std::string SystemReason(int err);
};

}  // namespace sk
