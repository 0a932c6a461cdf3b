#include "autopilot/AutopilotSteering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <queue>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "items/Fruit.h"
#include "items/Panier.h"
#include "items/Ppieces.h"
#include "items/StarsScript.h"
#include "player/Deplacement.h"
#include "player/GestionneurOnePlayer.h"
#include "player/PersonnageOnePlayer.h"

namespace skarvel {

namespace {

constexpr float kReach = 0.9f;          // close enough to a point to count as there
constexpr float kCoinDetour = 4.0f;     // a coin this close is worth the step aside
constexpr float kStuckCheck = 0.5f;     // seconds between progress checks
constexpr float kBumpBack = 0.35f;      // seconds of backing off between two hits on a basket
constexpr float kStepUp = 1.6f;         // highest ground a walk climbs (with a jump)
constexpr float kStepDown = 3.0f;       // deepest drop a walk takes

glm::vec3 Flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(Flat(b - a)); }

glm::vec3 Rotate(const glm::vec3& d, float degrees) {
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {d.x * c - d.z * s, 0.0f, d.x * s + d.z * c};
}

bool Live(const sk::GameObject& o) { return o.activeInHierarchy() && !o.destroying(); }

bool NeedsStars(const ParametreLevels& l) { return l.stars || l.CR_Stars || l.PA_Stars || l.CR_PA_Stars || l.StarsLvl; }

}  // namespace

void AutopilotSteering::Reset() {
    goal_.clear();
    lastCheck_ = -1.0;
    stuckChecks_ = 0;
    detourUntil_ = retreatUntil_ = -1.0;
    nextJump_ = 0.0;
    airborneJump_ = false;
    graph_.clear();
    graphLoaded_ = false;
    route_.clear();
    lastNode_ = -1;
    routeFor_ = glm::vec3(1e9f);
    doubleJumpEdge_ = false;
    slideAt_ = -1.0;
    throwAt_ = shieldAt_ = -1.0;
    frontNode_ = -1;
    givenUp_.clear();
    coinAt_ = glm::vec3(1e9f);
    hazards_.Reset();
}

void AutopilotSteering::LoadGraph(sk::World& world) {
    graphLoaded_ = true;
    graph_.clear();
    sk::GameObject* root = world.Find("Waypoints");
    if (!root) return;
    const auto& points = root->transform.children();
    auto indexOf = [&](const std::string& name) {
        for (size_t i = 0; i < points.size(); ++i)
            if (points[i]->gameObject().name == name) return static_cast<int>(i);
        return -1;
    };
    graph_.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        graph_[i].position = points[i]->position();
        for (sk::Transform* e : points[i]->children()) {
            const std::string& label = e->gameObject().name;
            const size_t cut = label.find('>');
            if (cut == std::string::npos) continue;
            const std::string kind = label.substr(0, cut);
            const int to = indexOf(label.substr(cut + 1));
            if (to < 0) continue;
            Edge edge;
            edge.to = to;
            edge.kind = kind == "jump"          ? Edge::Kind::Jump
                        : kind == "double-jump" ? Edge::Kind::DoubleJump
                        : kind == "slide"       ? Edge::Kind::Slide
                                                : Edge::Kind::Walk;
            graph_[i].edges.push_back(edge);
        }
    }
    // The maps lay their edges along the course; a basket or a star left behind needs the way
    // back, over the same gaps. It costs a little more, so forward ways are preferred.
    const size_t n = graph_.size();
    for (size_t a = 0; a < n; ++a)
        for (size_t k = 0; k < graph_[a].edges.size(); ++k) {
            const Edge e = graph_[a].edges[k];
            if (e.back) continue;
            auto& other = graph_[static_cast<size_t>(e.to)].edges;
            const bool has = std::any_of(other.begin(), other.end(), [&](const Edge& o) { return o.to == static_cast<int>(a); });
            if (!has) other.push_back({static_cast<int>(a), e.kind, true});
        }
}

