#pragma once
// Pictures drawn in code, so the game needs no binary art: white shapes on a transparent ground
// (tinted by whoever draws them), soft dots for particles, the blob shadow, gradients and solid
// colours. Names:
//   built-in shapes   "white" "circle" "ring" "softdot" "shadow" "roundrect" "gradient_v"
//                     "gradient_h" "star" "heart" "check" "cross" "arrow" "triangle"
//                     "triangle_down" "diamond" "play" "pause" "bolt" "coin" "key" "clock" "flag"
//                     "lock" "magnet" "cube" "gear" "person" "apple" "banana" "camera"
//                     "warning_sign" (in its own colours: red, white and black)
//   parametric        "solid:#RRGGBB[AA]", "gradient:#TOP:#BOTTOM", "hgradient:#LEFT:#RIGHT",
//                     "runner:#SHIRT:#SKIN:#LEGS" (a runner seen from the front),
//                     "surface:NAME" (a course surface, SurfaceGenerator),
//                     "view_NAME" (what a camera with that targetPicture sees; clear until drawn)
//   the game's own    anything added with Register(name, recipe)

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Picture.h"

namespace sk {

class PictureGenerator {
public:
    using Recipe = std::function<Picture()>;
    using Distance = std::function<float(glm::vec2)>;

    // Whether `name` is a picture this generator can draw.
    static bool Has(const std::string& name);
    // Draws the picture called `name`; false when the name is unknown or malformed.
    static bool Generate(const std::string& name, Picture& out);
    // "view_NAME": a camera's picture.
    static bool IsViewName(const std::string& name);
    // Adds (or replaces) a code-drawn picture under `name` (process-wide, like the component registry).
    static void Register(const std::string& name, Recipe recipe);
    // The built-in shape names, for tools and tests.
    static std::vector<std::string> BuiltInNames();

    // A white shape from a signed distance (negative inside) over p in [-1, 1]^2, y up, with
    // anti-aliased edges, on a size x size picture.
    static Picture FromDistance(int size, const Distance& distance);
};

// Signed-distance building blocks for code-drawn icons (p in [-1, 1]^2, y up).
namespace sdf {
float Circle(glm::vec2 p, glm::vec2 centre, float radius);
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float rounding = 0.0f);
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float radius);
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& points);
inline float Union(float a, float b) { return a < b ? a : b; }
inline float Subtract(float a, float b) { return a > -b ? a : -b; }
inline float Intersect(float a, float b) { return a > b ? a : b; }
}  // namespace sdf

}  // namespace sk
