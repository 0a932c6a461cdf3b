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
    double lastShield_ = -100.0;
    struct Sweep {
        glm::vec3 across{0.0f};   // flat unit direction the log swings along
        float reach = 0.0f;       // furthest the log has been seen from under its pivot
    };
    std::map<const sk::GameObject*, Sweep> sweeps_;
};

}  // namespace skarvel