int AutopilotSteering::Nearest(const glm::vec3& p) const {
    int best = -1;
    float bestD = std::numeric_limits<float>::max();
    for (size_t i = 0; i < graph_.size(); ++i) {
        const float d = FlatDistance(p, graph_[i].position) + std::abs(p.y - graph_[i].position.y) * 3.0f;
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int AutopilotSteering::NearestWalkable(sk::World& world, const glm::vec3& p) const {
    // Points over the water that happen to be closer are no start: the run would go straight in.
    std::vector<std::pair<float, int>> order;
    for (size_t i = 0; i < graph_.size(); ++i)
        order.push_back({FlatDistance(p, graph_[i].position) + std::abs(p.y - graph_[i].position.y) * 3.0f, static_cast<int>(i)});
    std::sort(order.begin(), order.end());
    for (size_t k = 0; k < order.size() && k < 6; ++k)
        if (InReach(world, p, graph_[static_cast<size_t>(order[k].second)].position)) return order[k].second;
    return order.empty() ? -1 : order.front().second;
}

std::vector<int> AutopilotSteering::Route(sk::World& world, const glm::vec3& from, const glm::vec3& to) const {
    const int start = NearestWalkable(world, from), goal = Nearest(to);
    if (start < 0 || goal < 0) return {};
    std::vector<float> dist(graph_.size(), std::numeric_limits<float>::max());
    std::vector<int> prev(graph_.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    // The route may start at any of the few points close by that can be walked to, counting the
    // walk there: the nearest point is not always on the way (it may lead back first).
    dist[static_cast<size_t>(start)] = FlatDistance(from, graph_[static_cast<size_t>(start)].position);
    open.push({dist[static_cast<size_t>(start)], start});
    std::vector<std::pair<float, int>> near;
    for (size_t i = 0; i < graph_.size(); ++i)
        if (std::abs(graph_[i].position.y - from.y) < 1.5f) near.push_back({FlatDistance(from, graph_[i].position), static_cast<int>(i)});
    std::sort(near.begin(), near.end());
    for (size_t k = 0; k < near.size() && k < 4; ++k) {
        const auto [d, n] = near[k];
        if (n == start || d > 12.0f || d >= dist[static_cast<size_t>(n)] ||
            !InReach(world, from, graph_[static_cast<size_t>(n)].position))
            continue;
        dist[static_cast<size_t>(n)] = d;
        open.push({d, n});
    }
    while (!open.empty()) {
        auto [d, n] = open.top();
        open.pop();
        if (d > dist[static_cast<size_t>(n)]) continue;
        for (const Edge& e : graph_[static_cast<size_t>(n)].edges) {
            const float nd = d + glm::length(graph_[static_cast<size_t>(e.to)].position - graph_[static_cast<size_t>(n)].position) *
                                     (e.back ? 1.3f : 1.0f);
            if (nd < dist[static_cast<size_t>(e.to)]) {
                dist[static_cast<size_t>(e.to)] = nd;
                prev[static_cast<size_t>(e.to)] = n;
                open.push({nd, e.to});
            }
        }
    }
    if (dist[static_cast<size_t>(goal)] == std::numeric_limits<float>::max()) return {start};
    std::vector<int> path;
    for (int n = goal; n >= 0; n = prev[static_cast<size_t>(n)]) path.push_back(n);
    std::reverse(path.begin(), path.end());
    return path;
}

bool AutopilotSteering::Ground(sk::World& world, const glm::vec3& p, float& height) const {
    auto* physics = world.GetSystem<sk::PhysicsWorld>();
    if (!physics) {
        height = p.y;
        return true;
    }
    auto [seen, fresh] = groundSeen_.try_emplace(KeyOf(p));
    Probe& probe = seen->second;
    if (fresh) {
        sk::RaycastHit hit;
        // Triggers are not seen by the query; the water and the runners are looked past.
        probe.found = physics->RaycastFirst(p + glm::vec3(0.0f, kStepUp + 0.5f, 0.0f), {0.0f, -1.0f, 0.0f}, hit,
                                            kStepUp + 0.5f + kStepDown, {}, [](const sk::RaycastHit& h) {
                                                const sk::GameObject* o = h.gameObject();
                                                return o && !h.collider->isTrigger && !o->CompareTag("Player") &&
                                                       !o->CompareTag("Ocean") && !(h.normal.y < 0.5f);
                                            });
        probe.height = hit.point.y;
    }
    if (probe.found) height = probe.height;
    return probe.found;
}

bool AutopilotSteering::GroundAhead(sk::World& world, const glm::vec3& from, const glm::vec3& dir, float distance) const {
    float h = 0.0f;
    return Ground(world, from + dir * distance, h) && h > from.y - kStepDown && h < from.y + kStepUp;
}

bool AutopilotSteering::InReach(sk::World& world, const glm::vec3& from, const glm::vec3& to) const {
    const float d = FlatDistance(from, to);
    const glm::vec3 dir = d > 1e-3f ? Flat(to - from) / d : glm::vec3(0.0f);
    float last = from.y;
    for (float s = 1.0f; s < d; s += 1.0f) {
        float h = 0.0f;
        if (!Ground(world, glm::vec3(from.x, last, from.z) + dir * s, h)) return false;
        if (h > last + kStepUp - 0.4f || h < last - kStepDown) return false;
        last = h;
    }
    return std::abs(to.y - last) < 2.5f;
}

glm::vec3 AutopilotSteering::AvoidHoles(sk::World& world, const glm::vec3& from, glm::vec3 dir) const {
    auto clear = [&](const glm::vec3& d) { return GroundAhead(world, from, d, 0.9f) && GroundAhead(world, from, d, 1.8f); };
    if (clear(dir)) return dir;
    for (float a : {25.0f, -25.0f, 50.0f, -50.0f, 80.0f, -80.0f}) {
        const glm::vec3 d = Rotate(dir, a);
        if (clear(d)) return d;
    }
    return dir;   // nothing better: the stall check will try a jump
}

bool AutopilotSteering::WallAhead(sk::World& world, const glm::vec3& from, const glm::vec3& dir,
                                  const sk::GameObject* self, float reach) const {
    auto* physics = world.GetSystem<sk::PhysicsWorld>();
    if (!physics) return false;
    sk::QueryFilter all;
    all.triggers = sk::QueryTriggers::Collide;
    for (const sk::RaycastHit& hit : physics->RaycastAll(from + glm::vec3(0.0f, 0.3f, 0.0f), dir, reach, all)) {
        sk::GameObject* o = hit.gameObject();
        if (!o || o == self || (self && o->transform.IsChildOf(self->transform))) continue;
        // Hurdles trip a runner without stopping it: they are volumes, seen from further off.
        const bool hurdle = o->CompareTag("Obstacle") || o->CompareTag("ItemDestructeur");
        if (hit.collider->isTrigger ? !hurdle : hit.distance > 1.2f) continue;
        if (o->GetComponent<Panier>()) continue;   // baskets are run into on purpose
        if (hit.normal.y > 0.7f) continue;         // a slope the run climbs by itself
        return true;
    }
    return false;
}

glm::vec3 AutopilotSteering::BackOff(sk::World& world, const glm::vec3& from, const glm::vec3& away,
                                     const sk::GameObject* self) const {
    // A hurdle behind costs a fall and seconds of standing up: better a step to the side.
    const float backing = 9.0f * kBumpBack + 0.8f;
    for (float a : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f}) {
        const glm::vec3 d = Rotate(away, a);
        if (!WallAhead(world, from, d, self, backing) && GroundAhead(world, from, d, 1.5f) &&
            GroundAhead(world, from, d, backing))
            return d;
    }
    return Rotate(away, 90.0f);
}

AutopilotSteering::Target AutopilotSteering::PickTarget(sk::World& world, const Run& run, const glm::vec3& from) {
    Target best;
    float bestD = std::numeric_limits<float>::max();
    auto consider = [&](const glm::vec3& p, const char* what, bool ram) {
        float d = FlatDistance(from, p) + std::max(0.0f, p.y - from.y - 1.5f) * 4.0f;
        // A pickup next to a wild animal is left for last.
        for (sk::GameObject* a : world.FindGameObjectsWithTag("Animal"))
            if (Live(*a) && FlatDistance(a->transform.position(), p) < 5.0f) d += 30.0f;
        if (d < bestD) {
            bestD = d;
            best = {p, what, ram, true};
        }
    };
    const ParametreLevels* lvl = run.level;
    if (lvl && NeedsStars(*lvl) && run.stars < lvl->_NbStars)
        for (StarsScript* s : world.FindObjectsOfType<StarsScript>())
            if (s->enabled() && Live(s->gameObject())) consider(s->transform().position(), "star", false);
    if (best.found) return best;

    const bool needBan = lvl && lvl->Banane && run.bananes < lvl->Nb_Banane;
    const bool needPom = lvl && lvl->Pomme && run.pommes < lvl->Nb_Pomme;
    if (needBan || needPom) {
        for (Fruit* f : world.FindObjectsOfType<Fruit>()) {
            if (!f->disponible || !Live(f->gameObject())) continue;
            const std::string kind = f->nomDuFruit.empty() ? f->gameObject().name.substr(0, 3) : f->nomDuFruit;
            if ((kind == "Ban" && needBan) || (kind == "Pom" && needPom)) consider(f->transform().position(), "fruit", false);
        }
        if (best.found) return best;
        for (Panier* p : world.FindObjectsOfType<Panier>())
            if (p->Disponible && Live(p->gameObject())) consider(p->transform().position(), "basket", true);
        if (best.found) return best;
    }

    // The flag: by its name, else by its tag.
    sk::GameObject* flag = world.Find("PointArriver");
    if (flag && !Live(*flag)) flag = nullptr;
    if (!flag)
        for (sk::GameObject* f : world.FindGameObjectsWithTag("Finish"))
            if (Live(*f)) {
                flag = f;
                break;
            }
    if (flag) return {flag->transform.position(), "flag", false, true};
    return {from + glm::vec3(0.0f, 0.0f, 10.0f), "ahead", false, true};
}

void AutopilotSteering::Drive(sk::World& world, GestionneurOnePlayer& level, sk::ScriptedInput& input) {
    Run run;
    run.hero = level.player.get();
    auto* perso = run.hero ? run.hero->GetComponent<PersonnageOnePlayer>() : nullptr;
    run.running = level.PartieLancer && level.paramettreIdle && !(perso && perso->Gagner);
    run.level = level.LevelActuel.get();
    run.stars = level.starsRecolter;
    run.pommes = level.nombre_Pomme;
    run.bananes = level.nombre_Banane;
    Drive(world, run, input);
}

void AutopilotSteering::Drive(sk::World& world, const Run& run, sk::ScriptedInput& input) {
    groundSeen_.clear();   // what the ground was like last frame says nothing now
    sk::GameObject* hero = run.hero;
    Deplacement* move = hero ? hero->GetComponent<Deplacement>() : nullptr;
    const bool running = hero && move && run.running && move->PartieLancer && !move->TempsRepriseApresChute &&
                         world.time().timeScale() > 0.0f;
    if (!running) {
        input.SetAxis("Horizontal", 0.0f);
        input.SetAxis("Vertical", 0.0f);
        goal_.clear();
        return;
    }
    if (!graphLoaded_) LoadGraph(world);
    const double now = world.time().time;
    const glm::vec3 pos = hero->transform.position();
    // A respawn moves the character far in one frame: the route starts again from there.
    if (glm::length(pos - lastFramePos_) > 4.0f) routeFor_ = glm::vec3(1e9f);
    lastFramePos_ = pos;

    Target target = PickTarget(world, run, pos);
    // A coin close by and in plain reach is worth the step aside unless a basket is being rammed.
    if (!target.ram && InReach(world, pos, target.position)) {
        float bestCoin = kCoinDetour;
        for (Ppieces* c : world.FindObjectsOfType<Ppieces>()) {
            if (!Live(c->gameObject())) continue;
            const glm::vec3 p = c->transform().position();
            const float d = FlatDistance(pos, p);
            bool given = false;
            for (const glm::vec3& g : givenUp_) given = given || glm::length(g - p) < 0.3f;
            if (!given && d < bestCoin && std::abs(p.y - pos.y) < 2.0f && glm::dot(Flat(p - pos), Flat(target.position - pos)) > 0.0f &&
                InReach(world, pos, p)) {
                bestCoin = d;
                target = {p, "coin", false, true};
            }
        }
    }
    // A coin chased for too long (out of reach after all) is left alone.
    if (target.what == "coin") {
        if (glm::length(coinAt_ - target.position) > 0.3f) {
            coinAt_ = target.position;
            coinSince_ = now;
        } else if (now - coinSince_ > 1.5) {
            givenUp_.push_back(coinAt_);
        }
    }
    goal_ = target.what;

    // The way there: straight when in plain reach, else over the waypoints.
    Edge::Kind edgeKind = Edge::Kind::Walk;
    glm::vec3 aim = target.position;
    const bool direct = InReach(world, pos, target.position);
    if (!direct && !graph_.empty()) {
        if (glm::length(routeFor_ - target.position) > 1.5f) {
            route_ = Route(world, pos, target.position);
            routeFor_ = target.position;
            lastNode_ = -1;
            // Already past the first point, on the way to the second: going back for it would
            // swing the run to and fro each time the route is made again.
            if (route_.size() >= 2) {
                const glm::vec3 a = graph_[static_cast<size_t>(route_[0])].position;
                const glm::vec3 b = graph_[static_cast<size_t>(route_[1])].position;
                if (glm::dot(Flat(pos - a), Flat(b - a)) > 0.0f && FlatDistance(pos, b) < FlatDistance(a, b)) {
                    lastNode_ = route_.front();
                    route_.erase(route_.begin());
                }
            }
        }
        while (!route_.empty()) {
            const glm::vec3 n = graph_[static_cast<size_t>(route_.front())].position;
            // Passed: close by, or overflown (a jump carries the run beyond the point).
            const glm::vec3 from = lastNode_ >= 0 ? graph_[static_cast<size_t>(lastNode_)].position : n;
            const bool landed = move->player && move->player->isGrounded();
            const bool beyond = landed && lastNode_ >= 0 && glm::dot(Flat(pos - n), Flat(n - from)) > 0.0f &&
                                FlatDistance(pos, n) < 4.0f;
            if ((FlatDistance(pos, n) < kReach && std::abs(pos.y - n.y) < 1.5f) || beyond) {
                lastNode_ = route_.front();
                route_.erase(route_.begin());
                continue;
            }
            break;
        }
        // A point circled for long (something keeps pushing the run off it) is given up for the next.
        if (!route_.empty() && route_.front() != frontNode_) {
            frontNode_ = route_.front();
            frontSince_ = now;
        } else if (!route_.empty() && now - frontSince_ > 4.0) {
            lastNode_ = route_.front();
            route_.erase(route_.begin());
            frontNode_ = -1;
        }
        if (!route_.empty()) {
            aim = graph_[static_cast<size_t>(route_.front())].position;
            if (lastNode_ >= 0)
                for (const Edge& e : graph_[static_cast<size_t>(lastNode_)].edges)
                    if (e.to == route_.front()) edgeKind = e.kind;
        }
    } else if (direct && target.what != "coin") {
        // A coin picked up on the way is a step aside: the route to the real target stays.
        route_.clear();
        routeFor_ = glm::vec3(1e9f);
    }

    // A swinging log across the way is passed beyond the end of its sweep.
    // Only from the ground and over solid ground all the way: a turn in the air ends in the water.
    if (edgeKind != Edge::Kind::Jump && edgeKind != Edge::Kind::DoubleJump && move->player && move->player->isGrounded()) {
        const glm::vec3 past = hazards_.PastLogs(world, pos, aim);
        if (past != aim && InReach(world, pos, past)) aim = past;
    }
    glm::vec3 dir = Flat(aim - pos);
    const float dist = glm::length(dir);
    dir = dist > 1e-3f ? dir / dist : glm::vec3(0.0f, 0.0f, 1.0f);

    // Baskets break after several hits: back off a little after each contact.
    const float targetDist = FlatDistance(pos, target.position);
    if (target.ram && targetDist < 1.6f && retreatUntil_ < now) {
        retreatUntil_ = now + kBumpBack * 2.0;
        retreatDir_ = BackOff(world, pos, -dir, hero);
    }
    const bool backingOff = now < retreatUntil_ && now > retreatUntil_ - kBumpBack;
    if (backingOff) dir = retreatDir_;

    // Not making way: jump first, then try a step to one side.
    if (lastCheck_ < 0.0 || now - lastCheck_ >= kStuckCheck) {
        const float moved = FlatDistance(lastPos_, pos);
        const float expected = move->vitesse * kStuckCheck * 0.25f;
        if (lastCheck_ >= 0.0 && moved < expected && !target.ram && dist > kReach) {
            ++stuckChecks_;
            if (stuckChecks_ >= 3) {
                std::uniform_int_distribution<int> side(0, 1);
                detourDir_ = Rotate(dir, side(rng_) ? 80.0f : -80.0f);
                detourUntil_ = now + 0.6;
                stuckChecks_ = 0;
                routeFor_ = glm::vec3(1e9f);
            }
        } else {
            stuckChecks_ = 0;
        }
        lastCheck_ = now;
        lastPos_ = pos;
    }
    if (now < detourUntil_) dir = detourDir_;
    // Animals, cars and moving hazards push the run aside; one right ahead is jumped.
    bool threatAhead = false;
    const bool leap = edgeKind == Edge::Kind::Jump || edgeKind == Edge::Kind::DoubleJump;
    // The run-up to a leap and a narrow way keep their line too: bent aside, the run ends in the water.
    bool runUp = false;
    if (route_.size() >= 2 && dist < 4.0f)
        for (const Edge& e : graph_[static_cast<size_t>(route_[0])].edges)
            if (e.to == route_[1] && (e.kind == Edge::Kind::Jump || e.kind == Edge::Kind::DoubleJump)) runUp = true;
    const bool narrow = !GroundAhead(world, pos, Rotate(dir, 90.0f), 1.3f) || !GroundAhead(world, pos, Rotate(dir, -90.0f), 1.3f);
    if (!leap && !runUp && !narrow) {
        glm::vec3 push(0.0f);
        push += hazards_.ZonePush(world, pos, hero);
        for (const char* tag : {"Car", "ItemDestructeur"}) {
            for (sk::GameObject* h : world.FindGameObjectsWithTag(tag)) {
                if (!Live(*h) || h == hero || h->transform.IsChildOf(hero->transform)) continue;
                const glm::vec3 away = Flat(pos - h->transform.position());
                const float d = glm::length(away);
                const float radius = std::string(tag) == "ItemDestructeur" ? 2.5f : std::string(tag) == "Animal" ? 7.0f : 5.0f;
                if (d < 1e-3f || d > radius || std::abs(h->transform.position().y - pos.y) > 3.0f) continue;
                push += away / d * (1.0f - d / radius) * (std::string(tag) == "Animal" ? 4.0f : 2.0f);
                if (d < 2.5f && glm::dot(-away / d, dir) > 0.5f) threatAhead = true;
            }
        }
        if (glm::length(push) > 1e-3f) {
            glm::vec3 bent = dir + push;
            if (glm::length(Flat(bent)) > 1e-3f) dir = glm::normalize(Flat(bent));
        }
    }
    auto* capsule = move->player.get();
    const bool grounded = capsule && capsule->isGrounded();

    // Traffic, pans, animals and blades: wait for a gap, raise the shield, throw at a car.
    const AutopilotHazards::Advice advice =
        hazards_.Look(world, hero, pos, dir, move->vitesse * std::max(move->turbo, 1.0f), now);
    if (advice.shield && now > shieldAt_ + 1.0) {
        input.Tap(sk::Key::E);
        shieldAt_ = now;
    }
    if (advice.stone && now > throwAt_ + 0.5) {
        input.Tap(sk::Key::H);
        throwAt_ = now;
    }
    if (advice.hold && grounded) {
        input.SetAxis("Horizontal", 0.0f);
        input.SetAxis("Vertical", 0.0f);
        // Waiting is not being stuck: the progress checks start again once the way is clear.
        lastCheck_ = now;
        lastPos_ = pos;
        stuckChecks_ = 0;
        frontSince_ = now;
        coinSince_ = now;
        debug_ = "hold " + advice.why;
        return;
    }
    if (!leap) dir = AvoidHoles(world, pos, dir);

    // Slow down onto a point that is almost reached, so it is not overrun in circles.
    const float speed = (leap || aim != target.position) ? 1.0f : std::clamp(targetDist / 1.5f, 0.35f, 1.0f);
    float axis = speed;
    if (leap && !grounded && move->Gravite < 0.0f && move->vitesse > 0.0f) {
        // In the air over a gap: run just fast enough to come down on the point aimed at, so a
        // short hop onto a pillar does not overshoot it.
        const float g = move->Gravite, vy = move->playerMouvement.y, h = aim.y - pos.y;
        const float disc = vy * vy + 2.0f * g * h;
        if (disc >= 0.0f) {
            const float t = (-vy - std::sqrt(disc)) / g;
            if (t > 0.05f) axis = std::clamp(dist / t / (move->vitesse * std::max(move->turbo, 0.1f)), 0.15f, 1.0f);
        }
    }
    input.SetAxis("Horizontal", dir.x * axis);
    input.SetAxis("Vertical", dir.z * axis);

    // The capsule still reads grounded for a frame or two after take-off.
    if (grounded && now > nextJump_ - 0.15) airborneJump_ = false;
    const bool gapAhead = !GroundAhead(world, pos, dir, 0.8f);
    const bool wall = WallAhead(world, pos, dir, hero);
    // Pickups float within reach of a run; only a ledge on the way calls for a jump up.
    const bool onRoute = aim != target.position;
    const bool above = dist < 3.0f && aim.y > pos.y + (onRoute ? 0.8f : 2.2f);
    const bool jumpNow = leap ? (gapAhead || wall || above) : (wall || above || threatAhead || stuckChecks_ >= 1);
    if (grounded && now >= nextJump_ && jumpNow) {
        input.Tap(sk::Key::Space);
        nextJump_ = now + 0.3;
        airborneJump_ = true;
        doubleJumpEdge_ = edgeKind == Edge::Kind::DoubleJump || aim.y > pos.y + 1.4f;
    } else if (!grounded && airborneJump_ && move->playerMouvement.y <= 0.5f &&
               (doubleJumpEdge_ || !GroundAhead(world, pos, dir, 1.5f))) {
        // At the top of the first jump with no landing under it: the second one.
        input.Tap(sk::Key::Space);
        airborneJump_ = false;
    }
    // Something in stone range (an animal closing in): throw at it, as the throw button would.
    bool targetInRange = false;
    for (const auto& c : move->listeCible) targetInRange = targetInRange || static_cast<bool>(c);
    if (threatAhead && now > shieldAt_ + 3.0) {
        input.Tap(sk::Key::E);   // the shield, when the stock has one
        shieldAt_ = now;
    }
    if (run.throwStones && targetInRange && now > throwAt_ + 0.5) {
        input.Tap(sk::Key::H);
        throwAt_ = now;
    }
    {
        char buf[200];
        std::snprintf(buf, sizeof buf, "tgt=(%.1f,%.1f,%.1f) aim=(%.1f,%.1f,%.1f) edge=%d direct=%d route=%zu gr=%d",
                      target.position.x, target.position.y, target.position.z, aim.x, aim.y, aim.z,
                      static_cast<int>(edgeKind), direct ? 1 : 0, route_.size(), grounded ? 1 : 0);
        debug_ = buf;
    }
    if (edgeKind == Edge::Kind::Slide && grounded && now > slideAt_ + 1.0) {
        input.Tap(sk::Key::LeftCtrl);
        slideAt_ = now;
    }
}

}  // namespace skarvel
