/*
 * Encodes and decodes the two discovery datagrams: a probe carrying a nonce, and an answer that
 * has a nonce field too, along with the game port, room and player counts, name and version. Each
 * starts with its own eight-byte magic, which the decoder checks before reading on. Numbers are
 * written low byte first by the Put functions and read back the same way by Reader.
 */
#include "server/protocol/DiscoveryWire.h"

#include <algorithm>
#include <cstring>

namespace sk::proto::discovery {
namespace {

constexpr char kProbeMagic[8] = {'S', 'K', 'R', 'V', 'F', 'I', 'N', 'D'};
constexpr char kAnswerMagic[8] = {'S', 'K', 'R', 'V', 'H', 'E', 'R', 'E'};

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Longer text is cut to max. The length takes one byte, so max must not exceed 255.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t max) {
    const size_t n = std::min(text.size(), max);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

// Reads forward through an answer; every read fails once the bytes run out.
struct Reader {
    const uint8_t* at;
    size_t left;
    bool ok = true;

    uint32_t Get(int bytes) {
        // Once a read fails, ok stays false and later reads fail too, so a decoder can read all
        // its fields and check once at the end.
        if (!ok || left < static_cast<size_t>(bytes)) return ok = false, 0;
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
        at += bytes;
        left -= static_cast<size_t>(bytes);
        return v;
    }
    std::string Text(size_t max) {
        const size_t n = Get(1);
        if (!ok || n > max || n > left) return ok = false, std::string();
        std::string s(reinterpret_cast<const char*>(at), n);
        for (char& c : s)
            if (c < 0x20 || c > 0x7e) c = '?';
        at += n;
        left -= n;
        return s;
    }
};

} // namespace

std::vector<uint8_t> EncodeProbe(uint32_t nonce) {
    std::vector<uint8_t> out(kProbeMagic, kProbeMagic + sizeof kProbeMagic);
    Put32(out, nonce);
    // Zero padding brings the probe to its fixed size; DecodeProbe insists on that size but
    // ignores what the padding holds.
    out.resize(kProbeSize, 0);
    return out;
}

std::optional<uint32_t> DecodeProbe(const uint8_t* data, size_t size) {
    if (size != kProbeSize || std::memcmp(data, kProbeMagic, sizeof kProbeMagic) != 0) return std::nullopt;
    Reader r{data + sizeof kProbeMagic, size - sizeof kProbeMagic};
    return r.Get(4);
}

std::vector<uint8_t> EncodeAnswer(const Answer& a) {
    std::vector<uint8_t> out(kAnswerMagic, kAnswerMagic + sizeof kAnswerMagic);
    Put32(out, a.nonce);
    Put16(out, a.gamePort);
    Put16(out, a.rooms);
    Put16(out, a.players);
    PutText(out, a.name, kMaxName);
    PutText(out, a.version, kMaxVersion);
    return out;
}

std::optional<Answer> DecodeAnswer(const uint8_t* data, size_t size) {
    if (size < sizeof kAnswerMagic || size > kMaxAnswerSize || std::memcmp(data, kAnswerMagic, sizeof kAnswerMagic) != 0)
        return std::nullopt;
    Reader r{data + sizeof kAnswerMagic, size - sizeof kAnswerMagic};
    Answer a;
    a.nonce = r.Get(4);
    a.gamePort = static_cast<uint16_t>(r.Get(2));
    a.rooms = static_cast<uint16_t>(r.Get(2));
    a.players = static_cast<uint16_t>(r.Get(2));
    a.name = r.Text(kMaxName);
    a.version = r.Text(kMaxVersion);
    // Leftover bytes are refused as well as missing ones, so an answer must match the layout
    // exactly.
    if (!r.ok || r.left != 0) return std::nullopt;
    return a;
}

} // namespace sk::proto::discovery
