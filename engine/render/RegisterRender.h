#pragma once
// Makes the render components loadable from scene data:
//   Camera        fieldOfView, nearClip, farClip, backgroundColor, depth
//   Light         lightType ("Directional" | "Ambient"; "type" names the component), color, intensity
//   Fog           color, start, end
//   MeshRenderer  mesh ("Box" "Sphere" "Capsule" "Cylinder" "Cone" "Plane" "Torus" "Quad"), material
//   Billboard     picture, color, size, upright, additive
//   BlobShadow    radius, opacity, maxDistance, offset
//   ParticleSystem every public field of ParticleSystem.h (shape "Sphere" | "Cone",
//                 space "World" | "Local")
// Picture names are checked when the file loads: a name that names no picture fails the load.

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Material.h"

namespace sk {

void RegisterRenderComponents(ComponentRegistry& registry);

// Whether a picture name resolves for the world being loaded into (its PictureLibrary when it has
// one, else the asset folder's pictures and the code-drawn ones); false with the reason.
bool CheckPictureName(const std::string& name, LoadContext& ctx, std::string& err);

// JSON: "#RRGGBB" / [r, g, b(, a)] for a plain colour, or
// { "color": ..., "picture": "name", "emissive": bool, "tiling": [x, y] }, every key optional.
template <>
struct FieldCodec<Material> {
    static bool Read(const Json& j, Material& v, LoadContext& ctx, std::string& err);
};

}  // namespace sk
