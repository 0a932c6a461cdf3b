#pragma once
// Where a stand-in package keeps its own data: keys "pkg.<package>.<name>" in the world's
// settings store (so the game's saved progress never collides with them), each write flushed at
// once, as a package that must survive the app being killed would. Times are kept as decimal
// milliseconds since 1970 in string values (they do not fit the store's 32-bit integers).
// Without a store in the world the data lives in memory for the session.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sk {
class SettingsStore;
class World;
}  // namespace sk

namespace skarvel {

class PackageStore {
public:
    // The store of `world` under "pkg.<package>.".
    PackageStore(const sk::World& world, std::string package);
    // Over an explicit store (null: memory only).
    PackageStore(sk::SettingsStore* store, std::string package);

    PackageStore(PackageStore&&) noexcept;
    PackageStore& operator=(PackageStore&&) noexcept;
    ~PackageStore();

    // Whether the world's settings store backs the data (false: memory for this session).
    bool persistent() const { return own_ == nullptr; }
    std::string Key(const std::string& name) const { return prefix_ + name; }

    bool Has(const std::string& name) const;
    // A stored time or count; nothing when missing. A value that is there but unreadable sets
    // `damaged` (and is left as it is).
    std::optional<int64_t> GetInt64(const std::string& name, bool& damaged) const;
    int GetInt(const std::string& name) const;
    // Writes and flushes.
    void SetInt64(const std::string& name, int64_t v);
    void SetInt(const std::string& name, int v);
    void Erase(const std::string& name);

private:
    void Flush();

    std::unique_ptr<sk::SettingsStore> own_;   // the memory stand-in when there is no store
    sk::SettingsStore* store_;
    std::string prefix_;
};

}  // namespace skarvel
