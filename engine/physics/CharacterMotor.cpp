/*
 * Moves a character capsule by one displacement using shape sweeps against the physics world. Move
 * first pushes the capsule out of overlaps, then splits the displacement into slides up, sideways
 * and down, in that order, and retries the sideways part from higher up when a wall blocks a
 * grounded capsule. The centre passes by reference from step to step, and the result is returned
 * to the caller. Sweeps that hit and push-outs also record the other collider in the proxy's
 * pending list, from which the event code builds the capsule's contacts.
 */
#include "engine/physics/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsProxies.h"
#include "engine/physics/PhysicsWorld.h"

namespace sk {

namespace {

// Caps both the slide loop and the push-out loop; motion still left after the last pass is
// dropped.
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;

// The lower bounds keep the shape valid at odd sizes: height 1 with radius 0.6 gives 1 - 1.2 =
// -0.2, clamped to 0, which leaves a sphere.
float CapsuleRadius(const CharacterController& cc) { return std::max(cc.WorldRadius(), 1e-3f); }
float CylinderHeight(const CharacterController& cc) {
    return std::max(cc.WorldHeight() - 2.0f * CapsuleRadius(cc), 0.0f);
}
glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

}  // namespace

// The capsule must have a proxy already, as it is dereferenced here. The slope limit becomes the
// smallest normal.y that counts as walkable: 45 degrees gives about 0.7071 - 0.0001, so a slope
// exactly at the limit passes despite rounding.
CharacterMotor::CharacterMotor(CharacterController& capsule, PhysicsWorld& world)
    : cc_(capsule),
      world_(world),
      proxy_(*capsule.proxy()),
      shape_(CapsuleRadius(capsule), CylinderHeight(capsule)),
      skin_(std::max(capsule.skinWidth, 1e-3f)),
      minWalkY_(std::cos(glm::radians(std::clamp(capsule.slopeLimit, 0.0f, 90.0f))) - 1e-4f) {}

// Keeps the first contact per collider, so later sweeps against the same one do not replace its
// point and normal.
void CharacterMotor::Touch(uint64_t id, const glm::vec3& point, const glm::vec3& normal) {
    for (auto& k : proxy_.pending)
        if (k.otherId == id) return;
    proxy_.pending.push_back({id, point, normal});
}

float CharacterMotor::Cast(const glm::vec3& c, const glm::vec3& dir, float length, glm::vec3& normal, bool& hit) {
    glm::vec3 point;
    return Cast(c, dir, length, normal, point, hit);
}

float CharacterMotor::Cast(const glm::vec3& c, const glm::vec3& dir, float length, glm::vec3& normal, glm::vec3& point,
                           bool& hit) {
    // Sweeping one skin further finds a surface just past the end of the move, which must still
    // stop the capsule early enough to keep the gap.
    const float total = length + skin_;
    RaycastHit h;
    float fraction = 1.0f;
    hit = world_.Sweep(shape_, c, c + dir * total, glm::quat(1, 0, 0, 0), QueryFilter{}, &cc_, h, fraction);
    if (!hit) return length;
    normal = h.normal;
    point = h.point;
    Touch(h.collider->physicsId(), h.point, normal);
    // Stop where the gap measured along the surface normal is the skin (never go backwards).
    const float facing = std::max(-glm::dot(dir, normal), 0.2f);
    // With length 1, skin 0.02 and a hit at fraction 0.5, a head-on sweep gives 0.51 - 0.02 =
    // 0.49. At facing 0.5 the back-off doubles to 0.04, and the 0.2 floor limits it to five skins
    // at grazing angles.
    return std::clamp(fraction * total - skin_ / facing, 0.0f, length);
}

bool CharacterMotor::Slide(glm::vec3& c, glm::vec3 motion, Phase phase, CollisionFlags& flags) {
    bool wall = false;
    for (int it = 0; it < kSlideIterations; ++it) {
        const float len = glm::length(motion);
        if (len < kTiny) break;
        const glm::vec3 dir = motion / len;
        glm::vec3 n{0.0f}, point{0.0f};
        bool hit = false;
        const float s = Cast(c, dir, len, n, point, hit);
        c += dir * s;
        if (!hit) break;
        glm::vec3 rest = dir * (len - s);
        switch (phase) {
            case Phase::Up:
                flags = flags | (n.y < 0.0f ? CollisionFlags::Above : CollisionFlags::Sides);
                rest -= n * glm::dot(rest, n);
                // Repeated projections may turn the remainder downwards, but the up phase must not
                // lower the capsule.
                if (rest.y < 0.0f) rest.y = 0.0f;
                break;
            case Phase::Side: {
                // On walkable ground the full normal is used, so the motion climbs: a remainder
                // (1, 0, 0) against normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0).
                glm::vec3 plane = n;
                if (!Walkable(n)) {
                    // A wall or a slope too steep to climb: slide along it without riding up.
                    flags = flags | CollisionFlags::Sides;
                    wall = true;
                    if (glm::length(Flat(n)) > 1e-4f) plane = glm::normalize(Flat(n));
                }
                rest -= plane * glm::dot(rest, plane);
                break;
            }
            case Phase::Down:
                // Landing on walkable ground ends the slide at once, so a standing capsule does
                // not creep down gentle slopes.
                if (Supports(c, point, n)) {
                    flags = flags | CollisionFlags::Below;
                    return wall;
                }
                flags = flags | CollisionFlags::Sides;
                rest -= n * glm::dot(rest, n);
                if (rest.y > 0.0f) rest.y = 0.0f;
                break;
        }
        motion = rest;
    }
    return wall;
}

bool CharacterMotor::Supports(const glm::vec3& c, const glm::vec3& point, const glm::vec3& normal) const {
    if (Walkable(normal)) return true;
    if (normal.y <= 0.0f) return false;
    // Resting on the rim of a surface gives a tilted contact normal; what counts is the surface
    // itself, found just beyond the rim, away from the capsule's axis.
    glm::vec3 out = Flat(point - c);
    // A contact straight below the axis gives no outward direction to probe.
    if (glm::length(out) < 1e-5f) return false;
    out = glm::normalize(out);
    // The ray starts 0.05 above the contact and is 0.1 long, so it looks 0.05 below the contact
    // height.
    const glm::vec3 from = point + out * 0.01f + glm::vec3(0.0f, 0.05f, 0.0f);
    auto below = world_.RaycastAll(from, {0.0f, -1.0f, 0.0f}, 0.1f, QueryFilter{}, &cc_);
    return !below.empty() && Walkable(below.front().normal);
}

// Resolves one overlap per pass, the deepest first, and queries again because each push changes
// the others.
void CharacterMotor::Depenetrate(glm::vec3& c, CollisionFlags& flags) {
    for (int it = 0; it < kSlideIterations; ++it) {
        auto found = world_.Penetrations(shape_, c, glm::quat(1, 0, 0, 0), &cc_);
        const PhysicsWorld::Penetration* deepest = nullptr;
        for (auto& p : found)
            if (!deepest || p.depth > deepest->depth) deepest = &p;
        if (!deepest || deepest->depth < 1e-4f) break;
        c += deepest->normal * (deepest->depth + 1e-4f);
        Touch(deepest->collider->physicsId(), deepest->point, deepest->normal);
        if (Walkable(deepest->normal))
            flags = flags | CollisionFlags::Below;
        else
            flags = flags | (deepest->normal.y < 0.0f ? CollisionFlags::Above : CollisionFlags::Sides);
    }
}

glm::vec3 CharacterMotor::Move(const glm::vec3& start, const glm::vec3& d, CollisionFlags& flags) {
    flags = CollisionFlags::None;
    glm::vec3 c = start;
    Depenetrate(c, flags);
    if (d.y > 0.0f) Slide(c, {0.0f, d.y, 0.0f}, Phase::Up, flags);

    const glm::vec3 h = Flat(d);
    if (glm::length(h) > kTiny) {
        glm::vec3 a = c;
        // Each attempt collects its own flags, so those of the rejected one never reach the
        // caller.
        CollisionFlags fa = CollisionFlags::None;
        const bool wall = Slide(a, h, Phase::Side, fa);
        bool stepped = false;
        // Blocked while walking on the ground: try the same move from up to stepOffset higher and
        // keep it when it lands on walkable ground and gets further.
        if (wall && cc_.stepOffset > 0.0f && cc_.isGrounded()) {
            glm::vec3 b = c;
            CollisionFlags fb = CollisionFlags::None;
            glm::vec3 n{0.0f}, point{0.0f};
            bool hit = false;
            // A low ceiling can make the rise smaller than stepOffset; the cast back down is
            // limited to this actual rise.
            const float up = Cast(b, {0.0f, 1.0f, 0.0f}, cc_.stepOffset, n, hit);
            b.y += up;
            Slide(b, h, Phase::Side, fb);
            const float down = Cast(b, {0.0f, -1.0f, 0.0f}, up, n, point, hit);
            const float feet = c.y - cc_.WorldHeight() * 0.5f;
            // The rounded bottom can catch an edge above the allowed step, so the contact height
            // is checked too: with feet at 0 and stepOffset 0.3, a contact at 0.29 passes and one
            // at 0.35 does not.
            if (hit && point.y <= feet + cc_.stepOffset + 1e-3f && Supports(b, point, n)) {
                b.y -= down;
                if (glm::length(Flat(b - c)) > glm::length(Flat(a - c)) + 1e-4f) {
                    c = b;
                    flags = flags | fb | CollisionFlags::Below;
                    stepped = true;
                }
            }
        }
        if (!stepped) {
            c = a;
            flags = flags | fa;
        }
    }
    if (d.y < 0.0f) Slide(c, {0.0f, d.y, 0.0f}, Phase::Down, flags);
    return c;
}

}  // namespace sk
