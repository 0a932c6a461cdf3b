// The hazards of every floor as the game loads them: the traffic of each road runs from both of
// its ends to the limit at the other end and is gone, the ways over roads and pans start at a
// kerb where a runner can wait, every giant pan is crossed by the character walking over it
// before it drops (and it climbs back after), and the catalogue's traffic, animal and trap levels
// sit on floors that have them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "hazards/CarController.h"
#include "hazards/PlanesSpawnner.h"
#include "hazards/PoileGeante.h"
#include "hazards/SpawnA.h"
#include "hazards/TemplateTraits.h"
#include "hazards/_SpwanA.h"
#include "items/GestionneurBonus.h"
#include "levels/LevelGame.h"
#include "maps/FloorGraph.h"
#include "player/PlayFixture.h"

namespace skarvel::test {
namespace {

// What the warning sign does to the HUD it shows on, laid out on a 1280 x 720 screen: too big, or
// lying over another of the HUD's pictures or texts (a full-screen overlay aside).
std::string SignProblems(sk::GameObject& sign) {
    const glm::vec2 screen{1280.0f, 720.0f};
    auto* own = sign.GetComponent<sk::RectTransform>();
    if (!own) return " it has no place on the screen";
    const sk::UIRect at = own->ComputeScreenRect(screen);
    std::ostringstream bad;
    if (at.height() > 0.1f * screen.y) bad << " it is " << at.height() << " px tall";
    std::vector<sk::Transform*> todo{sign.transform.parent()};
    while (!todo.empty()) {
        sk::Transform* t = todo.back();
        todo.pop_back();
        for (sk::Transform* c : t->children()) todo.push_back(c);
        sk::GameObject& o = t->gameObject();
        if (&o == &sign || !o.activeInHierarchy()) continue;
        auto* g = o.GetComponent<sk::Graphic>();
        auto* rt = o.GetComponent<sk::RectTransform>();
        if (!g || !g->enabled() || !rt) continue;
        if (auto* text = o.GetComponent<sk::Text>(); text && text->text.empty()) continue;
        const sk::UIRect r = rt->ComputeScreenRect(screen);
        if (r.width() * r.height() > 0.25f * screen.x * screen.y) continue;
        const sk::UIRect both = at.Intersect(r);
        if (both.width() > 1.0f && both.height() > 1.0f) bad << " it lies over " << o.name;
    }
    return bad.str();
}

class FloorHazards : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        floor_ = GetParam();
        f_.Open(PlayLevel([&](ParametreLevels& p) {
            p.Level = floor_ + "1";
            p.Point_arriver = true;
            p.decompteGeneral = 600;
        }));
        root_ = f_.World().Find(floor_);
        ASSERT_NE(root_, nullptr);
        physics_ = f_.World().GetSystem<sk::PhysicsWorld>();
        ASSERT_NE(physics_, nullptr);
        physics_->SyncTransforms();
        sk::Transform* w = root_->transform.Find("Course/Waypoints");
        ASSERT_NE(w, nullptr);
        graph_ = ReadGraph(*w);
        for (auto* s : f_.World().FindObjectsOfType<_SpwanA>(true)) spawners_.push_back({s, &s->spwan1a, &s->Cars1});
        for (auto* s : f_.World().FindObjectsOfType<SpawnA>(true)) spawners_.push_back({s, &s->spwan1a, &s->Cars1});
    }

    // What stands under `p` (looking down from 1.2 above it).
    sk::GameObject* Under(glm::vec3 p) const {
        sk::RaycastHit hit;
        if (!physics_->Raycast(p + glm::vec3(0, 1.2f, 0), glm::vec3(0, -1, 0), hit, 2.7f)) return nullptr;
        return hit.gameObject();
    }
    static bool IsRoad(const sk::GameObject* o) {
        return o && o->name == "Deck" && o->transform.parent() &&
               o->transform.parent()->gameObject().name.rfind("Road", 0) == 0;
    }
    static PoileGeante* PanOf(sk::GameObject* o) { return o ? o->GetComponent<PoileGeante>() : nullptr; }

    // Distance along the walk edge a -> b to the first ground of the kind `is`, or -1.
    template <class Is>
    float FirstAlong(glm::vec3 a, glm::vec3 b, Is is, std::set<sk::GameObject*>* found = nullptr) const {
        const float len = glm::length(b - a);
        const int n = std::max(1, static_cast<int>(len / 0.25f));
        float first = -1.0f;
        for (int i = 0; i <= n; ++i) {
            const float t = static_cast<float>(i) / n;
            sk::GameObject* o = Under(a + (b - a) * t);
            if (!is(o)) continue;
            if (first < 0) first = t * len;
            if (found) found->insert(o);
        }
        return first;
    }

