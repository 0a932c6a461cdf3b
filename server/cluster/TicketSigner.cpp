/*
 * Turns a ticket into text that carries its own signature, and back. Sign joins the fields with
 * bars and puts the hex MAC and a dot in front; Verify recomputes the MAC over all that follows
 * the dot and parses the fields only once it matches. Both sides must hold the same key. Expiry,
 * target process and reuse of the nonce are not judged here: Verify hands those fields back for
 * its caller to check.
 */
#include "server/cluster/TicketSigner.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

namespace sk::rooms {

namespace {

constexpr const char* kVersion = "t1";
// SHA-256 gives 32 bytes, two hex digits each, so the dot sits at index 64.
constexpr size_t kMacHex = 64;
constexpr int kFieldsBeforeRoom = 8;   // version, kind, process, expiry, nonce, max, visible, open

std::string Hex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

template <class T>
bool Number(const std::string& text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

} // namespace

std::string TicketSigner::Mac(const std::string& payload) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()), reinterpret_cast<const unsigned char*>(payload.data()),
         payload.size(), mac, &size);
    return Hex(mac, size);
}

std::string TicketSigner::Sign(const Ticket& t) const {
    std::ostringstream p;
    // A Join to process p reads "t1|1|p|expiry|nonce|0|1|1|name". The order must match the indexes
    // Verify uses.
    p << kVersion << '|' << static_cast<int>(t.kind) << '|' << t.process << '|' << t.expiresMs << '|' << t.nonce << '|'
      << static_cast<int>(t.maxPlayers) << '|' << (t.visible ? 1 : 0) << '|' << (t.open ? 1 : 0) << '|' << t.room;
    const std::string payload = p.str();
    return Mac(payload) + "." + payload;
}

std::optional<Ticket> TicketSigner::Verify(const std::string& text) const {
    if (text.size() < kMacHex + 1 || text[kMacHex] != '.') return std::nullopt;
    const std::string payload = text.substr(kMacHex + 1);
    const std::string expected = Mac(payload);
    // In constant time: how far a forged signature matches says nothing.
    if (expected.size() != kMacHex || CRYPTO_memcmp(expected.data(), text.data(), kMacHex) != 0) return std::nullopt;

    std::vector<std::string> fields;
    size_t at = 0;
    // Exactly eight bars are consumed and the remainder is the room, so a room name may contain
    // bars itself.
    for (int i = 0; i < kFieldsBeforeRoom; ++i) {
        const size_t bar = payload.find('|', at);
        if (bar == std::string::npos) return std::nullopt;
        fields.push_back(payload.substr(at, bar - at));
        at = bar + 1;
    }
    Ticket t;
    t.room = payload.substr(at);
    int kind = 0, max = 0, visible = 0, open = 0;
    // Numbers are read into an int and checked before narrowing: a maximum of 256 is refused
    // rather than wrapping to 0.
    if (fields[0] != kVersion || !Number(fields[1], kind) || kind > 2 || !Number(fields[3], t.expiresMs) ||
        !Number(fields[5], max) || max > 255 || !Number(fields[6], visible) || !Number(fields[7], open))
        return std::nullopt;
    t.kind = static_cast<Ticket::Kind>(kind);
    t.process = fields[2];
    t.nonce = fields[4];
    t.maxPlayers = static_cast<uint8_t>(max);
    t.visible = visible != 0;
    t.open = open != 0;
    return t;
}

// Twelve random bytes become 24 hex digits, which cannot contain the field separator. Empty means
// the random source failed, so callers have to test for it.
std::string TicketSigner::Nonce() {
    unsigned char bytes[12];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    return Hex(bytes, sizeof bytes);
}

std::string TicketSigner::ReadKeyFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read the cluster key file " + path;
        return {};
    }
    std::stringstream all;
    all << in.rdbuf();
    std::string key = all.str();
    const size_t first = key.find_first_not_of(" \t\r\n");
    key = first == std::string::npos ? std::string{} : key.substr(first, key.find_last_not_of(" \t\r\n") - first + 1);
    // Measured after trimming, so white space around the key does not count towards the minimum.
    if (key.size() < kMinKeyBytes) {
        if (error) *error = "the cluster key file " + path + " holds fewer than " + std::to_string(kMinKeyBytes) + " bytes";
        return {};
    }
    return key;
}

} // namespace sk::rooms
