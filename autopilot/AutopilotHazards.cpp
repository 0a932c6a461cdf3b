#include "autopilot/AutopilotHazards.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "hazards/Animal.h"
#include "hazards/CarController.h"
#include "hazards/PoileGeante.h"
#include "hazards/SpawnA.h"
#include "hazards/_SpwanA.h"
#include "player/ButtonEvent.h"
#include "player/Deplacement.h"
#include "player/PersonnageOnePlayer.h"

namespace skarvel {

namespace {

constexpr float kClearance = 0.9f;        // room kept around a car's body (the capsule and a margin)
constexpr float kCrossing = 1.4f;         // seconds of the run ahead checked against traffic
constexpr float kKerbPatience = 8.0f;     // after this long at a kerb, cars not yet released are ignored
constexpr float kKerbGiveUp = 14.0f;      // and after this long, the crossing is made whatever comes
constexpr float kZoneMargin = 0.8f;       // kept outside an animal's attack zone
constexpr float kShieldWait = 13.5f;      // longest wait for the shield: a whole cooldown
constexpr float kBladeReach = 2.6f;

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

bool Live(const sk::GameObject& o) { return o.activeInHierarchy() && !o.destroying(); }

float AttackRadius(const Animal& a) {
    if (auto* s = dynamic_cast<const sk::SphereCollider*>(a.colliderMillieur.get())) {
        const glm::vec3 k = s->transform().lossyScale();
        return s->radius * std::max({std::abs(k.x), std::abs(k.y), std::abs(k.z)});
    }
    return 8.0f;
}

// Closest flat distance between `c` and the straight run from `from` along `dir` over `length`.
float ClosestOnRun(const glm::vec3& c, const glm::vec3& from, const glm::vec3& dir, float length) {
    const glm::vec3 d = Flat(c - from);
    const float s = std::clamp(glm::dot(d, dir), 0.0f, length);
    return glm::length(d - dir * s);
}

bool Protected(sk::GameObject* hero) {
    auto* p = hero ? hero->GetComponent<PersonnageOnePlayer>() : nullptr;
    return p && p->Intouchable;
}

bool ShieldReady(sk::World& world) {
    auto* buttons = world.FindObjectOfType<ButtonEvent>();
    if (!buttons || buttons->bouclierActive) return false;
    return !buttons->btnBouclier || buttons->btnBouclier->interactable;
}

bool Moving(const sk::GameObject& o) {
    for (const sk::Transform* t = &o.transform; t; t = t->parent())
        if (auto* a = t->gameObject().GetComponent<sk::Animation>(); a && a->enabled()) return true;
    return false;
}

}  // namespace

bool AutopilotHazards::Meets(const Mover& car, const glm::vec3& from, const glm::vec3& dir, float speed, float horizon,
                             float clearance) {
    const glm::vec3 side(-car.direction.z, 0.0f, car.direction.x);
    for (float t = 0.0f; t <= horizon; t += 1.0f / 30.0f) {
        const glm::vec3 d = Flat(from + dir * (speed * t) - (car.position + car.direction * (car.speed * t)));
        if (std::abs(glm::dot(d, car.direction)) < car.halfLength + clearance &&
            std::abs(glm::dot(d, side)) < car.halfWidth + clearance)
            return true;
    }
    return false;
}

void AutopilotHazards::Reset() {
    trafficSince_ = animalSince_ = logSince_ = -1.0;
    sweeps_.clear();
    lastShield_ = -100.0;
}

bool AutopilotHazards::TrafficHold(sk::World& world, sk::GameObject* hero, const glm::vec3& pos, const glm::vec3& dir,
                                   float speed, double now, bool& stone) {
    struct Seen {
        Mover m;
        sk::GameObject* car = nullptr;   // null for a spawn point's car to come
    };
    std::vector<Seen> movers;
    for (CarController* c : world.FindObjectsOfType<CarController>()) {
        sk::GameObject& o = c->gameObject();
        if (!Live(o) || c->crashed()) continue;
        Seen s;
        s.car = &o;
        s.m.position = o.transform.position();
        s.m.direction = Flat(o.transform.forward());
        if (glm::length(s.m.direction) < 1e-3f) continue;
        s.m.direction = glm::normalize(s.m.direction);
        s.m.speed = c->Acceleration;
        if (auto* box = o.GetComponent<sk::BoxCollider>()) {
            const glm::vec3 k = o.transform.lossyScale();
            s.m.halfLength = std::abs(box->size.z * k.z) / 2.0f;
            s.m.halfWidth = std::abs(box->size.x * k.x) / 2.0f;
        }
        movers.push_back(s);
    }
    // A car may come out of a spawn point at any moment: the worst case is one leaving it now.
    const bool patient = trafficSince_ < 0.0 || now - trafficSince_ < kKerbPatience;
    auto spawnPoints = [&](const std::vector<sk::Ref<sk::GameObject>>& points, float v) {
        for (const auto& p : points) {
            if (!p) continue;
            Seen s;
            s.m.position = p->transform.position();
            s.m.direction = Flat(p->transform.forward());
            if (glm::length(s.m.direction) < 1e-3f) continue;
            s.m.direction = glm::normalize(s.m.direction);
            s.m.speed = v;
            s.m.halfLength = 3.2f;
            s.m.halfWidth = 1.3f;
            movers.push_back(s);
        }
    };
    if (patient) {
        for (_SpwanA* sp : world.FindObjectsOfType<_SpwanA>())
            if (sp->enabled() && Live(sp->gameObject())) spawnPoints(sp->spwan1a, sp->vitesse);
        for (SpawnA* sp : world.FindObjectsOfType<SpawnA>())
            if (sp->enabled() && Live(sp->gameObject())) spawnPoints(sp->spwan1a, sp->vitesse);
    }

    bool meets = false, inBand = false;
    Deplacement* move = hero ? hero->GetComponent<Deplacement>() : nullptr;
    for (const Seen& s : movers) {
        if (!Meets(s.m, pos, dir, speed, kCrossing, kClearance)) continue;
        meets = true;
        // Already on the carriageway: standing still there is the worst choice.
        if (Meets(s.m, pos, dir, 0.0f, kCrossing, kClearance * 0.5f)) inBand = true;
        if (s.car && move)
            for (const auto& target : move->listeCible)
                if (target.get() == s.car) stone = true;
    }
    if (!meets || inBand || (trafficSince_ >= 0.0 && now - trafficSince_ > kKerbGiveUp)) {
        if (!meets) trafficSince_ = -1.0;
        return false;
    }
    if (trafficSince_ < 0.0) trafficSince_ = now;
    return true;
}

bool AutopilotHazards::PanHold(sk::World& world, const glm::vec3& pos, const glm::vec3& dir, float speed) const {
    const float reach = std::max(4.0f, speed * 1.2f);
    for (PoileGeante* pan : world.FindObjectsOfType<PoileGeante>()) {
        sk::GameObject& o = pan->gameObject();
        if (!Live(o)) continue;
        // The pan's top as a flat box, wherever it is turned and stretched.
        glm::vec3 lo(1e9f), hi(-1e9f);
        glm::vec3 size(7.0f, 0.3f, 7.0f);
        for (sk::BoxCollider* b : o.GetComponents<sk::BoxCollider>())
            if (!b->isTrigger) size = b->size;
        for (float sx : {-0.5f, 0.5f})
            for (float sz : {-0.5f, 0.5f}) {
                const glm::vec3 corner = o.transform.TransformPoint(glm::vec3(size.x * sx, 0.0f, size.z * sz));
                lo = glm::min(lo, corner);
                hi = glm::max(hi, corner);
            }
        auto inside = [&](const glm::vec3& p, float grow) {
            return p.x > lo.x - grow && p.x < hi.x + grow && p.z > lo.z - grow && p.z < hi.z + grow;
        };
        if (inside(pos, 0.8f)) continue;   // on it or at its very edge: the way out is across
        float in = -1.0f, out = -1.0f;
        for (float s = 0.0f; s <= reach; s += 0.25f)
            if (inside(pos + dir * s, 0.6f)) {
                if (in < 0.0f) in = s;
                out = s;
            }
        if (in < 0.0f) continue;
        const float across = (out - in + std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f) / std::max(speed, 1.0f);
        const bool up = !pan->plonger && !pan->chauffer && o.transform.position().y >= pan->positionDepart - 0.2f;
        const bool time = !pan->toucher || pan->sauvTemps - 1.0f > in / std::max(speed, 1.0f) + across + 0.3f;
        if (!up || !time) return true;
    }
    return false;
}

AutopilotHazards::Advice AutopilotHazards::Look(sk::World& world, sk::GameObject* hero, const glm::vec3& pos,
                                                const glm::vec3& dir, float speed, double now) {
    Advice a;
    const bool safe = Protected(hero);
    const bool shieldUp = ShieldReady(world) && now - lastShield_ > 1.0;

    // Traffic first: a car costs a life and may push the runner into the water.
    bool stone = false;
    if (TrafficHold(world, hero, pos, dir, speed, now, stone)) {
        a.hold = true;
        a.why = "traffic";
    }
    a.stone = stone;

    // Animals: their attack zones are crossed under the shield, or not at all.
    bool animalAhead = false, chased = false;
    for (Animal* animal : world.FindObjectsOfType<Animal>()) {
        sk::GameObject& o = animal->gameObject();
        if (!Live(o) || animal->crash) continue;
        const glm::vec3 c = o.transform.position();
        if (std::abs(c.y - pos.y) > 4.0f) continue;
        const float zone = AttackRadius(*animal) + kZoneMargin;
        const float now_d = glm::length(Flat(c - pos));
        const bool after = animal->isAttaque && animal->focus && hero && animal->focus.get() == hero;
        if (after && now_d < zone + 3.0f) chased = true;
        if (now_d < zone || ClosestOnRun(c, pos, dir, speed * 1.0f) < zone) animalAhead = true;
    }
    // An animal on the runner's heels catches up with one that stands still: no waiting at a pan.
    if (!a.hold && !(chased && !safe) && PanHold(world, pos, dir, speed)) {
        a.hold = true;
        a.why = "pan";
    }
    if ((animalAhead || chased) && !safe) {
        if (shieldUp) {
            a.shield = true;
            a.why = "animal";
        } else if (!chased && !a.hold) {
            // Outside the zone and the shield still cooling: wait for it, but not for ever.
            bool outside = true;
            for (Animal* animal : world.FindObjectsOfType<Animal>())
                if (Live(animal->gameObject()) && !animal->crash &&
                    glm::length(Flat(animal->gameObject().transform.position() - pos)) < AttackRadius(*animal) + 0.2f)
                    outside = false;
            if (outside) {
                if (animalSince_ < 0.0) animalSince_ = now;
                if (now - animalSince_ < kShieldWait) {
                    a.hold = true;
                    a.why = "animal";
                }
            }
        }
    } else {
        animalSince_ = -1.0;
    }

    // A swinging log or a spinning blade just ahead: the shield stops it and keeps the life.
    bool bladeAhead = false;
    if (!a.shield && !safe)
        for (sk::GameObject* item : world.FindGameObjectsWithTag("ItemDestructeur")) {
            if (!Live(*item) || !Moving(*item)) continue;
            const glm::vec3 c = item->transform.position();
            if (std::abs(c.y - pos.y) > 4.5f) continue;
            if (ClosestOnRun(c, pos, dir, speed * 0.6f) < kBladeReach) {
                bladeAhead = true;
            }
        }
    // A swinging log is timed: the run waits short of its plane while it is low where the run
    // would pass, unless the shield can be raised.
    WatchLogs(world, now);
    bool inPlane = false;
    if (!safe && LogInTheWay(pos, dir, speed, inPlane)) {
        if (shieldUp) {
            a.shield = true;
            a.why = "log";
        } else if (!a.hold && !chased && !inPlane) {
            if (logSince_ < 0.0) logSince_ = now;
            if (now - logSince_ < kShieldWait) {
                a.hold = true;
                a.why = "log";
            }
        }
    } else {
        logSince_ = -1.0;
    }
    if (bladeAhead && shieldUp && !a.shield) {
        a.shield = true;
        a.why = "blade";
    }
    if (a.shield) lastShield_ = now;
    return a;
}

void AutopilotHazards::WatchLogs(sk::World& world, double now) {
    for (sk::GameObject* item : world.FindGameObjectsWithTag("ItemDestructeur")) {
        // A log hangs from a swinging pivot: its parent turns, the log itself does not.
        sk::Transform* pivot = item->transform.parent();
        if (!Live(*item) || !pivot) continue;
        auto* swing = pivot->gameObject().GetComponent<sk::Animation>();
        if (!swing || !swing->enabled()) continue;
        Sweep& sw = sweeps_[item];
        if (sw.seen == now) continue;
        const glm::vec3 p = pivot->position();
        const glm::vec3 c = item->transform.position();
        const glm::vec3 off = Flat(c - p);
        sw.pivot = p;
        sw.hang = std::max(0.5f, p.y - c.y + 1.6f);
        if (glm::length(sw.across) < 0.5f && glm::length(off) > 0.3f) sw.across = glm::normalize(off);
        if (glm::length(sw.across) < 0.5f) continue;   // not seen swinging yet
        sw.lastSide = sw.side;
        sw.side = glm::dot(off, sw.across);
        sw.reach = std::max(sw.reach, std::abs(sw.side));
        if (sw.seen >= 0.0 && sw.lastSide < 0.0f && sw.side >= 0.0f) {
            if (sw.crossed >= 0.0) sw.period = static_cast<float>(now - sw.crossed);
            sw.crossed = now;
        }
        sw.seen = now;
    }
}

bool AutopilotHazards::LogInTheWay(const glm::vec3& pos, const glm::vec3& dir, float speed, bool& inPlane) const {
    constexpr float kBand = 1.3f;    // half the depth of the swing's slab: the log and the runner
    constexpr float kLow = 1.7f;     // the log is low (and hits) within this of where the runner passes
    inPlane = false;
    for (const auto& [item, sw] : sweeps_) {
        if (glm::length(sw.across) < 0.5f || std::abs(sw.pivot.y - sw.hang - pos.y) > 4.0f) continue;
        const glm::vec3 normal(-sw.across.z, 0.0f, sw.across.x);
        const float a = glm::dot(Flat(pos - sw.pivot), normal);
        const float lat = glm::dot(Flat(pos - sw.pivot), sw.across);
        if (std::abs(lat) > sw.reach + kLow + 1.0f) continue;   // beside the sweep
        if (std::abs(a) < kBand) {
            inPlane = true;
            continue;
        }
        const float towards = -glm::dot(dir, normal) * (a > 0.0f ? 1.0f : -1.0f) * speed;
        if (towards < 1.0f) continue;   // not running into its plane
        const float tIn = (std::abs(a) - kBand) / towards, tOut = (std::abs(a) + kBand) / towards;
        if (tIn > 1.5f) continue;       // far enough to decide later
        const float cross = lat + glm::dot(dir, sw.across) * speed * (tIn + tOut) * 0.5f;
        if (std::abs(cross) > sw.reach + kLow) continue;
        if (sw.period <= 0.2f) return true;   // its swing not yet timed: wait and watch
        // Where the log will be, as a sine through where it is now, going the way it goes.
        const float amp = std::max(sw.reach, 0.1f);
        const float w = 2.0f * 3.14159265f / sw.period;
        const float s0 = std::clamp(sw.side / amp, -1.0f, 1.0f);
        float phase = std::asin(s0);
        if (sw.side < sw.lastSide) phase = 3.14159265f - phase;
        for (float t = std::max(0.0f, tIn - 0.15f); t <= tOut + 0.2f; t += 0.02f)
            if (std::abs(amp * std::sin(phase + w * t) - cross) < kLow) return true;
    }
    return false;
}

glm::vec3 AutopilotHazards::PastLogs(sk::World& world, const glm::vec3& pos, const glm::vec3& aim) {
    glm::vec3 out = aim;
    WatchLogs(world, world.time().time);
    for (const auto& [item, sw] : sweeps_) {
        if (glm::length(sw.across) < 0.5f) continue;
        const glm::vec3 p = sw.pivot;
        if (std::abs(p.y - sw.hang - pos.y) > 6.0f) continue;
        // The sweep covers, along `across`, the log's furthest offset grown by its lower end's
        // lean and by the log's and the runner's thickness.
        const float half = std::max(sw.reach, sw.hang * 0.5f) * 1.35f + 1.2f;
        const glm::vec3 normal(-sw.across.z, 0.0f, sw.across.x);
        const float a = glm::dot(Flat(pos - p), normal), b = glm::dot(Flat(out - p), normal);
        if ((a > 1.5f && b > 1.5f) || (a < -1.5f && b < -1.5f)) continue;   // the way does not cross its plane
        const float lp = glm::dot(Flat(pos - p), sw.across);
        if (std::abs(a) < 1.5f) {
            // In the plane: from the end of the sweep, straight across; elsewhere, on.
            if (std::abs(lp) > half - 1.0f && a * b <= 0.0f) {
                out = pos + normal * ((b >= 0.0f ? 1.0f : -1.0f) * 2.5f);
                out.y = pos.y;
            }
            continue;
        }
        // Where the way crosses the plane, and the nearer end of the sweep from there.
        const float t = a / (a - b);
        const float lat = glm::dot(Flat(pos + (out - pos) * t - p), sw.across);
        if (std::abs(lat) >= half) continue;
        const float side = (std::abs(lat) > 0.5f ? lat : lp) >= 0.0f ? 1.0f : -1.0f;
        const glm::vec3 target = p + sw.across * (side * (half + 0.3f));
        // Not when something else sweeps the end of it (a blade beside the way).
        bool taken = false;
        for (sk::GameObject* other : world.FindGameObjectsWithTag("ItemDestructeur"))
            if (other != item && Live(*other) && glm::length(Flat(other->transform.position() - target)) < 3.0f) taken = true;
        if (taken) continue;
        // Go to the end of the sweep on this side of the plane, then straight through.
        const float along = a > 0.0f ? 1.0f : -1.0f;
        const glm::vec3 before = target + normal * (along * 1.2f);
        const glm::vec3 at(before.x, pos.y, before.z);
        out = glm::length(Flat(at - pos)) > 0.8f ? at : glm::vec3(target.x, pos.y, target.z) - normal * (along * 2.0f);
    }
    return out;
}

float AutopilotHazards::ZoneCost(sk::World& world, const glm::vec3& point) const {
    float cost = 0.0f;
    for (Animal* animal : world.FindObjectsOfType<Animal>()) {
        if (!Live(animal->gameObject()) || animal->crash) continue;
        const float d = glm::length(Flat(animal->gameObject().transform.position() - point));
        const float zone = AttackRadius(*animal) + kZoneMargin;
        if (d < zone) cost += (zone - d) * 3.0f;
    }
    return cost;
}

glm::vec3 AutopilotHazards::ZonePush(sk::World& world, const glm::vec3& pos, const sk::GameObject* hero) const {
    glm::vec3 push(0.0f);
    if (Protected(const_cast<sk::GameObject*>(hero))) return push;
    for (Animal* animal : world.FindObjectsOfType<Animal>()) {
        if (!Live(animal->gameObject()) || animal->crash) continue;
        const glm::vec3 away = Flat(pos - animal->gameObject().transform.position());
        const float d = glm::length(away);
        const float zone = AttackRadius(*animal) + kZoneMargin + 1.0f;
        if (d < 1e-3f || d > zone) continue;
        push += away / d * (1.0f - d / zone) * 3.0f;
    }
    return push;
}

}  // namespace skarvel
