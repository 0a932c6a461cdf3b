#pragma once
// What the autopilot knows of the course's moving dangers, read from the world every frame:
// traffic (the cars on the roads and the spawn points that will release more), giant pans (up,
// counting down, dropped or climbing back), wild animals (their attack zones and whether they
// are after the character) and the swinging and spinning destructive objects. Given where the
// character is and where it is about to run, it says whether to stand still this frame (at a
// kerb for a gap in traffic, at a pan's edge until it is safe to cross), to raise the shield
// (an animal's zone or a blade just ahead) or to throw a stone at a car in the way.
//
//   AutopilotHazards::Advice a = hazards.Look(world, hero, pos, dir, speed, now);
//   if (a.hold) { stand still; }   if (a.shield) tap the shield key;   if (a.stone) tap the throw key;

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace sk {
class GameObject;
class World;
}  // namespace sk

namespace skarvel {

class AutopilotHazards {
public:
    struct Advice {
        bool hold = false;     // stand still this frame
        bool shield = false;   // raise the shield now
        bool stone = false;    // throw a stone at a car in the way
        std::string why;       // what the hold or the shield is for ("traffic", "pan", "animal", "blade")
    };

    // Something that drives straight along a road: a car, or the worst case of a car that a
    // spawn point may release at any moment.
    struct Mover {
        glm::vec3 position{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};   // flat, unit
        float speed = 0.0f;
        float halfLength = 2.0f;
        float halfWidth = 1.0f;
    };

    // Whether a runner starting at `from` and running along `dir` (flat, unit) at `speed` meets
    // `car` within `horizon` seconds, counting `clearance` of room around the car's body.
    static bool Meets(const Mover& car, const glm::vec3& from, const glm::vec3& dir, float speed, float horizon,
                      float clearance);

    Advice Look(sk::World& world, sk::GameObject* hero, const glm::vec3& pos, const glm::vec3& dir, float speed,
                double now);
    // Extra route cost of passing `point`: inside a resting animal's attack zone it is high.
    float ZoneCost(sk::World& world, const glm::vec3& point) const;
    // Push away from the animals' attack zones near `pos` (zero when clear of all of them).
    glm::vec3 ZonePush(sk::World& world, const glm::vec3& pos, const sk::GameObject* hero) const;
    // Where to run instead of `aim` so as to pass a swinging log beyond the end of its sweep
    // (`aim` itself when no log's sweep lies across the way there).
    glm::vec3 PastLogs(sk::World& world, const glm::vec3& pos, const glm::vec3& aim);
    // Forgets the waits of the previous level.
    void Reset();

private:
    bool TrafficHold(sk::World& world, sk::GameObject* hero, const glm::vec3& pos, const glm::vec3& dir, float speed,
                     double now, bool& stone);
    bool PanHold(sk::World& world, const glm::vec3& pos, const glm::vec3& dir, float speed) const;

    double trafficSince_ = -1.0;   // since when the bot has stood at a kerb
    double animalSince_ = -1.0;    // since when it has waited for the shield outside a zone
    double logSince_ = -1.0;       // since when it has waited for a log to swing clear
    double lastShield_ = -100.0;
    struct Sweep {
        glm::vec3 pivot{0.0f};
        glm::vec3 across{0.0f};   // flat unit direction the log swings along
        float reach = 0.0f;       // furthest the log has been seen from under its pivot
        float hang = 0.0f;        // from the pivot down to below the log
        float side = 0.0f;        // where it is along `across` now, and was last frame
        float lastSide = 0.0f;
        double seen = -1.0;       // when it was last looked at
        double crossed = -1.0;    // when it last passed under its pivot going the + way
        float period = 0.0f;      // one whole swing, once seen
    };
    // Follows every swinging log's swing (a frame at a time) for the two below.
    void WatchLogs(sk::World& world, double now);
    // Whether running along `dir` now would meet a log low in its swing; `inPlane` when the
    // runner is already under it (too late to wait).
    bool LogInTheWay(const glm::vec3& pos, const glm::vec3& dir, float speed, bool& inPlane) const;
    std::map<const sk::GameObject*, Sweep> sweeps_;
};

}  // namespace skarvel
