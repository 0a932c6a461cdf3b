/*
 * Draws pictures from names by evaluating shapes at each pixel centre. Generate tries surface
 * names, then camera views, then names with colours after colons, then registered recipes and last
 * the built-in table; Has answers for the same names and must be kept in step with it. Most
 * built-in icons combine the sdf functions into one distance, which FromDistance turns into white
 * with a soft alpha edge, while Paint layers several coloured distances. The registered table is
 * the only state that changes after it is built, and a mutex guards it.
 */
#include "engine/render/PictureGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

#include "engine/render/SurfaceGenerator.h"

namespace sk {

namespace sdf {

float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// The box is shrunk by `rounding` and the distance then reduced by the same amount, so the sides
// stay at `half` while the corners become arcs. With half 0.97 and rounding 0.35, the sides remain
// at 0.97 and the corner radius is 0.35.
float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float rounding) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(rounding);
    // The first term measures points outside the shrunken box, the second gives the negative depth
    // inside it; for any point at least one of them is zero.
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - rounding;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // h is the position of the nearest point along the segment, clamped to its ends, which makes
    // the caps round. a and b must differ, or this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Keeps the smallest squared distance to an edge and takes one root at the end; the sign starts
// positive (outside) and flips at each edge that a ray from p crosses. The points may run in
// either direction, but the list must not be empty and neighbouring points must differ, since each
// edge is divided by its squared length.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end is compared with >= and the other with <, so a corner level with p counts for
        // just one of two edges passing through it, and the sign does not flip twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace sdf

namespace {

using glm::vec2;
constexpr int kIconSize = 128;

// `width` is half the thickness of the band: r 0.8 with width 0.14 covers radii 0.66 to 0.94.
float Ring(vec2 p, vec2 c, float r, float width) { return std::abs(sdf::Circle(p, c, r)) - width; }

std::vector<vec2> StarPoints(int points, float outer, float inner) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.emplace_back(std::cos(a) * r, std::sin(a) * r - 0.06f);
    }
    return v;
}

Picture Icon(const PictureGenerator::Distance& d) { return PictureGenerator::FromDistance(kIconSize, d); }

Picture Radial(int size, const Color& colour, float power) {
    Picture pic(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            // Capping r at 1 makes the corners fully transparent and keeps the base of pow from
            // going negative. A larger power fades sooner: halfway out, 1.6 leaves about 0.33 of
            // the alpha and 1.2 about 0.44.
            const float r = std::min(1.0f, std::sqrt(u * u + v * v));
            pic.Set(x, y, {colour.r, colour.g, colour.b, colour.a * std::pow(1.0f - r, power)});
        }
    return pic;
}

struct PaintedPart {
    std::function<float(vec2)> d;
    Color c;
};

// Coloured shapes painted back to front with smooth edges, on a transparent ground.
Picture Paint(const std::vector<PaintedPart>& parts) {
    constexpr int size = kIconSize;
    Picture pic(size, size);
    const float px = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples the pixel centre and turns y round, because row 0 is the top of the picture
            // while shapes have y up.
            const vec2 p{(static_cast<float>(x) + 0.5f) * px - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * px};
            Color out{0, 0, 0, 0};
            for (const PaintedPart& part : parts) {
                const float a = std::clamp(0.5f - part.d(p) / px, 0.0f, 1.0f) * part.c.a;
                if (a <= 0.0f) continue;
                // Layers this part over what is already there, with colours not multiplied by
                // alpha, hence the division by the new alpha. A half-covered edge over an opaque
                // part gives keep 0.5 and na 1, an even mix. The test above ensures that na is
                // greater than 0.
                const float keep = out.a * (1.0f - a);
                const float na = a + keep;
                out = Color{(part.c.r * a + out.r * keep) / na, (part.c.g * a + out.g * keep) / na,
                            (part.c.b * a + out.b * keep) / na, na};
            }
            pic.Set(x, y, out);
        }
    return pic;
}

