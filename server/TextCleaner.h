#pragma once
// Cleans text that other players will see: control characters and broken UTF-8 removed, spaces
// trimmed, cut to a byte length on a character boundary.

#include <cstddef>
#include <string>

namespace sk::rooms {

// The cleaned form of `text`, at most `maxBytes` long.
std::string CleanText(const std::string& text, size_t maxBytes);

} // namespace sk::rooms
