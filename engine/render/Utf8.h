#pragma once
// UTF-8 text as code points. Bytes that do not form a valid sequence (a cut-off name, a stray
// Latin-1 byte) each read as U+FFFD, so bad text still draws and never reads out of bounds.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sk {

constexpr uint32_t kReplacementChar = 0xFFFD;

// Decodes the whole string.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

}  // namespace sk
