#pragma once
// The procedural primitives a MeshRenderer can show. Sizes before the object's scale:
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   height 2 along y, diameter 1, centred
//   Cylinder  height 2 along y, diameter 1, centred
//   Cone      height 1 along y (base at y = -0.5, tip at y = +0.5), base diameter 1
//   Plane     1 x 1 on x/z, facing +y (scale it to make floors)
//   Torus     outer diameter 1 in the x/z plane, tube diameter 0.2
//   Quad      1 x 1 on x/y, facing -z (towards a camera looking down +z)

#include <string>
#include <utility>
#include <vector>

namespace sk {

enum class MeshKind { Box, Sphere, Capsule, Cylinder, Cone, Plane, Torus, Quad };

constexpr int kMeshKindCount = 8;

// Names used in data files ("Box", "Sphere", ...).
const std::vector<std::pair<std::string, MeshKind>>& MeshKindNames();

}  // namespace sk
