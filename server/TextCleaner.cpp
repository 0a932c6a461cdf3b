/*
 * Cleans text in one pass: each step measures the sequence at the read position, drops broken
 * bytes and control characters, and copies the rest until the byte limit. Spaces are trimmed last.
 */
#include "server/TextCleaner.h"

namespace sk::rooms {

namespace {

// Length of the UTF-8 sequence starting at s[i], or 0 when it is broken.
size_t SequenceLength(const std::string& s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 0xC3 >> 5 is 0x6, so two bytes; a stray continuation byte
    // such as 0x80 gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

bool IsControl(const std::string& s, size_t i, size_t n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (n == 1) return b < 0x20 || b == 0x7F;
    // C1 controls, U+0080..U+009F, are encoded C2 80..C2 9F.
    return n == 2 && b == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;
}

} // namespace

std::string CleanText(const std::string& text, size_t maxBytes) {
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        if (n == 0) { ++i; continue; }
        if (!IsControl(text, i, n)) {
            // Stops at the first character that does not fit, so no shorter one from further on is
            // pulled forward.
            if (out.size() + n > maxBytes) break;
            out.append(text, i, n);
        }
        i += n;
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

} // namespace sk::rooms
