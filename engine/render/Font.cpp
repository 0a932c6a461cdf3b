/*
 * Maps a font file into memory and turns code points into cached bitmaps packed in one atlas.
 * GetGlyph looks in the cache first; on a miss Rasterise places the bitmap on the current shelf, a
 * row filled left to right, and a full atlas is wiped and the glyph tried again. Each change to
 * the atlas raises the version. Load must succeed first: until then the queries return empty
 * metrics, a blank glyph or zero.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stb_truetype.h>

namespace sk {

struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : impl_(new Impl) { atlas_.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0); }
Font::~Font() {
    Unmap();
    delete impl_;
}

// stb_truetype reads glyphs straight from these bytes and copies none of them, so the mapping has
// to last as long as the font is used.
void Font::Unmap() {
    if (data_) munmap(const_cast<uint8_t*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

bool Font::Load(const std::string& path, std::string& error) {
    Unmap();
    loaded_ = false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0) close(fd);
        error = path + ": cannot open the font file";
        return false;
    }
    // mmap refuses a length of 0, so an empty file goes directly to the failure path. The mapping
    // outlives the descriptor closed below.
    void* map = st.st_size > 0 ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                               : MAP_FAILED;
    close(fd);
    if (map != MAP_FAILED) data_ = static_cast<const uint8_t*>(map), size_ = static_cast<size_t>(st.st_size);
    const int offset = data_ ? stbtt_GetFontOffsetForIndex(data_, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&impl_->info, data_, offset)) {
        error = path + ": not a TrueType font";
        Unmap();
        return false;
    }
    loaded_ = true;
    // Glyphs are keyed by size and code point only, so those of a font loaded earlier would
    // otherwise be returned for this one.
    ResetAtlas();
    return true;
}

int Font::PixelSize(float size) {
    // Written as a negation so that NaN also gives the minimum. 13.5 becomes 14, and 0.4 rounds to
    // 0 and is raised to 4.
    if (!(size > 0.0f)) return kMinPixels;
    return std::clamp(static_cast<int>(std::lround(size)), kMinPixels, kMaxPixels);
}

Font::Metrics Font::MetricsFor(int pixels) const {
    if (!loaded_) return {};
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    const float s = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixels));
    return {ascent * s, descent * s, (ascent - descent + gap) * s};
}

void Font::ResetAtlas() {
    std::fill(atlas_.begin(), atlas_.end(), 0);
    glyphs_.clear();
    shelfX_ = shelfY_ = 1;
    shelfH_ = 0;
    ++version_;
}

bool Font::Rasterise(uint32_t cp, int pixels, Glyph& g) {
    const stbtt_fontinfo& info = impl_->info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
    if (index == 0 && cp != 0xFFFD) index = stbtt_FindGlyphIndex(&info, 0xFFFD);
    const float s = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixels));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
    g = {};
    g.advance = static_cast<float>(adv) * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, index, s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return true;
    // Too big even for an empty atlas, so it keeps its advance but gets no bitmap. Returning false
    // would wipe the atlas for nothing.
    if (w + 2 > kAtlasSize || h + 2 > kAtlasSize) return true;
    // Starts a new shelf below the tallest glyph of this one. At x 1000 a glyph 30 wide needs 1031
    // > 1024; with y 1 and height 20 the next shelf starts at 22. The spare pixel keeps neighbours
    // apart when the texture is filtered.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 1;
        shelfY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > kAtlasSize) return false;   // full
    stbtt_MakeGlyphBitmap(&info, &atlas_[static_cast<size_t>(shelfY_) * kAtlasSize + static_cast<size_t>(shelfX_)], w, h,
                          kAtlasSize, s, s, index);
    g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    g.uv0 = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv};
    g.uv1 = {static_cast<float>(shelfX_ + w) * inv, static_cast<float>(shelfY_ + h) * inv};
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    ++version_;
    return true;
}

const Font::Glyph& Font::GetGlyph(uint32_t cp, int pixels) {
    static const Glyph kNone{};
    if (!loaded_) return kNone;
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    const uint64_t key = (static_cast<uint64_t>(pixels) << 32) | cp;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    if (!Rasterise(cp, pixels, g)) {
        // The atlas is full: start it again; glyphs of this frame drawn earlier re-rasterise next frame.
        ResetAtlas();
        ++resets_;
        // This cannot fail: the size check in Rasterise let through only glyphs that fit an empty
        // atlas with its border.
        Rasterise(cp, pixels, g);
    }
    g.atlasVersion = version_;
    return glyphs_.emplace(key, g).first->second;
}

float Font::Kerning(uint32_t a, uint32_t b, int pixels) const {
    if (!loaded_) return 0.0f;
    const float s = stbtt_ScaleForPixelHeight(&impl_->info, static_cast<float>(pixels));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) * s;
}

// Measuring rasterises glyphs not yet cached, so it can change the atlas version or even reset the
// atlas.
float Font::Measure(const std::vector<uint32_t>& line, int pixels) {
    float w = 0.0f;
    for (size_t i = 0; i < line.size(); ++i) {
        w += GetGlyph(line[i], pixels).advance;
        if (i + 1 < line.size()) w += Kerning(line[i], line[i + 1], pixels);
    }
    return w;
}

}  // namespace sk
