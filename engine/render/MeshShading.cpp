/*
 * Holds the GLSL for meshes and turns it into a set of programs, one per look, that is replaced as
 * a whole. The programs share one vertex shader, while their fragment shaders come from a single
 * text whose #if branches are settled by defines put in front of it. Prepare has to succeed before
 * Program is used, since Program dereferences a slot that is empty until then. LookOf picks the
 * program an instance needs.
 */
#include "engine/render/MeshShading.h"

namespace sk {

namespace {

const char* kMeshVs = R"(#version 330 core
// iParams: tiling x, y; emissive; surface mode (0 plain, 1 surface on the mesh's own UVs, 2 surface
// laid by world position, 3 water, 4 lava; from 2 up the tiling counts tiles per metre).
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform mat4 uWorldToMap;
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFog;   // start, end, on
out vec3 vBase;      // the colour under sky light (and all of an emissive one)
out vec3 vSunlit;    // what the sun adds where nothing shades it
out float vAlpha;
out vec2 vUv;
out vec3 vMap;
out vec3 vWorld;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 world = m * vec4(aPos, 1.0);
    mat3 m3 = mat3(m);
    // Inverse-transpose of rotation * scale without an inverse: divide by the squared scales.
    vec3 s2 = max(vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2])), vec3(1e-10));
    vec3 n = normalize(m3 * (aNormal / s2));
    float mode = iParams.w;
    float glow = mode > 3.5 ? 1.0 : iParams.z;   // lava lights itself
    vBase = iColor.rgb * mix(uAmbient * (0.8 + 0.2 * n.y), vec3(1.0), glow);
    vSunlit = iColor.rgb * uSun * max(dot(n, uToSun), 0.0) * (1.0 - glow);
    vAlpha = iColor.a;
    vec2 uv = aUv;
    if (mode > 1.5) {
        // Tops by x/z, walls by y and the horizontal axis they run along.
        vec3 an = abs(n);
        uv = an.y > 0.6 ? world.xz : (an.x > an.z ? world.zy : world.xy);
    }
    vUv = uv * iParams.xy;
    vWorld = world.xyz;
    vMap = (uWorldToMap * world).xyz;
    gl_Position = uViewProj * world;
}
)";

