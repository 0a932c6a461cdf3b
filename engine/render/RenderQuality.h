#pragma once
// How much the renderer spends on looks: Low draws no sun shadows, Medium a 512-texel shadow map
// with one filtered look-up a pixel, High a 2048-texel map with soft (four look-up) edges. A
// software rasteriser gets Medium unless told otherwise, a graphics card High.

#include <optional>
#include <string>
#include <string_view>

namespace sk {

enum class RenderQuality { Low, Medium, High };

struct ShadowSettings {
    int texels = 0;      // 0: none
    bool soft = false;
};

// "low", "medium" or "high"; nothing for anything else.
std::optional<RenderQuality> ParseRenderQuality(std::string_view name);
const char* RenderQualityName(RenderQuality q);
// The quality a first launch picks from the GL_RENDERER string.
RenderQuality DefaultRenderQuality(std::string_view glRenderer);
ShadowSettings ShadowsFor(RenderQuality q);

}  // namespace sk
