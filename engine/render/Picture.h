#pragma once
// A picture in memory: RGBA, 8 bits per channel, top row first. Pictures come from PNG files, from
// code (PictureGenerator) or from the game at run time (a profile photo); the renderer turns them
// into textures when something draws them.

#include <cstdint>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace sk {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;   // width * height * 4 bytes

    Picture() = default;
    // A picture of the given size filled with one colour.
    Picture(int w, int h, const Color& fill = Color::Clear());

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), (0, 0) being the top-left corner; coordinates are clamped to the picture.
    Color At(int x, int y) const;
    // Writes one pixel (ignored outside the picture).
    void Set(int x, int y, const Color& c);
    // A copy of the rectangle at (x, y) of size w x h, clipped to the picture (the "256 x 256 region
    // from the origin" of a profile photo).
    Picture Region(int x, int y, int w, int h) const;
};

}  // namespace sk