    struct Spawner {
        sk::Component* component;
        std::vector<sk::Ref<sk::GameObject>>* points;
        std::vector<sk::TemplateRef>* cars;
    };

    std::string floor_;
    PlayLevelFixture f_;
    sk::GameObject* root_ = nullptr;
    sk::PhysicsWorld* physics_ = nullptr;
    Graph graph_;
    std::vector<Spawner> spawners_;
};

// Cars leave both ends of every road, keep to their carriageway, and are removed by the limit at
// the far end; an ambulance on the road lights the warning sign, a small one that covers nothing
// else of the HUD.
TEST_P(FloorHazards, TrafficRunsEveryRoadFromBothEndsToItsLimit) {
    if (floor_ == "A") {
        EXPECT_TRUE(spawners_.empty()) << "the first floor has no roads";
        return;
    }
    ASSERT_FALSE(spawners_.empty()) << floor_ << " has no traffic";
    auto* planes = f_.World().FindObjectOfType<PlanesSpawnner>(true);
    ASSERT_NE(planes, nullptr);
    ASSERT_TRUE(planes->SpwannerCars) << "no race-ready spawner";
    auto* race = planes->SpwannerCars->GetComponent<_SpwanA>();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(std::any_of(race->Cars1.begin(), race->Cars1.end(),
                            [&](const sk::TemplateRef& t) { return TemplateDeclares(f_.World(), t, "Ambulance"); }))
        << "the race spawner's lane has no ambulance";
    EXPECT_EQ(planes->Spwanner.size() + 1, spawners_.size()) << "a spawner the course never switches on";
    auto* stage = f_.World().FindObjectOfType<GestionCamera>(true);
    ASSERT_NE(stage, nullptr);

    struct Seen {
        sk::Ref<CarController> car;
        CarController* raw;
        glm::vec3 first, last;
        double born;
        bool ambulance;
        float drift = 0.0f;
        bool gone = false;
    };
    std::vector<Seen> seen;
    int unsignalled = 0;
    std::string signFaults;
    bool signLookedAt = false;
    const double runFor = 45.0;
    for (int frame = 0; frame < static_cast<int>(runFor * 60); ++frame) {
        f_.game->RunFrames(1);
        const double now = frame / 60.0;
        for (Seen& s : seen) {
            if (s.gone) continue;
            if (!s.car) {
                s.gone = true;
                continue;
            }
            const glm::vec3 p = s.car->transform().position();
            s.drift = std::max(s.drift, std::abs(p.z - s.first.z));
            s.last = p;
            if (s.ambulance && !(stage->signalisation && stage->signalisation->activeSelf())) ++unsignalled;
            if (s.ambulance && !signLookedAt && stage->signalisation && stage->signalisation->activeSelf()) {
                signFaults = SignProblems(*stage->signalisation);
                signLookedAt = true;
            }
        }
        for (CarController* c : f_.World().FindObjectsOfType<CarController>()) {
            const bool known = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return !s.gone && s.car && s.raw == c; });
            if (known) continue;
            const glm::vec3 p = c->transform().position();
            seen.push_back({sk::Ref<CarController>(c), c, p, p, now, c->Ambulance});
        }
    }
    ASSERT_FALSE(seen.empty()) << floor_ << ": no car in " << runFor << " s";
    EXPECT_EQ(unsignalled, 0) << "an ambulance drove without its warning sign";
    EXPECT_TRUE(signLookedAt) << "no ambulance drove in " << runFor << " s";
    EXPECT_EQ(signFaults, "") << "the warning sign:" << signFaults;

    std::ostringstream bad;
    for (const Spawner& sp : spawners_)
        for (const auto& point : *sp.points) {
            ASSERT_TRUE(point);
            const glm::vec3 at = point->transform.position();
            const bool used = std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return glm::distance(s.first, at) < 1.0f; });
            if (!used) bad << "\n  no car from " << point->transform.parent()->gameObject().name << "/" << point->name;
        }
    for (const Seen& s : seen) {
        if (s.drift > 0.2f) bad << "\n  a car from x " << s.first.x << " left its carriageway by " << s.drift;
        if (s.born > runFor - 20.0) continue;   // may still be on its way
        if (!s.gone) bad << "\n  a car from x " << s.first.x << " z " << s.first.z << " is still about at x " << s.last.x;
        else if (s.last.x * s.first.x >= 0.0f || std::abs(s.last.x) < 40.0f)
            bad << "\n  a car from x " << s.first.x << " went at x " << s.last.x << ", short of the far limit";
    }
    EXPECT_TRUE(bad.str().empty()) << floor_ << ":" << bad.str();
}

