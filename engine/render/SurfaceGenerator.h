#pragma once
// The course's surfaces drawn in code: grass, asphalt, sand, wood, stone, rock, metal, water,
// lava, snow, ice, bark, leaves and a building's facade. Each is a seamless square tile whose
// colours average about 0.8, so the material's own colour, multiplied by the tile and brought back
// up by the scene shader, still sets the floor's palette. The same name always draws the same
// pixels (fixed seeds, no clock), which is what lets SurfaceCache keep them between launches.
//
// Water's tile is not a colour: red and green hold the slope of its ripples (0.5 is flat) and blue
// their foam, which the scene shader turns into moving waves that mirror the sky.
//
// A road's tiles ("road", "crossing") are painted: dark asphalt with its white and yellow
// markings in the tile itself, laid in road space on the mesh's own faces (u along the road, v
// from kerb to kerb) under a white material, so the lines cost nothing over the asphalt.
//
// Materials name a surface as the picture "surface:NAME" (or with "surface": "NAME").

#include <string>
#include <vector>

#include "engine/render/Picture.h"

namespace sk {

// How the scene shader treats a mesh's picture (the fourth instance parameter).
enum class SurfaceMode { Plain = 0, Surface = 1, SurfaceWorld = 2, Water = 3, Lava = 4 };

class SurfaceGenerator {
public:
    static constexpr int kSize = 128;   // a software rasteriser reads small tiles faster
    // Bumped whenever a recipe changes, so caches of the old drawing are redrawn.
    static constexpr int kVersion = 3;
    static constexpr const char* kPrefix = "surface:";

    static const std::vector<std::string>& Names();
    static bool Has(const std::string& name);
    // The tile of `name` (kSize x kSize, opaque); an empty picture for an unknown name.
    static Picture Generate(const std::string& name);
    // Metres of ground one tile covers where the shader maps it by world position.
    static float TileMetres(const std::string& name);
    // The tile carries its own colours (a road's markings): drawn under a white material, on the
    // mesh's own faces even on a box or plane.
    static bool Painted(const std::string& name);
    // How the shader draws it: water and lava move, the rest are still.
    static SurfaceMode ModeOf(const std::string& name, bool worldMapped);
};

}  // namespace sk