// A runner seen from the front, in the blocky shapes and the colours of its 3D model: legs,
// arms, torso and head.
Picture Runner(const Color& shirt, const Color& skin, const Color& legs) {
    // Order matters where parts overlap: the legs reach up to y -0.17 and the torso down to -0.37,
    // so the shirt, painted later, covers the tops of the legs.
    return Paint({
        {[](vec2 p) { return sdf::Box(p, {-0.17f, -0.55f}, {0.13f, 0.38f}, 0.03f); }, legs},
        {[](vec2 p) { return sdf::Box(p, {0.17f, -0.55f}, {0.13f, 0.38f}, 0.03f); }, legs},
        {[](vec2 p) { return sdf::Box(p, {-0.47f, 0.05f}, {0.1f, 0.36f}, 0.05f); }, skin},
        {[](vec2 p) { return sdf::Box(p, {0.47f, 0.05f}, {0.1f, 0.36f}, 0.05f); }, skin},
        {[](vec2 p) { return sdf::Box(p, {0, 0.05f}, {0.35f, 0.42f}, 0.05f); }, shirt},
        {[](vec2 p) { return sdf::Circle(p, {0, 0.7f}, 0.24f); }, skin},
    });
}

// A road warning sign in its own colours: a red rim round a white face with a black "!".
Picture WarningSign() {
    const Color red{0.86f, 0.1f, 0.09f, 1.0f}, white{0.98f, 0.98f, 0.96f, 1.0f}, ink{0.1f, 0.1f, 0.12f, 1.0f};
    // Subtracting a constant from a polygon's distance grows it and rounds its corners, so the red
    // base at y -0.72 is drawn down to -0.8. The white face must follow the red, and the ink must
    // follow both.
    return Paint({
        {[](vec2 p) { return sdf::Polygon(p, {{-0.86f, -0.72f}, {0.86f, -0.72f}, {0.0f, 0.8f}}) - 0.08f; }, red},
        {[](vec2 p) { return sdf::Polygon(p, {{-0.56f, -0.5f}, {0.56f, -0.5f}, {0.0f, 0.48f}}) - 0.03f; }, white},
        {[](vec2 p) { return sdf::Segment(p, {0.0f, -0.12f}, {0.0f, 0.2f}, 0.075f); }, ink},
        {[](vec2 p) { return sdf::Circle(p, {0.0f, -0.33f}, 0.08f); }, ink},
    });
}

Picture Gradient(const Color& a, const Color& b, bool vertical) {
    const int n = 64;
    Picture pic(vertical ? 4 : n, vertical ? n : 4);
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 makes the first line exactly `a` and the last exactly `b`. The picture
        // is only 4 pixels across, since the colour does not change in that direction.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        const Color c{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
        for (int j = 0; j < 4; ++j) vertical ? pic.Set(j, i, c) : pic.Set(i, j, c);
    }
    return pic;
}