// Where the waypoint graph crosses a road, the traffic leaves gaps long enough to walk across,
// and never keeps a runner waiting at the kerb for long.
TEST_P(FloorHazards, TrafficLeavesGapsWhereTheWayCrossesARoad) {
    struct Crossing {
        std::string edge;
        float z, x0, x1;
        double freeSince = 0.0;
        bool blocked = true;
        double longestWait = 0.0, waitingSince = 0.0;
    };
    std::vector<Crossing> crossings;
    for (const Edge& e : graph_.edges) {
        if (e.kind != "walk" || !graph_.points.count(e.to)) continue;
        const glm::vec3 a = graph_.points.at(e.from), b = graph_.points.at(e.to);
        std::set<sk::GameObject*> decks;
        if (FirstAlong(a, b, [](sk::GameObject* o) { return IsRoad(o); }, &decks) < 0) continue;
        for (sk::GameObject* d : decks)
            crossings.push_back({e.from + " -> " + e.to, d->transform.position().z, std::min(a.x, b.x), std::max(a.x, b.x)});
    }
    if (spawners_.empty()) {
        EXPECT_TRUE(crossings.empty());
        return;
    }
    ASSERT_FALSE(crossings.empty()) << floor_ << ": the way never crosses its roads";

    // A car is in the way while its body (a truck's half length at most, and a runner's width)
    // is over the crossing; the way is open once it has been clear for the time a runner needs
    // to walk the road's width.
    const float reach = 3.0f + 0.5f, halfRoad = 3.5f;
    const double walkOver = 1.2, start = 4.0, runFor = 60.0;
    for (int frame = 0; frame < static_cast<int>(runFor * 60); ++frame) {
        f_.game->RunFrames(1);
        const double now = frame / 60.0;
        const std::vector<CarController*> cars = f_.World().FindObjectsOfType<CarController>();
        for (Crossing& c : crossings) {
            const bool blocked = std::any_of(cars.begin(), cars.end(), [&](CarController* car) {
                const glm::vec3 p = car->transform().position();
                return std::abs(p.z - c.z) < halfRoad && p.x > c.x0 - reach && p.x < c.x1 + reach;
            });
            if (blocked) {
                c.blocked = true;
            } else if (c.blocked) {
                c.blocked = false;
                c.freeSince = now;
            }
            const bool open = !c.blocked && now - c.freeSince >= walkOver;
            if (now < start) {
                c.waitingSince = now;
            } else if (open) {
                c.waitingSince = now;
            } else {
                c.longestWait = std::max(c.longestWait, now - c.waitingSince);
            }
        }
    }
    std::ostringstream bad;
    for (const Crossing& c : crossings)
        if (c.longestWait > 8.0) bad << "\n  " << c.edge << " at z " << c.z << " waits up to " << c.longestWait << " s";
    EXPECT_TRUE(bad.str().empty()) << floor_ << ":" << bad.str();
}

// A walk edge over a road or a pan starts off it, close to its edge, so a runner can stand and
// wait there, and ends off it.
TEST_P(FloorHazards, WaysOverRoadsAndPansStartAtTheKerb) {
    std::ostringstream bad;
    for (const Edge& e : graph_.edges) {
        if (e.kind != "walk" || !graph_.points.count(e.to)) continue;
        const glm::vec3 a = graph_.points.at(e.from), b = graph_.points.at(e.to);
        struct Kind {
            const char* what;
            bool (*is)(sk::GameObject*);
            float reach;
        };
        const Kind kinds[] = {{"road", [](sk::GameObject* o) { return IsRoad(o); }, 3.0f},
                              {"pan", [](sk::GameObject* o) { return PanOf(o) != nullptr; }, 2.5f}};
        for (const Kind& k : kinds) {
            const float first = FirstAlong(a, b, k.is);
            if (first < 0) continue;
            // Standing at either end, a runner is clear of it by more than its own radius.
            const float clear = FirstAlong(b, a, k.is);
            if (first < 0.8f || clear < 0.8f) {
                bad << "\n  " << e.from << " -> " << e.to << " starts or ends on the edge of a " << k.what;
            } else if (first > k.reach) {
                bad << "\n  " << e.from << " -> " << e.to << " waits " << first << " before the " << k.what;
            }
        }
    }
    EXPECT_TRUE(bad.str().empty()) << floor_ << ":" << bad.str();
}

