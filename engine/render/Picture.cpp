/*
 * Stores an image as rows of RGBA bytes, top row first, and converts to and from float colours at
 * its edges. Pixel (x, y) starts at byte (y * width + x) * 4, which At, Set and Region all rely
 * on.
 */
#include "engine/render/Picture.h"

#include <algorithm>
#include <cmath>

namespace sk {

namespace {
// Clamps, then rounds to nearest, so 0.5 becomes 128 and out-of-range colours don't wrap.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// A negative size counts as 0 and leaves the picture without pixels.
Picture::Picture(int w, int h, const Color& fill) : width(std::max(0, w)), height(std::max(0, h)) {
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4) std::copy(px, px + 4, pixels.begin() + static_cast<long>(i));
}

Color Picture::At(int x, int y) const {
    if (empty()) return Color::Clear();
    // Reads outside the picture repeat the nearest edge pixel, whereas Set ignores writes there.
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Picture::Set(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Picture Picture::Region(int x, int y, int w, int h) const {
    const int x0 = std::clamp(x, 0, width), y0 = std::clamp(y, 0, height);
    // Overhang is cut off, not padded: x = -2 with w = 5 on a picture 10 wide covers columns 0 to
    // 2, so the result is 3 wide.
    const int x1 = std::clamp(x + w, x0, width), y1 = std::clamp(y + h, y0, height);
    Picture out(x1 - x0, y1 - y0);
    for (int row = 0; row < out.height; ++row) {
        const auto* src = &pixels[(static_cast<size_t>(y0 + row) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 4];
        std::copy(src, src + static_cast<size_t>(out.width) * 4,
                  out.pixels.begin() + static_cast<long>(static_cast<size_t>(row) * static_cast<size_t>(out.width) * 4));
    }
    return out;
}

}  // namespace sk