// Wraps the text as a JSON value so that the field codec does the parsing; its error text is
// dropped and the caller learns only whether it worked.
bool ParseColour(const std::string& text, Color& out) {
    LoadContext ctx;
    std::string err;
    return FieldCodec<Color>::Read(Json(text), out, ctx, err);
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one step past the end so that the last part is added too. A name without a separator
    // comes back as a single part, and "solid:" gives "solid" and an empty part.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// The table is built on the first call and never changed afterwards, so reading it needs no lock.
// It stores recipes, not pictures: each Generate draws afresh.
const std::map<std::string, PictureGenerator::Recipe>& BuiltIns() {
    static const std::map<std::string, PictureGenerator::Recipe> table = {
        {"white", [] { return Picture(4, 4, Color::White()); }},
        {"circle", [] { return Icon([](vec2 p) { return sdf::Circle(p, {0, 0}, 0.96f); }); }},
        {"ring", [] { return Icon([](vec2 p) { return Ring(p, {0, 0}, 0.8f, 0.14f); }); }},
        {"softdot", [] { return Radial(64, Color::White(), 1.6f); }},
        {"shadow", [] { return Radial(64, {0, 0, 0, 1}, 1.2f); }},
        {"roundrect", [] { return Icon([](vec2 p) { return sdf::Box(p, {0, 0}, {0.97f, 0.97f}, 0.35f); }); }},
        {"gradient_v", [] { return Gradient(Color::White(), Color::Clear(), true); }},
        {"gradient_h", [] { return Gradient(Color::White(), Color::Clear(), false); }},
        {"star", [] {
             // The points are worked out once per picture and captured by value, instead of being
             // rebuilt for every pixel.
             const auto pts = StarPoints(5, 0.98f, 0.42f);
             return Icon([pts](vec2 p) { return sdf::Polygon(p, pts); });
         }},
        {"heart", [] {
             return Icon([](vec2 p) {
                 const float lobes = sdf::Union(sdf::Circle(p, {-0.42f, 0.32f}, 0.5f), sdf::Circle(p, {0.42f, 0.32f}, 0.5f));
                 // The triangle fills the space below the two lobes and brings them to a point at
                 // y -0.92.
                 return sdf::Union(lobes, sdf::Polygon(p, {{-0.89f, 0.16f}, {0.0f, -0.92f}, {0.89f, 0.16f}}));
             });
         }},
        {"check", [] {
             return Icon([](vec2 p) {
                 return sdf::Union(sdf::Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.48f}, 0.15f),
                                   sdf::Segment(p, {-0.18f, -0.48f}, {0.68f, 0.55f}, 0.15f));
             });
         }},
        {"cross", [] {
             return Icon([](vec2 p) {
                 return sdf::Union(sdf::Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.15f),
                                   sdf::Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.15f));
             });
         }},
        {"arrow", [] {
             return Icon([](vec2 p) {
                 return sdf::Polygon(p, {{-0.9f, 0.22f}, {0.1f, 0.22f}, {0.1f, 0.6f}, {0.9f, 0.0f}, {0.1f, -0.6f},
                                         {0.1f, -0.22f}, {-0.9f, -0.22f}});
             });
         }},
        {"warning_sign", WarningSign},
        {"triangle", [] { return Icon([](vec2 p) { return sdf::Polygon(p, {{-0.9f, -0.75f}, {0.9f, -0.75f}, {0.0f, 0.85f}}); }); }},
        {"triangle_down", [] { return Icon([](vec2 p) { return sdf::Polygon(p, {{-0.9f, 0.75f}, {0.0f, -0.85f}, {0.9f, 0.75f}}); }); }},
        {"diamond", [] { return Icon([](vec2 p) { return sdf::Polygon(p, {{0, 0.95f}, {0.7f, 0}, {0, -0.95f}, {-0.7f, 0}}); }); }},
        {"play", [] { return Icon([](vec2 p) { return sdf::Polygon(p, {{-0.6f, 0.8f}, {-0.6f, -0.8f}, {0.8f, 0.0f}}); }); }},
        {"pause", [] {
             return Icon([](vec2 p) {
                 return sdf::Union(sdf::Box(p, {-0.38f, 0}, {0.2f, 0.75f}, 0.05f), sdf::Box(p, {0.38f, 0}, {0.2f, 0.75f}, 0.05f));
             });
         }},
        {"bolt", [] {
             return Icon([](vec2 p) {
                 return sdf::Polygon(p, {{0.15f, 0.95f}, {-0.55f, -0.1f}, {-0.05f, -0.1f}, {-0.2f, -0.95f},
                                         {0.55f, 0.15f}, {0.05f, 0.15f}});
             });
         }},
        {"coin", [] {
             // Subtract cuts the second shape out of the first, so the band between radii 0.65 and
             // 0.75 becomes a transparent groove.
             return Icon([](vec2 p) { return sdf::Subtract(sdf::Circle(p, {0, 0}, 0.95f), Ring(p, {0, 0}, 0.7f, 0.05f)); });
         }},
        {"key", [] {
             return Icon([](vec2 p) {
                 float d = Ring(p, {-0.45f, 0.0f}, 0.3f, 0.12f);
                 d = sdf::Union(d, sdf::Box(p, {0.25f, 0.0f}, {0.55f, 0.1f}));
                 // The teeth start at y 0, within the shaft, so the union shows no seam; this one
                 // reaches down to -0.4 and the next to -0.34.
                 d = sdf::Union(d, sdf::Box(p, {0.55f, -0.2f}, {0.08f, 0.2f}));
                 return sdf::Union(d, sdf::Box(p, {0.75f, -0.17f}, {0.08f, 0.17f}));
             });
         }},
        {"clock", [] {
             return Icon([](vec2 p) {
                 float d = Ring(p, {0, 0}, 0.82f, 0.1f);
                 d = sdf::Union(d, sdf::Segment(p, {0, 0}, {0, 0.55f}, 0.07f));
                 return sdf::Union(d, sdf::Segment(p, {0, 0}, {0.38f, 0}, 0.07f));
             });
         }},
        {"flag", [] {
             return Icon([](vec2 p) {
                 return sdf::Union(sdf::Box(p, {-0.6f, 0}, {0.07f, 0.92f}),
                                   sdf::Polygon(p, {{-0.55f, 0.9f}, {0.8f, 0.55f}, {-0.55f, 0.15f}}));
             });
         }},
        {"lock", [] {
             return Icon([](vec2 p) {
                 const float shackle = sdf::Subtract(Ring(p, {0, 0.25f}, 0.38f, 0.1f), sdf::Box(p, {0, -0.2f}, {1.0f, 0.45f}));
                 return sdf::Union(shackle, sdf::Box(p, {0, -0.35f}, {0.62f, 0.5f}, 0.1f));
             });
         }},
        {"magnet", [] {
             return Icon([](vec2 p) {
                 // The box removes the ring above y -0.05, leaving a lower half whose ends span x
                 // 0.33 to 0.77 on each side. The legs have the same span and start at that
                 // height, so changing one means changing the other.
                 const float bend = sdf::Subtract(Ring(p, {0, -0.05f}, 0.55f, 0.22f), sdf::Box(p, {0, 0.55f}, {1.0f, 0.6f}));
                 const float legs = sdf::Union(sdf::Box(p, {-0.55f, 0.45f}, {0.22f, 0.5f}), sdf::Box(p, {0.55f, 0.45f}, {0.22f, 0.5f}));
                 return sdf::Union(bend, legs);
             });
         }},
        {"cube", [] {
             return Icon([](vec2 p) {
                 std::vector<vec2> hex;
                 for (int i = 0; i < 6; ++i) {
                     const float a = glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 3.0f;
                     hex.emplace_back(std::cos(a) * 0.95f, std::sin(a) * 0.95f);
                 }
                 float edges = sdf::Segment(p, {0, 0}, {0, -0.95f}, 0.05f);
                 // hex[1] and hex[5] are the upper left and upper right corners, at 150 and 30
                 // degrees. With the line straight down, these cuts split the hexagon into the
                 // three visible faces.
                 edges = sdf::Union(edges, sdf::Segment(p, {0, 0}, hex[1], 0.05f));
                 edges = sdf::Union(edges, sdf::Segment(p, {0, 0}, hex[5], 0.05f));
                 return sdf::Subtract(sdf::Polygon(p, hex), edges);
             });
         }},
        {"gear", [] {
             return Icon([](vec2 p) {
                 float d = sdf::Circle(p, {0, 0}, 0.62f);
                 for (int i = 0; i < 8; ++i) {
                     const float a = glm::pi<float>() * static_cast<float>(i) / 4.0f;
                     // Turns the sample point back by the tooth's angle, so one box on the x axis
                     // serves all eight teeth. The box begins at x 0.52, inside the body's radius
                     // of 0.62, which joins them.
                     const vec2 q{std::cos(a) * p.x + std::sin(a) * p.y, -std::sin(a) * p.x + std::cos(a) * p.y};
                     d = sdf::Union(d, sdf::Box(q, {0.72f, 0}, {0.2f, 0.13f}, 0.03f));
                 }
                 return sdf::Subtract(d, sdf::Circle(p, {0, 0}, 0.25f));
             });
         }},
        {"person", [] {
             return Icon([](vec2 p) {
                 const float body = sdf::Intersect(sdf::Circle(p, {0, -0.95f}, 0.8f), sdf::Box(p, {0, -0.6f}, {1.0f, 0.55f}));
                 return sdf::Union(sdf::Circle(p, {0, 0.35f}, 0.4f), body);
             });
         }},
        {"apple", [] {
             return Icon([](vec2 p) {
                 float d = sdf::Union(sdf::Circle(p, {-0.3f, -0.1f}, 0.6f), sdf::Circle(p, {0.3f, -0.1f}, 0.6f));
                 d = sdf::Subtract(d, sdf::Circle(p, {0, 0.62f}, 0.18f));
                 return sdf::Union(d, sdf::Segment(p, {0.05f, 0.55f}, {0.35f, 0.9f}, 0.08f));
             });
         }},
        {"banana", [] {
             // The second circle is moved up and slightly right, so subtracting it leaves a
             // crescent that opens upwards.
             return Icon([](vec2 p) { return sdf::Subtract(sdf::Circle(p, {0, 0.1f}, 0.85f), sdf::Circle(p, {0.1f, 0.45f}, 0.82f)); });
         }},
        {"camera", [] {
             return Icon([](vec2 p) {
                 float d = sdf::Box(p, {0, -0.1f}, {0.9f, 0.6f}, 0.12f);
                 d = sdf::Union(d, sdf::Box(p, {-0.3f, 0.55f}, {0.3f, 0.15f}, 0.05f));
                 return sdf::Subtract(d, Ring(p, {0, -0.1f}, 0.3f, 0.08f));
             });
         }},
    };
    return table;
}

