#pragma once
// A TrueType font (stb_truetype) with its glyphs rasterised on demand, at each pixel size asked
// for, into one coverage atlas that the UI renderer uploads as a texture. When the atlas fills up
// it is cleared and refilled with the glyphs drawn from then on (`version` changes each time the
// atlas does, so the texture follows).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace sk {

class Font {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kAtlasSize = 1024;
    static constexpr int kMinPixels = 4;
    static constexpr int kMaxPixels = 200;

    struct Glyph {
        glm::vec2 offset{0.0f};   // top-left of the bitmap from the pen on the baseline, pixels, y down
        glm::vec2 size{0.0f};     // bitmap size, pixels (0 for blanks)
        glm::vec2 uv0{0.0f}, uv1{0.0f};
        float advance = 0.0f;
        uint32_t atlasVersion = 0;
    };
    struct Metrics {
        float ascent = 0, descent = 0, lineHeight = 0;   // pixels; descent is negative
    };

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file; false with an error naming the file.
    bool Load(const std::string& path, std::string& error);
    bool loaded() const { return loaded_; }

    // Pixel sizes are rounded and clamped to kMinPixels..kMaxPixels.
    static int PixelSize(float size);
    Metrics MetricsFor(int pixels) const;
    // The glyph of a code point (a missing one draws as the font's replacement box), rasterised now
    // if needed. The reference stays valid until the next call.
    const Glyph& GetGlyph(uint32_t codepoint, int pixels);
    float Kerning(uint32_t a, uint32_t b, int pixels) const;
    // The width of one line of code points, pixels.
    float Measure(const std::vector<uint32_t>& line, int pixels);

    // The atlas: one coverage byte a pixel, top row first.
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    uint32_t version() const { return version_; }
    // How many times a full atlas was started again (a draw list built across one must be rebuilt).
    int resets() const { return resets_; }

private:
    struct Impl;
    bool Rasterise(uint32_t codepoint, int pixels, Glyph& out);
    void ResetAtlas();

    Impl* impl_;
    bool loaded_ = false;
    // The font file, mapped read-only: only the tables and glyphs read are ever in memory, and
    // those pages are the system's file cache, shared with every other program using the font.
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    void Unmap();
    std::vector<uint8_t> atlas_;
    uint32_t version_ = 1;
    int resets_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace sk
