#pragma once
// Where the game's network settings come from: the settings store's "ServerAddress"
// ("HOST:PORT" or "HOST"), overridden for one run by the `--server HOST:PORT` flag. A bad stored
// address is reported and left in the store as it is; the default address is used instead.

#include <string>

#include "services/network/NetworkSettings.h"

namespace sk {
class SettingsStore;
}

namespace sk::net {

class StoredNetworkSettings {
public:
    static constexpr const char* kServerAddressKey = "ServerAddress";
    static constexpr const char* kUserIdKey = "NetworkUserId";

    // The settings to connect with. `serverFlag` is the `--server` value ("" when not given).
    // False, with every problem in `error`, when the stored address or the flag is malformed;
    // the settings returned then fall back to what was valid (flag, else store, else default).
    static bool Load(const SettingsStore& store, const std::string& serverFlag, NetworkSettings& out,
                     std::string* error = nullptr);
    // Remembers a server address for later runs (written at the store's next save). False,
    // leaving the store untouched, when `address` is malformed.
    static bool Remember(SettingsStore& store, const std::string& address, std::string* error = nullptr);
};

} // namespace sk::net