// Every giant pan lies on a walk edge of the graph; walking that edge, the character starts the
// pan's countdown, gets across dry, and the pan comes back up to where it was.
TEST_P(FloorHazards, EveryPanIsCrossedWalkingBeforeItDrops) {
    for (const Spawner& sp : spawners_) sp.points->clear();   // no traffic in the way
    const std::vector<PoileGeante*> pans = f_.World().FindObjectsOfType<PoileGeante>();
    ASSERT_FALSE(pans.empty()) << floor_ << " has no giant pan";
    sk::ScriptedInput* in = f_.game->Input();
    ASSERT_NE(in, nullptr);
    sk::Ref<sk::GameObject> hero(f_.hero);
    auto* capsule = f_.hero->GetComponent<sk::CharacterController>();
    ASSERT_NE(capsule, nullptr);
    auto idle = [](PoileGeante* p) {
        return !p->toucher && !p->chauffer && !p->plonger && std::abs(p->transform().position().y - p->positionDepart) < 0.01f;
    };

    std::set<PoileGeante*> covered;
    std::ostringstream bad;
    for (const Edge& e : graph_.edges) {
        if (e.kind != "walk" || !graph_.points.count(e.to)) continue;
        const glm::vec3 a = graph_.points.at(e.from), b = graph_.points.at(e.to);
        std::set<sk::GameObject*> under;
        if (FirstAlong(a, b, [](sk::GameObject* o) { return PanOf(o) != nullptr; }, &under) < 0) continue;
        std::vector<PoileGeante*> crossed;
        for (sk::GameObject* o : under) crossed.push_back(PanOf(o));
        ASSERT_TRUE(f_.game->RunUntil([&] { return std::all_of(crossed.begin(), crossed.end(), idle); }, 8.0));

        ASSERT_TRUE(hero);
        hero->transform.SetPosition(a + glm::vec3(0, 0.05f, 0));
        f_.game->RunFrames(10);
        const int lives = f_.manager->Vie;
        const glm::vec2 d = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
        std::set<PoileGeante*> started;
        in->SetAxis("Horizontal", d.x);
        in->SetAxis("Vertical", d.y);
        f_.game->RunUntil([&] {
            for (PoileGeante* p : crossed)
                if (p->toucher || p->chauffer) started.insert(p);
            const glm::vec3 p = hero->transform.position();
            return glm::dot(glm::vec2(p.x - b.x, p.z - b.z), d) >= 0.0f || p.y < b.y - 1.5f;
        }, 6.0);
        in->SetAxis("Horizontal", 0.0f);
        in->SetAxis("Vertical", 0.0f);
        f_.game->RunUntil([&] { return capsule->isGrounded() || hero->transform.position().y < b.y - 1.5f; }, 2.0);
        const glm::vec3 p = hero->transform.position();
        if (f_.manager->Vie != lives || std::abs(p.y - b.y) > 0.3f)
            bad << "\n  " << e.from << " -> " << e.to << ": ended at (" << p.x << ", " << p.y << ", " << p.z << ") with "
                << f_.manager->Vie << " of " << lives << " lives";
        for (PoileGeante* pan : crossed) {
            covered.insert(pan);
            if (!started.count(pan)) bad << "\n  " << e.from << " -> " << e.to << " never started " << pan->gameObject().name;
        }
        f_.manager->Vie = lives;
        if (!f_.game->RunUntil([&] { return std::all_of(crossed.begin(), crossed.end(), idle); }, 8.0))
            bad << "\n  after " << e.from << " -> " << e.to << " a pan did not come back up";
    }
    for (PoileGeante* pan : pans)
        if (!covered.count(pan)) bad << "\n  " << pan->gameObject().name << " is on no walk edge";
    EXPECT_TRUE(bad.str().empty()) << floor_ << ":" << bad.str();
}

