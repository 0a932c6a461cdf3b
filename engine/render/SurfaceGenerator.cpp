#include "engine/render/SurfaceGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include <glm/glm.hpp>

namespace sk {

namespace {

constexpr float kTau = 6.2831853f;

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float Hash01(int x, int y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / 16777215.0f; }

int Wrap(int v, int period) { return ((v % period) + period) % period; }

// Value noise on a lattice of `period` cells across the tile (x and y apart, for streaks), so
// its edges meet: p in [0, 1)^2.
float Noise(glm::vec2 p, glm::ivec2 period, uint32_t seed) {
    const glm::vec2 q = p * glm::vec2(period);
    const int x0 = static_cast<int>(std::floor(q.x)), y0 = static_cast<int>(std::floor(q.y));
    const glm::vec2 f = q - glm::vec2(static_cast<float>(x0), static_cast<float>(y0));
    const glm::vec2 s = f * f * (3.0f - 2.0f * f);
    auto at = [&](int dx, int dy) { return Hash01(Wrap(x0 + dx, period.x), Wrap(y0 + dy, period.y), seed); };
    const float a = glm::mix(at(0, 0), at(1, 0), s.x), b = glm::mix(at(0, 1), at(1, 1), s.x);
    return glm::mix(a, b, s.y);
}

// Octaves of noise, each twice as fine and half as strong; about 0..1.
float Fbm(glm::vec2 p, glm::ivec2 period, int octaves, uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * Noise(p, period * (1 << i), seed + static_cast<uint32_t>(i) * 101u);
        total += weight;
        weight *= 0.5f;
    }
    return sum / total;
}

float Fbm(glm::vec2 p, int period, int octaves, uint32_t seed) { return Fbm(p, glm::ivec2(period), octaves, seed); }

// Cells round jittered points on a `period` grid that wraps: the distance to the nearest point,
// to the second nearest, and the nearest point's cell (for a per-cell shade).
struct Cells {
    float f1, f2;
    int cx, cy;
};

Cells Voronoi(glm::vec2 p, int period, uint32_t seed, float jitter = 0.8f) {
    const glm::vec2 q = p * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(q.x)), y0 = static_cast<int>(std::floor(q.y));
    Cells c{1e9f, 1e9f, 0, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = Wrap(x0 + dx, period), gy = Wrap(y0 + dy, period);
            const glm::vec2 centre{static_cast<float>(x0 + dx) + 0.5f + jitter * (Hash01(gx, gy, seed) - 0.5f),
                                   static_cast<float>(y0 + dy) + 0.5f + jitter * (Hash01(gx, gy, seed + 7u) - 0.5f)};
            const float d = glm::distance(q, centre);
            if (d < c.f1) {
                c.f2 = c.f1;
                c.f1 = d;
                c.cx = gx;
                c.cy = gy;
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

Color Grey(float v, glm::vec3 tint = glm::vec3(1.0f)) { return {v * tint.r, v * tint.g, v * tint.b, 1.0f}; }

using Recipe = std::function<Color(glm::vec2 p, int x, int y)>;

Color Grass(glm::vec2 p, int x, int y) {
    const float patches = Fbm(p, 4, 3, 11u);
    const float blades = Fbm(p, glm::ivec2(64, 16), 2, 12u);   // streaks, like blades bent one way
    const float speck = Hash01(x, y, 13u);
    float v = 0.62f + 0.22f * patches + 0.16f * (blades - 0.5f) + (speck > 0.97f ? 0.12f : 0.0f);
    const float dry = std::clamp((Fbm(p, 3, 2, 14u) - 0.55f) * 4.0f, 0.0f, 1.0f);
    return Grey(v, glm::mix(glm::vec3(0.95f, 1.02f, 0.85f), glm::vec3(1.08f, 1.0f, 0.72f), dry));
}

Color Asphalt(glm::vec2 p, int x, int y) {
    const float grain = Fbm(p, 32, 3, 21u);
    const float stone = Hash01(x, y, 22u);
    const float wear = Fbm(p, 4, 2, 23u);
    float v = 0.74f + 0.12f * (grain - 0.5f) + 0.08f * (wear - 0.5f);
    if (stone > 0.94f) v += 0.14f;
    if (stone < 0.04f) v -= 0.12f;
    // A thin crack now and then.
    const Cells c = Voronoi(p, 3, 24u);
    if (c.f2 - c.f1 < 0.025f && Fbm(p, 8, 2, 25u) > 0.55f) v -= 0.2f;
    return Grey(v);
}

Color Sand(glm::vec2 p, int x, int y) {
    const float warp = Fbm(p, 4, 3, 31u);
    const float ripple = std::sin((p.y * 12.0f + warp * 3.0f) * kTau);
    const float grain = Hash01(x, y, 32u);
    const float v = 0.78f + 0.06f * ripple + 0.08f * (grain - 0.5f) + 0.08f * (Fbm(p, 8, 2, 33u) - 0.5f);
    return Grey(v, {1.02f, 1.0f, 0.96f});
}

// Four planks across the tile, joints staggered from plank to plank, grain along them.
Color Wood(glm::vec2 p, int, int) {
    const float rows = 4.0f;
    const int plank = static_cast<int>(std::floor(p.y * rows));
    const float across = p.y * rows - static_cast<float>(plank);
    const float shift = Hash01(plank, 0, 41u);
    float along = p.x + shift;
    along -= std::floor(along);
    const float grain = std::sin((p.y * 90.0f + 6.0f * Fbm(glm::vec2(p.x, p.y), 4, 3, 42u + static_cast<uint32_t>(plank))) * kTau);
    float v = 0.72f + 0.12f * (Hash01(plank, 1, 43u) - 0.5f) + 0.06f * grain + 0.08f * (Fbm(p, 16, 2, 44u) - 0.5f);
    if (across < 0.04f || across > 0.96f) v = 0.38f;   // the gap between planks
    if (along < 0.01f || along > 0.99f) v = 0.42f;     // a butt joint
    return Grey(v, {1.04f, 1.0f, 0.94f});
}

// Flagstones with dark joints.
Color Stone(glm::vec2 p, int x, int y) {
    const glm::vec2 warp{Fbm(p, 8, 2, 51u) - 0.5f, Fbm(p, 8, 2, 52u) - 0.5f};
    const Cells c = Voronoi(p + warp * 0.04f, 7, 53u, 0.7f);
    float v = 0.74f + 0.1f * (Hash01(c.cx, c.cy, 54u) - 0.5f) + 0.1f * (Fbm(p, 16, 3, 55u) - 0.5f);
    v += 0.05f * (Hash01(x, y, 56u) - 0.5f);
    const float joint = std::clamp((c.f2 - c.f1 - 0.03f) / 0.05f, 0.0f, 1.0f);
    return Grey(glm::mix(0.52f, v, joint));
}

Color Rock(glm::vec2 p, int, int) {
    const float n = Fbm(p, 4, 5, 61u);
    const float ridges = 1.0f - std::abs(2.0f * Fbm(p, 6, 3, 62u) - 1.0f);
    const float strata = std::sin((p.y * 6.0f + n * 2.0f) * kTau);
    const Cells c = Voronoi(p, 4, 63u);
    float v = 0.6f + 0.25f * (n - 0.5f) + 0.12f * ridges + 0.04f * strata;
    if (c.f2 - c.f1 < 0.04f) v -= 0.12f;
    return Grey(v);
}

// Brushed plates with seams and rivets.
Color Metal(glm::vec2 p, int x, int y) {
    const float brush = Noise(p, glm::ivec2(2, 128), 71u);
    float v = 0.8f + 0.08f * (brush - 0.5f) + 0.04f * (Hash01(x, y, 72u) - 0.5f) + 0.06f * (Fbm(p, 2, 2, 73u) - 0.5f);
    const glm::vec2 cell = glm::fract(p * 2.0f);
    if (cell.x < 0.012f || cell.y < 0.012f) v = 0.45f;
    const glm::vec2 rivet = glm::fract(p * 16.0f) - 0.5f;
    const bool nearSeam = cell.x < 0.08f || cell.y < 0.08f || cell.x > 0.92f || cell.y > 0.92f;
    if (nearSeam && glm::length(rivet) < 0.18f) v = 0.95f - 0.3f * (rivet.x + rivet.y);
    return Grey(v, {0.98f, 1.0f, 1.03f});
}

// The slope of wave heights, red and green around 0.5; blue the crests' foam.
Color Water(glm::vec2 p, int, int) {
    auto height = [](glm::vec2 q) {
        return 0.6f * Fbm(q, 4, 4, 81u) + 0.4f * (0.5f + 0.5f * std::sin((q.x * 3.0f + Fbm(q, 2, 2, 82u) * 2.0f) * kTau));
    };
    const float e = 1.0f / static_cast<float>(SurfaceGenerator::kSize);
    const float h = height(p);
    const float dx = (height(p + glm::vec2(e, 0)) - height(p - glm::vec2(e, 0))) / (2.0f * e);
    const float dy = (height(p + glm::vec2(0, e)) - height(p - glm::vec2(0, e))) / (2.0f * e);
    const float k = 0.06f;
    return {std::clamp(0.5f + dx * k, 0.0f, 1.0f), std::clamp(0.5f + dy * k, 0.0f, 1.0f), std::clamp((h - 0.62f) * 3.0f, 0.0f, 1.0f), 1.0f};
}

// A dark crust broken into plates, molten rock glowing in the cracks.
Color Lava(glm::vec2 p, int, int) {
    const glm::vec2 warp{Fbm(p, 4, 3, 91u) - 0.5f, Fbm(p, 4, 3, 92u) - 0.5f};
    const Cells c = Voronoi(p + warp * 0.15f, 5, 93u);
    const float crack = std::clamp(1.0f - (c.f2 - c.f1) / 0.22f, 0.0f, 1.0f);
    const float heat = std::pow(crack, 2.2f) + 0.25f * Fbm(p, 8, 3, 94u) * crack;
    const glm::vec3 crust = glm::vec3(0.22f, 0.1f, 0.07f) * (0.7f + 0.6f * Fbm(p, 16, 3, 95u));
    const glm::vec3 molten = glm::mix(glm::vec3(0.85f, 0.2f, 0.02f), glm::vec3(1.0f, 0.85f, 0.35f), std::clamp(heat * 1.4f - 0.3f, 0.0f, 1.0f));
    const glm::vec3 col = glm::mix(crust, molten, std::clamp(heat * 1.6f, 0.0f, 1.0f));
    return {col.r, col.g, col.b, 1.0f};
}

Color Snow(glm::vec2 p, int x, int y) {
    const float drift = Fbm(p, 4, 4, 101u);
    float v = 0.78f + 0.1f * (drift - 0.5f) + 0.04f * (Fbm(p, 32, 2, 102u) - 0.5f);
    if (Hash01(x, y, 103u) > 0.992f) v = 1.0f;   // a glint
    return Grey(v, glm::mix(glm::vec3(0.92f, 0.96f, 1.04f), glm::vec3(1.0f), drift));
}

Color Ice(glm::vec2 p, int, int) {
    const Cells c = Voronoi(p, 3, 111u, 0.9f);
    const float streak = Noise(glm::vec2(p.x + p.y, p.y), glm::ivec2(32, 2), 112u);
    float v = 0.76f + 0.08f * (streak - 0.5f) + 0.08f * (Fbm(p, 8, 3, 113u) - 0.5f);
    if (c.f2 - c.f1 < 0.03f) v += 0.16f;   // white fractures
    return Grey(v, {0.95f, 0.99f, 1.04f});
}

// Fibres running up the trunk (y), with cracks between them.
Color Bark(glm::vec2 p, int, int) {
    const float fibres = Fbm(p, glm::ivec2(32, 4), 3, 121u);
    const float cracks = Noise(p, glm::ivec2(16, 2), 122u);
    float v = 0.66f + 0.22f * (fibres - 0.5f);
    if (cracks < 0.28f) v -= 0.25f * (0.28f - cracks) / 0.28f + 0.1f;
    return Grey(v, {1.05f, 1.0f, 0.92f});
}

// Overlapping leaves: cells shaded from light at the top to dark at their edges.
Color Leaves(glm::vec2 p, int x, int y) {
    const Cells c = Voronoi(p, 10, 131u, 0.9f);
    const float edge = std::clamp((c.f2 - c.f1) / 0.35f, 0.0f, 1.0f);
    float v = 0.5f + 0.35f * edge + 0.12f * (Hash01(c.cx, c.cy, 132u) - 0.5f) + 0.04f * (Hash01(x, y, 133u) - 0.5f);
    if (c.f2 - c.f1 < 0.05f) v = 0.38f;
    const float warm = Hash01(c.cx, c.cy, 134u);
    return Grey(v, glm::mix(glm::vec3(0.95f, 1.02f, 0.9f), glm::vec3(1.05f, 1.0f, 0.8f), warm));
}

// A wall with four by four windows: glass dark or lit, frames, a ledge under each row.
Color Facade(glm::vec2 p, int x, int y) {
    const int wx = static_cast<int>(p.x * 4.0f), wy = static_cast<int>(p.y * 4.0f);
    const glm::vec2 in = glm::fract(p * 4.0f);
    float wall = 0.74f + 0.08f * (Fbm(p, 8, 3, 141u) - 0.5f) + 0.03f * (Hash01(x, y, 142u) - 0.5f);
    if (in.y > 0.9f) wall *= 0.8f;   // the ledge's shadow
    const bool glass = in.x > 0.22f && in.x < 0.78f && in.y > 0.2f && in.y < 0.78f;
    const bool frame = in.x > 0.18f && in.x < 0.82f && in.y > 0.16f && in.y < 0.82f;
    if (glass) {
        const bool lit = Hash01(wx, wy, 143u) > 0.72f;
        const float sky = 0.3f + 0.25f * (1.0f - (in.y - 0.2f) / 0.58f);
        const glm::vec3 col = lit ? glm::vec3(1.0f, 0.9f, 0.6f) : glm::vec3(sky * 0.8f, sky * 0.95f, sky * 1.25f);
        return {col.r, col.g, col.b, 1.0f};
    }
    if (frame) return Grey(0.92f);
    return Grey(wall);
}

// --- painted tiles: asphalt with its markings, in road space (u along the road, v across the
// carriageway from kerb to kerb), carrying their own colours under a white material.

constexpr float kRoadWidth = 6.6f;   // metres across a carriageway, kerbstones left out

// How much of pixel `at` (in tile units along one axis) a band of `half` width round `centre`
// covers: whole inside, a one-pixel ramp at its edges, so lines stay even when mip-mapped.
float Band(float at, float centre, float half) {
    const float px = static_cast<float>(SurfaceGenerator::kSize);
    return std::clamp((half - std::abs(at - centre)) * px + 0.5f, 0.0f, 1.0f);
}

// The carriageway's dark asphalt, the tile's grain twice as fine as it lies on a longer tile.
glm::vec3 RoadAsphalt(glm::vec2 p, int x, int y) {
    const glm::vec2 q = glm::fract(p * 2.0f);
    const Color c = Asphalt(q, x % (SurfaceGenerator::kSize / 2), y % (SurfaceGenerator::kSize / 2));
    return glm::vec3(c.r, c.g, c.b) * 0.27f;   // the shader's 1.25 brings it to a road's 0.25
}

// Paint laid over the asphalt, worn in patches so it reads as paint and not as tape.
glm::vec3 Paint(glm::vec3 under, glm::vec3 paint, float cover, glm::vec2 p) {
    const float wear = std::clamp((Fbm(p, 8, 3, 151u) - 0.35f) * 0.6f, 0.0f, 0.2f);
    return glm::mix(under, paint, cover * (1.0f - wear));
}

const glm::vec3 kWhitePaint{0.78f, 0.78f, 0.76f};
const glm::vec3 kYellowPaint{0.78f, 0.62f, 0.18f};

// Edge lines 0.18 m wide, 0.25 m in from each kerb.
float EdgeLines(float v) {
    const float half = 0.09f / kRoadWidth, in = 0.34f / kRoadWidth;
    return std::max(Band(v, in, half), Band(v, 1.0f - in, half));
}

// Eight metres of road: a 3 m yellow centre dash in the middle of its 5 m gap's span.
Color Road(glm::vec2 p, int x, int y) {
    glm::vec3 c = RoadAsphalt(p, x, y);
    c = Paint(c, kWhitePaint, EdgeLines(p.y), p);
    const float dash = Band(p.x, 0.5f, 1.5f / 8.0f) * Band(p.y, 0.5f, 0.075f / kRoadWidth);
    c = Paint(c, kYellowPaint, dash, p);
    return {c.r, c.g, c.b, 1.0f};
}

// Four metres of a zebra: three white stripes across the carriageway between the edge lines.
Color Crossing(glm::vec2 p, int x, int y) {
    glm::vec3 c = RoadAsphalt(p, x, y);
    c = Paint(c, kWhitePaint, EdgeLines(p.y), p);
    const float nearest = (std::floor(p.x * 3.0f) + 0.5f) / 3.0f;
    const float stripe = Band(p.x, nearest, 0.25f / 3.0f) * Band(p.y, 0.5f, 0.36f);
    c = Paint(c, kWhitePaint, stripe, p);
    return {c.r, c.g, c.b, 1.0f};
}

struct Entry {
    Recipe recipe;
    float metres;
};

const std::map<std::string, Entry>& Recipes() {
    static const std::map<std::string, Entry> recipes = {
        {"grass", {Grass, 6.0f}},   {"asphalt", {Asphalt, 4.0f}}, {"sand", {Sand, 6.0f}},   {"wood", {Wood, 3.0f}},
        {"stone", {Stone, 5.0f}},   {"rock", {Rock, 6.0f}},       {"metal", {Metal, 3.0f}}, {"water", {Water, 14.0f}},
        {"lava", {Lava, 10.0f}},    {"snow", {Snow, 8.0f}},       {"ice", {Ice, 6.0f}},     {"bark", {Bark, 2.0f}},
        {"leaves", {Leaves, 2.0f}}, {"facade", {Facade, 12.0f}},
        // Laid on their meshes' own faces; their lengths along a road (course_dressing.py's).
        {"road", {Road, 8.0f}},     {"crossing", {Crossing, 4.0f}},
    };
    return recipes;
}

}  // namespace

const std::vector<std::string>& SurfaceGenerator::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (auto& [name, entry] : Recipes()) out.push_back(name);
        return out;
    }();
    return names;
}

bool SurfaceGenerator::Has(const std::string& name) { return Recipes().count(name) > 0; }

Picture SurfaceGenerator::Generate(const std::string& name) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return {};
    Picture pic(kSize, kSize);
    const float step = 1.0f / static_cast<float>(kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step};
            Color c = it->second.recipe(p, x, y);
            c.a = 1.0f;
            pic.Set(x, y, c);
        }
    return pic;
}

float SurfaceGenerator::TileMetres(const std::string& name) {
    auto it = Recipes().find(name);
    return it == Recipes().end() ? 1.0f : it->second.metres;
}

bool SurfaceGenerator::Painted(const std::string& name) { return name == "road" || name == "crossing"; }

SurfaceMode SurfaceGenerator::ModeOf(const std::string& name, bool worldMapped) {
    if (name == "water") return SurfaceMode::Water;
    if (name == "lava") return SurfaceMode::Lava;
    return worldMapped && !Painted(name) ? SurfaceMode::SurfaceWorld : SurfaceMode::Surface;
}

}  // namespace sk
