/*
 * Splits an address at its last colon and checks both halves before writing either output, so a
 * failed parse leaves the caller's host and port as they were.
 */
#include "services/network/NetworkSettings.h"

#include <charconv>

namespace sk::net {

bool ParseServerAddress(const std::string& text, std::string& host, int& port, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "bad server address \"" + text + "\": " + why;
        return false;
    };
    const size_t colon = text.rfind(':');
    const std::string name = colon == std::string::npos ? text : text.substr(0, colon);
    if (name.empty()) return fail("no host");
    // Starts from the caller's port, which therefore survives when the text has no colon.
    int value = port;
    if (colon != std::string::npos) {
        const char* first = text.data() + colon + 1;
        const char* last = text.data() + text.size();
        auto [end, ec] = std::from_chars(first, last, value);
        // "80x" stops before the end and "host:" has no digits; both are refused.
        if (ec != std::errc{} || end != last || first == last) return fail("the port is not a number");
        if (value < 1 || value > 65535) return fail("the port is not in 1..65535");
    }
    host = name;
    port = value;
    return true;
}

} // namespace sk::net