// The mutex and the table are function-local statics, built on first use, so Register also works
// while other globals are still being initialised. Hold this mutex for as long as the reference
// from Registered() is in use.
std::mutex& RegisteredMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, PictureGenerator::Recipe>& Registered() {
    static std::map<std::string, PictureGenerator::Recipe> table;
    return table;
}

}  // namespace

Picture PictureGenerator::FromDistance(int size, const Distance& distance) {
    Picture pic(size, size);
    const float px = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * px - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * px};
            // Alpha is 0.5 on the outline and reaches 1 half a pixel inside and 0 half a pixel
            // outside. At size 128 a pixel is 0.015625 wide, so the edge fades over distances from
            // -0.0078 to 0.0078; a distance function that is scaled would widen or narrow this
            // edge.
            const float alpha = std::clamp(0.5f - distance(p) / px, 0.0f, 1.0f);
            pic.Set(x, y, {1, 1, 1, alpha});
        }
    return pic;
}

// The length test rejects a bare "view_" with no camera name after it.
bool PictureGenerator::IsViewName(const std::string& name) { return name.size() > 5 && name.starts_with("view_"); }

bool PictureGenerator::Has(const std::string& name) {
    const std::string surface = SurfaceGenerator::kPrefix;
    if (name.rfind(surface, 0) == 0) return SurfaceGenerator::Has(name.substr(surface.size()));
    Picture ignored;
    // A name with a colon is valid only if its colours parse and their number fits, so it is drawn
    // in full and the result thrown away.
    if (name.find(':') != std::string::npos) return Generate(name, ignored);
    if (BuiltIns().count(name) || IsViewName(name)) return true;
    std::lock_guard lock(RegisteredMutex());
    return Registered().count(name) > 0;
}

