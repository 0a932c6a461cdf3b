/*
 * Layers the stored address, then the flag, over the settings passed in, relying on
 * ParseServerAddress to leave its outputs alone when it fails.
 */
#include "services/network/StoredNetworkSettings.h"

#include "engine/store/SettingsStore.h"

namespace sk::net {

bool StoredNetworkSettings::Load(const SettingsStore& store, const std::string& serverFlag, NetworkSettings& out,
                                 std::string* error) {
    bool ok = true;
    auto report = [&](const std::string& why) {
        ok = false;
        // Appends to whatever the caller's string already holds, joining problems with "; ".
        if (error) *error += (error->empty() ? "" : "; ") + why;
    };
    if (store.HasKey(kServerAddressKey)) {
        std::string why;
        const std::string stored = store.GetString(kServerAddressKey);
        if (!ParseServerAddress(stored, out.host, out.port, &why)) report("setting " + std::string(kServerAddressKey) + ": " + why);
    }
    // Parsed second so that the flag wins. A flag without a port keeps the stored one: "a:5000"
    // then "b" gives b:5000.
    if (!serverFlag.empty()) {
        std::string why;
        if (!ParseServerAddress(serverFlag, out.host, out.port, &why)) report("--server: " + why);
    }
    if (store.HasKey(kUserIdKey)) out.userId = store.GetString(kUserIdKey);
    return ok;
}

bool StoredNetworkSettings::Remember(SettingsStore& store, const std::string& address, std::string* error) {
    std::string host;
    int port = kDefaultRoomPort;
    if (!ParseServerAddress(address, host, port, error)) return false;
    // The port is always written out, so "HOST" is stored as "HOST:27960".
    store.SetString(kServerAddressKey, host + ":" + std::to_string(port));
    return true;
}

} // namespace sk::net
