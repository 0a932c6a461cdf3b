#pragma once
// The datagrams a game sends to find room servers on its network, and their answers. Plain UDP,
// apart from the game's own connection: a probe is a fixed magic, a number the finder chose and
// zero padding up to kProbeSize bytes; the answer carries the server's name, version, game port
// and how busy it is. An answer is never larger than the probe that asked for it, so a forged
// sender address cannot make a server send more than it was sent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sk::proto::discovery {

inline constexpr size_t kProbeSize = 128;
inline constexpr size_t kMaxName = 48;      // bytes of the server's name in an answer, at most
inline constexpr size_t kMaxVersion = 24;
inline constexpr size_t kMaxAnswerSize = 8 + 4 + 2 + 2 + 2 + 1 + kMaxName + 1 + kMaxVersion;
static_assert(kMaxAnswerSize <= kProbeSize, "an answer must fit in the probe that asked for it");

struct Answer {
    uint32_t nonce = 0;          // the probe's own number, echoed
    uint16_t gamePort = 0;       // where the room service listens
    uint16_t rooms = 0;
    uint16_t players = 0;        // connected clients
    std::string name;
    std::string version;
};

std::vector<uint8_t> EncodeProbe(uint32_t nonce);
// The probe's number when `data` is a well-formed probe: exactly kProbeSize bytes, the magic.
std::optional<uint32_t> DecodeProbe(const uint8_t* data, size_t size);

// Name and version are cut to their bounds.
std::vector<uint8_t> EncodeAnswer(const Answer& answer);
// Nothing when `data` is not a whole answer. Bytes outside printable ASCII in the texts read '?':
// they come from whoever answered and end up on screen.
std::optional<Answer> DecodeAnswer(const uint8_t* data, size_t size);

} // namespace sk::proto::discovery