// A swinging log across the way can be timed: walking under it from the waypoint before it, a
// runner setting off at one moment of its swing gets through untouched, at another it is hit.
TEST_P(FloorHazards, EverySwingingLogCanBeTimed) {
    for (const Spawner& sp : spawners_) sp.points->clear();   // no traffic in the way
    sk::Transform* group = root_->transform.Find("Course/HazardSpots/Destructibles");
    ASSERT_NE(group, nullptr);
    std::vector<sk::GameObject*> logs;
    for (sk::Transform* t : group->children())
        if (t->gameObject().name.rfind("Log", 0) == 0) logs.push_back(&t->gameObject());
    if (floor_ == "A") {
        EXPECT_TRUE(logs.empty()) << "the first floor swings nothing across its way";
        return;
    }
    ASSERT_FALSE(logs.empty()) << floor_ << " has no swinging log";
    sk::ScriptedInput* in = f_.game->Input();
    ASSERT_NE(in, nullptr);
    sk::Ref<sk::GameObject> hero(f_.hero);

    std::ostringstream bad;
    for (sk::GameObject* log : logs) {
        const glm::vec3 pivot = log->transform.position();
        // The walk edges passing under the middle of it.
        int edges = 0;
        for (const Edge& e : graph_.edges) {
            if (e.kind != "walk" || !graph_.points.count(e.to)) continue;
            const glm::vec3 a = graph_.points.at(e.from), b = graph_.points.at(e.to);
            if ((a.z - pivot.z) * (b.z - pivot.z) >= 0.0f) continue;
            const float t = (pivot.z - a.z) / (b.z - a.z);
            if (std::abs(a.x + (b.x - a.x) * t - pivot.x) > 2.0f) continue;   // under its low swing
            ++edges;
            const glm::vec2 d = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
            int passed = 0, hit = 0;
            for (int phase = 0; phase < 16; ++phase) {
                ASSERT_TRUE(hero);
                f_.game->RunUntil([&] { return !f_.perso->Intouchable; }, 5.0);
                hero->transform.SetPosition(a + glm::vec3(0, 0.05f, 0));
                f_.game->RunFrames(10 + phase * 8);
                const int lives = f_.manager->Vie;
                in->SetAxis("Horizontal", d.x);
                in->SetAxis("Vertical", d.y);
                // A hit sends the runner back to a respawn point: stop there.
                f_.game->RunUntil([&] {
                    return f_.manager->Vie < lives || hero->transform.position().z * d.y > (pivot.z + 1.2f * d.y) * d.y;
                }, 4.0);
                in->SetAxis("Horizontal", 0.0f);
                in->SetAxis("Vertical", 0.0f);
                f_.game->RunFrames(5);
                if (f_.manager->Vie < lives) ++hit;
                else ++passed;
                f_.manager->Vie = lives;
            }
            if (passed == 0) bad << "\n  " << log->name << " on " << e.from << " -> " << e.to << " lets nobody through";
            if (hit == 0) bad << "\n  " << log->name << " on " << e.from << " -> " << e.to << " never hits a runner";
        }
        if (edges == 0) bad << "\n  " << log->name << " at z " << pivot.z << " swings over no walk edge";
    }
    EXPECT_TRUE(bad.str().empty()) << floor_ << ":" << bad.str();
}

// The catalogue's levels of this floor: traffic exactly where the floor has roads, and every
// animal kind and the traps they ask for have their spots here.
TEST_P(FloorHazards, CatalogueLevelsMatchTheFloorsHazards) {
    GestionGame& g = f_.State();
    ASSERT_TRUE(g.TousLesLevels);
    auto* bonus = f_.World().FindObjectOfType<GestionneurBonus>(true);
    ASSERT_NE(bonus, nullptr);
    int levels = 0;
    for (const LevelPtr& l : g.TousLesLevels->TousLesLevels) {
        if (!l || l->isComingSoon || l->Level.rfind(floor_, 0) != 0) continue;
        ++levels;
        EXPECT_EQ(l->Cars, !spawners_.empty()) << l->Level;
        if (l->Animal) {
            const struct {
                bool on;
                const std::vector<sk::Ref<sk::GameObject>>& spots;
                const char* kind;
            } kinds[] = {{l->Lion, bonus->spotLion, "lion"},
                         {l->Tigre, bonus->spotTigre, "tiger"},
                         {l->PetitJaguar, bonus->spotPetitJaguar, "jaguar"},
                         {l->PetitJaguar1, bonus->spotPetitJaguar1, "second jaguar"},
                         {l->LionFemelle, bonus->spotLionFemelle, "lioness"}};
            for (const auto& k : kinds) {
                if (!k.on) continue;
                EXPECT_FALSE(k.spots.empty()) << l->Level << " wants a " << k.kind << " with no spot";
            }
        }
        if (l->SpawnLife) {
            EXPECT_FALSE(bonus->PositionSpawnPiege.empty()) << l->Level;
        }
    }
    EXPECT_GT(levels, 0) << "no level is played on " << floor_;
}

INSTANTIATE_TEST_SUITE_P(Maps, FloorHazards, ::testing::Values("A", "B", "C", "D", "E", "F"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
}  // namespace skarvel::test
