#pragma once
// How much the renderer spends on looks: Low draws no sun shadows, Medium a 512-texel shadow map
// with one filtered look-up a pixel, High a 2048-texel map with soft (four look-up) edges. The 3D
// scene is drawn at a fraction of the window (Low and Medium 60 %, High all of it; the UI always
// at full size) and the particle effects are thinned below High. A software rasteriser gets
// Medium unless told otherwise, a graphics card High: on two such cores Medium's shadows fit the
// frame only beside the smaller scene, since the upscale to the window costs the same at any
// scale and the scene's pixels cost the rest.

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
// The share of the window's width and height the 3D scene is drawn at.
float ResolutionScaleFor(RenderQuality q);
// The share of each effect's particles that is emitted.
float EffectDensityFor(RenderQuality q);

}  // namespace sk