// LOOK: 0 plain colour, 1 picture, 2 surface tile, 3 water, 4 lava. SHADOWS: 0 none, 1 one
// filtered comparison (2 x 2 texels), 2 four of them around the point. FX: how water and lava move.
const char* kMeshFs = R"(
in vec3 vBase;
in vec3 vSunlit;
in float vAlpha;
in vec2 vUv;
in vec3 vMap;
in vec3 vWorld;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uTexel;
uniform vec3 uFogColor;
uniform vec3 uFog;   // start, end, on
uniform vec3 uEye;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform float uTime;
out vec4 oColor;
void main() {
    float lit = 1.0;
#if SHADOWS == 1
    lit = vMap.z < 1.0 ? texture(uShadowMap, vec3(vMap.xy, vMap.z - 0.0008)) : 1.0;
#elif SHADOWS == 2
    vec3 p = vec3(vMap.xy, vMap.z - 0.0008);
    float o = uTexel * 0.9;
    float soft = 0.25 * (texture(uShadowMap, p + vec3(-o, -o, 0.0)) + texture(uShadowMap, p + vec3(o, -o, 0.0)) +
                         texture(uShadowMap, p + vec3(-o, o, 0.0)) + texture(uShadowMap, p + vec3(o, o, 0.0)));
    lit = vMap.z < 1.0 ? soft : 1.0;
#endif
    vec4 c = vec4(vBase + vSunlit * lit, vAlpha);
#if LOOK == 3
#if FX > 0
    // Ripples drifting (two layers apart at High) tilt the normal; the tilted water mirrors
    // the sky (the fog's colour at the horizon, deeper overhead) more at grazing angles, and
    // the sun.
    vec4 a = texture(uTex, vUv + uTime * vec2(0.021, 0.013));
#if FX > 1
    vec4 b = texture(uTex, vUv * 1.7 + uTime * vec2(-0.017, 0.026));
#else
    vec4 b = a.gbra;
#endif
    vec2 slope = (a.rg + b.rg - 1.0) * 1.4;
    vec3 n = normalize(vec3(-slope.x, 1.0, -slope.y));
    vec3 v = normalize(uEye - vWorld);
    vec3 r = reflect(-v, n);
    float fresnel = 0.15 + 0.85 * pow(1.0 - max(dot(n, v), 0.0), 4.0);
    vec3 sky = mix(uFogColor, uFogColor * vec3(0.6, 0.76, 1.0), clamp(r.y * 1.5, 0.0, 1.0));
    float glint = pow(max(dot(r, uToSun), 0.0), 90.0) * lit;
    c.rgb = mix(c.rgb, sky, fresnel * 0.75) + uSun * glint * 1.2 + vec3(a.b * b.b * 0.35);
#else
    c.rgb *= 0.92 + 0.3 * (texture(uTex, vUv).r - 0.5);
#endif
#elif LOOK == 4
    // The crust drifts one way and a slower glow under it the other; the heat pulses.
#if FX > 0
    vec2 flow = uTime * vec2(0.008, 0.035);
#else
    vec2 flow = vec2(0.0);
#endif
    vec3 t = texture(uTex, vUv + flow).rgb;
#if FX > 1
    t = max(t, texture(uTex, vUv * 0.55 - flow * 0.6 + 0.37).rgb * 0.75);
#endif
#if FX > 0
    t *= 1.0 + 0.18 * sin(uTime * 1.7 + vWorld.x * 0.21 + vWorld.z * 0.13);
#endif
    c.rgb *= t * 1.3;
#elif LOOK == 1
    c *= texture(uTex, vUv);
#elif LOOK == 2
    c.rgb *= texture(uTex, vUv).rgb * 1.25;   // a surface's tile averages 0.8
#endif
    // Fog by each pixel's own distance: across a big mesh (the lake, the land past it) the corners'
    // fog would smear over the near parts.
    float fog = uFog.z > 0.5 ? clamp((uFog.y - length(vWorld - uEye)) / (uFog.y - uFog.x), 0.0, 1.0) : 1.0;
    oColor = vec4(mix(uFogColor, c.rgb, fog), c.a);
}
)";

}  // namespace

// Water and lava are settled before the picture is looked at, so they keep their own shader even
// when the instance has no picture.
MeshLook MeshShading::LookOf(const MeshInstance& m) {
    if (m.surface == SurfaceMode::Water) return MeshLook::Water;
    if (m.surface == SurfaceMode::Lava) return MeshLook::Lava;
    // Any other surface without a picture falls back to plain colour, since the two looks left
    // both sample uTex.
    if (!m.picture) return MeshLook::Plain;
    return m.surface == SurfaceMode::Plain ? MeshLook::Picture : MeshLook::Tile;
}

const char* MeshShading::VertexSource() { return kMeshVs; }

std::string MeshShading::FragmentSource(MeshLook look, const MeshShadingOptions& options) {
    // GLSL wants #version ahead of any other code, so kMeshFs carries none and the defines go in
    // between. The enum's value is the LOOK number the shader tests, so the two must change
    // together: Lava with shadows 2 and effects 1 gives LOOK 4, SHADOWS 2, FX 1.
    return "#version 330 core\n#define LOOK " + std::to_string(static_cast<int>(look)) + "\n#define SHADOWS " +
           std::to_string(options.shadows) + "\n#define FX " + std::to_string(options.effects) + "\n" + kMeshFs;
}

bool MeshShading::Prepare(const MeshShadingOptions& options, std::string& error) {
    // options_ starts out equal to a default MeshShadingOptions, so without built_ a first call
    // with the defaults would return true with no programs compiled.
    if (built_ && options == options_) return true;
    // Built aside first: a failure part way drops this partial set and leaves programs_, options_
    // and built_ as they were.
    std::array<std::unique_ptr<ShaderProgram>, kLooks> programs;
    for (int i = 0; i < kLooks; ++i) {
        programs[i] = std::make_unique<ShaderProgram>();
        const std::string fs = FragmentSource(static_cast<MeshLook>(i), options);
        if (!programs[i]->Build(kMeshVs, fs.c_str(), error)) return false;
    }
    // The old programs go here along with the uniform values set on them, so those have to be set
    // again on the new ones.
    programs_ = std::move(programs);
    options_ = options;
    built_ = true;
    return true;
}

}  // namespace sk
