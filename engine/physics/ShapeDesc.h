#pragma once
// A collider's shape at its world scale: what the physics world builds a Bullet shape from, and
// compares each step to notice resized colliders.

#include <cstdint>

#include <glm/glm.hpp>

namespace sk {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    glm::vec3 halfExtents{0.5f};   // box
    float radius = 0.5f;           // sphere, capsule
    float height = 2.0f;           // capsule: total height including the caps
    int axis = 1;                  // capsule: 0 = x, 1 = y, 2 = z (object space)
    glm::vec3 offset{0.0f};        // centre in object axes, already scaled

    bool operator==(const ShapeDesc&) const = default;
};

}  // namespace sk