// `out` is written only on success; each path that returns false leaves it as it was. Surface
// names, view names and names with a colon are settled before the registered table is consulted,
// so a recipe registered under such a name is not reached.
bool PictureGenerator::Generate(const std::string& name, Picture& out) {
    const std::string surface = SurfaceGenerator::kPrefix;
    if (name.rfind(surface, 0) == 0) {
        if (!SurfaceGenerator::Has(name.substr(surface.size()))) return false;
        out = SurfaceGenerator::Generate(name.substr(surface.size()));
        return true;
    }
    // A camera's picture: a clear stand-in until (and wherever) no renderer draws it.
    if (IsViewName(name)) return out = Picture(4, 4, Color{0, 0, 0, 0}), true;
    const auto parts = Split(name, ':');
    if (parts.size() > 1) {
        std::vector<Color> colours;
        for (size_t i = 1; i < parts.size(); ++i) {
            Color c;
            if (!ParseColour(parts[i], c)) return false;
            colours.push_back(c);
        }
        // The number of colours must match the kind exactly: "solid" with two colours falls
        // through to false.
        if (parts[0] == "solid" && colours.size() == 1) return out = Picture(4, 4, colours[0]), true;
        if (parts[0] == "gradient" && colours.size() == 2) return out = Gradient(colours[0], colours[1], true), true;
        if (parts[0] == "hgradient" && colours.size() == 2) return out = Gradient(colours[0], colours[1], false), true;
        if (parts[0] == "runner" && colours.size() == 3) return out = Runner(colours[0], colours[1], colours[2]), true;
        return false;
    }
    Recipe recipe;
    {
        // The recipe is copied under the lock and run after it is released. The mutex is not
        // recursive, so a recipe that itself calls Generate or Register would otherwise deadlock,
        // and a slow drawing would hold up other threads.
        std::lock_guard lock(RegisteredMutex());
        auto it = Registered().find(name);
        if (it != Registered().end()) recipe = it->second;
    }
    // Built-ins come second, so a registered recipe replaces a built-in of the same name.
    if (!recipe) {
        auto it = BuiltIns().find(name);
        if (it == BuiltIns().end()) return false;
        recipe = it->second;
    }
    out = recipe();
    return true;
}

// Stores the recipe without drawing anything; pictures already generated under this name stay as
// they are.
void PictureGenerator::Register(const std::string& name, Recipe recipe) {
    std::lock_guard lock(RegisteredMutex());
    Registered()[name] = std::move(recipe);
}

std::vector<std::string> PictureGenerator::BuiltInNames() {
    std::vector<std::string> names;
    // The names come out in sorted order, as the table is a std::map; registered and parametric
    // names are not included.
    for (auto& [n, r] : BuiltIns()) names.push_back(n);
    return names;
}

}  // namespace sk
