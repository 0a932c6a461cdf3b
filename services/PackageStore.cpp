/*
 * Keeps one package's values in the settings store under keys starting with "pkg.<package>.", so
 * packages sharing a store stay apart. When the given store is null or not open, an in-memory
 * store owned by the object takes its place, and the other methods work on store_ without a null
 * check.
 */
#include "services/PackageStore.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"

namespace skarvel {

PackageStore::PackageStore(const sk::World& world, std::string package)
    : PackageStore(world.Get<sk::SettingsStore>(), std::move(package)) {}

PackageStore::PackageStore(sk::SettingsStore* store, std::string package)
    : store_(store && store->isOpen() ? store : nullptr), prefix_("pkg." + std::move(package) + ".") {
    if (!store_) {
        own_ = std::make_unique<sk::SettingsStore>();
        own_->OpenInMemory();
        store_ = own_.get();
    }
}

// Moving keeps store_ valid even for the owned store, because the unique_ptr hands over the same
// heap object.
PackageStore::PackageStore(PackageStore&&) noexcept = default;
PackageStore& PackageStore::operator=(PackageStore&&) noexcept = default;
PackageStore::~PackageStore() = default;

bool PackageStore::Has(const std::string& name) const { return store_->HasKey(Key(name)); }

// An absent key gives nullopt with damaged false; a stored text that is not wholly a 64-bit number
// gives nullopt with damaged true. For "12x" the parse stops at the x, short of the end, so it
// counts as damaged, as does a number out of range.
std::optional<int64_t> PackageStore::GetInt64(const std::string& name, bool& damaged) const {
    damaged = false;
    if (!Has(name)) return std::nullopt;
    const std::string text = store_->GetString(Key(name));
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        damaged = true;
        return std::nullopt;
    }
    return v;
}

int PackageStore::GetInt(const std::string& name) const { return store_->GetInt(Key(name)); }

void PackageStore::SetInt64(const std::string& name, int64_t v) {
    store_->SetString(Key(name), std::to_string(v));
    Flush();
}

void PackageStore::SetInt(const std::string& name, int v) {
    store_->SetInt(Key(name), v);
    Flush();
}

void PackageStore::Erase(const std::string& name) {
    if (!store_->HasKey(Key(name))) return;
    store_->DeleteKey(Key(name));
    Flush();
}

// Each change is saved at once, except in the owned store, which exists only in memory.
void PackageStore::Flush() {
    if (!own_) store_->Save();
}

}  // namespace skarvel
