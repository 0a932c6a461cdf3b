#pragma once
// A picture by name, as images and game fields hold it ("coin", "icons/magnet"). The renderer
// resolves the name to a texture; the UI model only carries it. An empty name is "no picture"
// (an image then draws as a plain coloured rectangle).

#include <string>

#include "engine/data/FieldCodec.h"

namespace sk {

struct PictureRef {
    std::string name;

    bool empty() const { return name.empty(); }
    bool operator==(const PictureRef&) const = default;
    // Letters, digits, '_', '-', ' ', '.' and '/' between folder names; no "..", no leading '/'.
    static bool IsValidName(const std::string& name);
};

// JSON: "name" or null (no picture).
template <>
struct FieldCodec<PictureRef> {
    static bool Read(const Json& j, PictureRef& v, LoadContext& ctx, std::string& err);
};

}  // namespace sk
