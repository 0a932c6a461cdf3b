#pragma once
// How a mesh looks: a colour, optionally multiplied by a picture, lit by the scene's lights or
// emissive (drawn at full colour, unlit; fog still applies). A colour with alpha below 1 draws as
// see-through. JSON: { "color": "#FF8800", "picture": "star", "emissive": false, "tiling": [1, 1] },
// or with a course surface: { "color": "#6FBF4A", "surface": "grass" },
// or just a colour ("#FF8800" or [r, g, b(, a)]).

#include <string>

#include <glm/glm.hpp>

#include "engine/data/FieldCodec.h"

namespace sk {

struct Material {
    Color color = Color::White();
    std::string picture;          // a PictureLibrary name; empty: plain colour
    // A course surface (SurfaceGenerator: "grass", "water", ...) drawn over the colour. On boxes
    // and planes it is laid by world position, so a long slab is not one stretched tile; water
    // and lava move. Takes the place of `picture`.
    std::string surface;
    bool emissive = false;
    glm::vec2 tiling{1.0f, 1.0f}; // picture repeats across the surface
    bool operator==(const Material&) const = default;

    bool transparent() const { return color.a < 0.999f; }
};

}  // namespace sk
