#pragma once
// The autopilot's hands in a running single-player level: each frame it looks at the level's
// challenge and what is left of it, picks the next thing to reach (a star, a fruit, a basket to
// break, the flag), and steers the character there through a scripted input: the run axes, the
// jump key and the slide key. A target in plain reach (solid ground all the way) is run to
// directly; anything else is reached over the floor's waypoint graph: the "Waypoints" object's
// child points, each with children named "<kind>><point>" for its outgoing edges (walk, jump,
// double-jump, slide; each also walked back, at a little more cost). Water and holes are never
// run into on a walk; a wall ahead or a stall gets a jump, then a step aside. The moving dangers
// (AutopilotHazards) may make it stand still a moment, raise the shield or throw a stone, and a
// swinging log is passed beyond its sweep or timed.

#include <cstdint>
#include <cstring>
#include <random>
#include <unordered_map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "autopilot/AutopilotHazards.h"

namespace sk {
class GameObject;
class ScriptedInput;
class World;
}  // namespace sk

namespace skarvel {

class GestionneurOnePlayer;
struct ParametreLevels;

class AutopilotSteering {
public:
    explicit AutopilotSteering(uint64_t seed) : rng_(seed) {}

    // What the steering reads of the level being run, alone or in a race.
    struct Run {
        sk::GameObject* hero = nullptr;          // the player's own character
        bool running = false;                    // play is on and the character is still in it
        const ParametreLevels* level = nullptr;
        int stars = 0, pommes = 0, bananes = 0;  // picked up so far
        bool throwStones = true;                 // at what comes in range (a race has no use for it)
    };

    // One frame of play: sets the run axes and taps jump on `input`. Lets go of everything when
    // the level is not running (opening idle, fall recovery, paused, over).
    void Drive(sk::World& world, GestionneurOnePlayer& level, sk::ScriptedInput& input);
    void Drive(sk::World& world, const Run& run, sk::ScriptedInput& input);
    // Forgets the previous level's progress checks (a new level started).
    void Reset();
    // What the bot is heading for now, for the window's viewer and for tests ("" when idle).
    const std::string& goal() const { return goal_; }
    // The last frame's reasoning in a few words (target, point aimed at, edge), for traces.
    const std::string& debug() const { return debug_; }

private:
    struct Target {
        glm::vec3 position{0.0f};
        std::string what;
        bool ram = false;   // a basket: run into it again and again
        bool found = false;
    };
    Target PickTarget(sk::World& world, const Run& run, const glm::vec3& from);
    struct Edge {
        int to = 0;
        enum class Kind { Walk, Jump, DoubleJump, Slide } kind = Kind::Walk;
        bool back = false;   // the way back along an edge the map gives one way only
    };
    struct Node {
        glm::vec3 position{0.0f};
        std::vector<Edge> edges;
    };
    void LoadGraph(sk::World& world);
    std::vector<int> Route(sk::World& world, const glm::vec3& from, const glm::vec3& to) const;
    int Nearest(const glm::vec3& p) const;
    // The nearest point that the character can walk to from `p` (else the nearest point).
    int NearestWalkable(sk::World& world, const glm::vec3& p) const;
    // Solid ground under `p` (the first solid top within a few units below it), and its height.
    bool Ground(sk::World& world, const glm::vec3& p, float& height) const;
    bool InReach(sk::World& world, const glm::vec3& from, const glm::vec3& to) const;
    bool GroundAhead(sk::World& world, const glm::vec3& from, const glm::vec3& dir, float distance) const;
    glm::vec3 AvoidHoles(sk::World& world, const glm::vec3& from, glm::vec3 dir) const;
    bool WallAhead(sk::World& world, const glm::vec3& from, const glm::vec3& dir, const sk::GameObject* self,
                   float reach = 1.8f) const;
    // A way to back off a basket that runs into neither a hurdle nor the water.
    glm::vec3 BackOff(sk::World& world, const glm::vec3& from, const glm::vec3& away, const sk::GameObject* self) const;

    // Ground's answers within one Drive: the world does not move while the bot looks, and the
    // same points are probed again and again (a target's reach is checked more than once).
    struct ProbeKey {
        uint32_t x, y, z;
        bool operator==(const ProbeKey&) const = default;
    };
    struct ProbeHash {
        size_t operator()(const ProbeKey& k) const {
            return (static_cast<size_t>(k.x) * 0x9E3779B97F4A7C15ull) ^ (static_cast<size_t>(k.y) * 0xC2B2AE3D27D4EB4Full) ^
                   (static_cast<size_t>(k.z) * 0x165667B19E3779F9ull);
        }
    };
    struct Probe {
        bool found = false;
        float height = 0.0f;
    };
    static ProbeKey KeyOf(const glm::vec3& p) {
        ProbeKey k;
        std::memcpy(&k.x, &p.x, 4);
        std::memcpy(&k.y, &p.y, 4);
        std::memcpy(&k.z, &p.z, 4);
        return k;
    }
    mutable std::unordered_map<ProbeKey, Probe, ProbeHash> groundSeen_;

    std::mt19937_64 rng_;
    AutopilotHazards hazards_;
    std::string goal_;
    std::string debug_;
    double lastCheck_ = -1.0;
    glm::vec3 lastPos_{0.0f};
    int stuckChecks_ = 0;
    double detourUntil_ = -1.0;
    glm::vec3 detourDir_{0.0f};
    double retreatUntil_ = -1.0;
    glm::vec3 retreatDir_{0.0f};
    double nextJump_ = 0.0;
    bool airborneJump_ = false;   // the first jump is up: a second may follow at the top
    std::vector<Node> graph_;
    bool graphLoaded_ = false;
    std::vector<int> route_;        // nodes still to pass, next first
    int lastNode_ = -1;             // the node passed last (its edge to route_[0] says how)
    glm::vec3 routeFor_{1e9f};      // the target the route was made for
    glm::vec3 lastFramePos_{0.0f};
    bool doubleJumpEdge_ = false;
    double slideAt_ = -1.0;
    double throwAt_ = -1.0;
    int frontNode_ = -1;            // the node aimed at, and since when
    double frontSince_ = 0.0;
    double shieldAt_ = -1.0;
    std::vector<glm::vec3> givenUp_;   // coins not worth another try
    glm::vec3 coinAt_{1e9f};
    double coinSince_ = 0.0;
};

}  // namespace skarvel
