// Every floor as the game loads it: the bonus manager's points stand on the course, the flag can
// be reached along the floor's waypoint graph within the character's real jump reach, and a runner
// holding Up on the first straight stays dry.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputCodes.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "items/GestionneurBonus.h"
#include "maps/FloorGraph.h"
#include "player/PlayFixture.h"

namespace skarvel::test {
namespace {

class FloorCourse : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        floor_ = GetParam();
        f_.Open(PlayLevel([&](ParametreLevels& p) {
            p.Level = floor_ + "1";
            p.Point_arriver = true;
        }));
        root_ = f_.World().Find(floor_);
        ASSERT_NE(root_, nullptr) << "floor scene " << floor_ << " not loaded";
        bonus_ = f_.World().FindObjectOfType<GestionneurBonus>(true);
        ASSERT_NE(bonus_, nullptr);
        physics_ = f_.World().GetSystem<sk::PhysicsWorld>();
        ASSERT_NE(physics_, nullptr);
        physics_->SyncTransforms();
        move_ = f_.hero->GetComponent<Deplacement>();
        ASSERT_NE(move_, nullptr);
    }

    // The height of the solid ground under `p` (looking from 1.2 above it), or NaN.
    float GroundUnder(glm::vec3 p, float above = 1.2f) const {
        sk::RaycastHit hit;
        if (!physics_->Raycast(p + glm::vec3(0, above, 0), glm::vec3(0, -1, 0), hit, above + 1.5f)) return NAN;
        return hit.point.y;
    }

    // What a character standing at `p` touches among the trigger volumes tagged `tag`.
    bool Touches(glm::vec3 p, const char* tag) const {
        sk::QueryFilter filter;
        filter.triggers = sk::QueryTriggers::Collide;
        for (sk::Collider* c : physics_->OverlapSphere(p + glm::vec3(0, 1.0f, 0), 0.45f, filter))
            if (c->isTrigger && c->gameObject().CompareTag(tag)) return true;
        return false;
    }

    // Air time of a jump (or, with `twice`, a double jump from the apex) landing `dy` higher.
    float AirTime(float dy, bool twice) const {
        const float v = move_->saut, g = -move_->Gravite;
        float t = 0.0f;
        if (twice) {
            t = v / g;
            dy -= v * v / (2 * g);
        }
        const float d = v * v - 2 * g * dy;
        if (d < 0) return -1.0f;
        return t + (v + std::sqrt(d)) / g;
    }

    // Why the edge cannot be travelled, or "".
    std::string Check(const Edge& e, const Graph& g) const {
        if (!g.points.count(e.to)) return "no target point";
        const glm::vec3 a = g.points.at(e.from), b = g.points.at(e.to);
        const float flat = glm::length(glm::vec2(b.x - a.x, b.z - a.z));
        if (e.kind == "walk" || e.kind == "slide") {
            float prev = GroundUnder(a);
            const int n = std::max(1, static_cast<int>(flat / 0.5f));
            for (int i = 1; i <= n; ++i) {
                glm::vec3 p = a + (b - a) * (static_cast<float>(i) / n);
                const float y = GroundUnder(glm::vec3(p.x, std::max(p.y, prev), p.z));
                if (std::isnan(y)) return "no ground at z " + std::to_string(p.z);
                // Down is always possible; up only as far as the capsule steps.
                if (y - prev > 0.4f) return "a step up of " + std::to_string(y - prev) + " at z " + std::to_string(p.z);
                if (Touches({p.x, y, p.z}, "Obstacle")) return "runs into an obstacle at z " + std::to_string(p.z);
                prev = y;
            }
            return "";
        }
        if (e.kind == "jump" || e.kind == "double-jump") {
            // A margin for a take-off that is not perfectly timed.
            const float t = AirTime(b.y - a.y, e.kind == "double-jump");
            if (t < 0) return "too high";
            const float reach = 0.85f * move_->vitesse * t;
            if (flat > reach) return "too far: " + std::to_string(flat) + " > " + std::to_string(reach);
            return "";
        }
        return "unknown edge kind";
    }

    std::string floor_;
    PlayLevelFixture f_;
    sk::GameObject* root_ = nullptr;
    GestionneurBonus* bonus_ = nullptr;
    sk::PhysicsWorld* physics_ = nullptr;
    Deplacement* move_ = nullptr;
};

TEST_P(FloorCourse, EveryBonusPointStandsOnTheCourse) {
    auto onGround = [&](const std::vector<sk::Ref<sk::GameObject>>& list, const char* what, float lift) {
        EXPECT_FALSE(list.empty()) << what;
        for (size_t i = 0; i < list.size(); ++i) {
            ASSERT_TRUE(list[i]) << what << " " << i << " is missing";
            const glm::vec3 p = list[i]->transform.position() - glm::vec3(0, lift, 0);
            const float y = GroundUnder(p);
            EXPECT_FALSE(std::isnan(y)) << what << " " << list[i]->name << " floats over nothing at " << p.z;
            if (!std::isnan(y)) {
                EXPECT_NEAR(y, p.y, 0.6f) << what << " " << list[i]->name;
                EXPECT_FALSE(Touches({p.x, y, p.z}, "Ocean")) << what << " " << list[i]->name << " is in the water";
            }
        }
    };
    onGround(bonus_->RepawnsPlayer, "respawn", 0.5f);
    onGround(bonus_->PositionSpawnPiege, "trap point", 0.0f);
    onGround(bonus_->SpawnPointPanier, "basket point", 0.0f);
    onGround(bonus_->spotLion, "lion spot", 0.0f);
    onGround(bonus_->spotTigre, "tiger spot", 0.0f);
    onGround(bonus_->spotPetitJaguar, "jaguar spot", 0.0f);
    onGround(bonus_->spotPetitJaguar1, "second jaguar spot", 0.0f);
    onGround(bonus_->spotLionFemelle, "lioness spot", 0.0f);
    EXPECT_GE(bonus_->PrefabPieges.size(), bonus_->PositionSpawnPiege.size());
    EXPECT_FALSE(bonus_->SpawnPiecesPosition.empty());
    for (auto& b : bonus_->SpawnPointPanier) {
        if (!b) continue;
        EXPECT_GE(b->transform.childCount(), 1) << b->name << " has no marker";
    }

    // A star field is only fair when all of it is floor a runner can reach: sample a grid.
    ASSERT_FALSE(bonus_->champsStars.empty());
    float area = 0.0f;
    for (auto& field : bonus_->champsStars) {
        ASSERT_TRUE(field);
        const glm::vec3 c = field->transform.position(), s = field->transform.lossyScale();
        area += s.x * s.z;
        for (int i = 0; i <= 4; ++i)
            for (int j = 0; j <= 4; ++j) {
                const glm::vec3 p{c.x + s.x * (i / 4.0f - 0.5f), 0.0f, c.z + s.z * (j / 4.0f - 0.5f)};
                const float y = GroundUnder({p.x, c.y - 1.0f, p.z});
                EXPECT_NEAR(y, c.y - 1.0f, 0.3f) << field->name << " at x " << p.x << " z " << p.z;
            }
    }
    EXPECT_GE(area, 800.0f) << "room for a star level's stars";
}

TEST_P(FloorCourse, TheFlagIsReachableAlongTheWaypoints) {
    sk::Transform* w = root_->transform.Find("Course/Waypoints");
    ASSERT_NE(w, nullptr) << floor_ << " has no waypoint graph";
    const Graph g = ReadGraph(*w);
    ASSERT_GE(g.points.size(), 3u);

    std::ostringstream bad;
    std::map<std::string, std::vector<std::string>> next;
    std::set<std::string> kinds;
    for (const Edge& e : g.edges) {
        const std::string why = Check(e, g);
        if (!why.empty()) bad << "\n  " << e.from << " -" << e.kind << "-> " << e.to << ": " << why;
        else next[e.from].push_back(e.to);
        kinds.insert(e.kind);
    }
    EXPECT_TRUE(bad.str().empty()) << floor_ << " has edges out of reach:" << bad.str();
    for (const auto& [name, p] : g.points)
        EXPECT_NEAR(GroundUnder(p), p.y, 0.3f) << floor_ << " waypoint " << name << " is not on the ground";

    // From the point nearest the first respawn to one inside the flag's reach.
    ASSERT_FALSE(bonus_->RepawnsPlayer.empty());
    const glm::vec3 spawn = bonus_->RepawnsPlayer[0]->transform.position();
    sk::GameObject* flag = root_->transform.Find("Finish") ? &root_->transform.Find("Finish")->gameObject() : nullptr;
    ASSERT_NE(flag, nullptr);
    const glm::vec3 goal = flag->transform.position();
    std::string start;
    float best = 1e9f;
    for (const auto& [name, p] : g.points)
        if (glm::distance(p, spawn) < best) best = glm::distance(p, spawn), start = name;
    ASSERT_LT(best, 2.0f) << "no waypoint at the spawn";
    std::set<std::string> seen{start};
    std::queue<std::string> todo;
    todo.push(start);
    bool reached = false;
    float furthest = spawn.z;
    while (!todo.empty()) {
        const std::string at = todo.front();
        todo.pop();
        const glm::vec3 p = g.points.at(at);
        furthest = std::max(furthest, p.z);
        if (std::abs(p.x - goal.x) < 3.5f && std::abs(p.z - goal.z) < 1.0f) reached = true;
        for (const std::string& n : next[at])
            if (seen.insert(n).second) todo.push(n);
    }
    EXPECT_TRUE(reached) << floor_ << ": the flag at z " << goal.z << " is out of reach; the graph ends at z " << furthest;
}

// The reach figures are not enough on their own: every jump of the graph is played by the real
// character from its take-off point, running towards the landing point (the second press of a
// double jump at the top of the first), and must land there dry.
TEST_P(FloorCourse, EveryJumpOfTheGraphIsMadeByTheCharacter) {
    sk::Transform* w = root_->transform.Find("Course/Waypoints");
    ASSERT_NE(w, nullptr);
    const Graph g = ReadGraph(*w);
    sk::ScriptedInput* in = f_.game->Input();
    ASSERT_NE(in, nullptr);
    sk::Ref<sk::GameObject> hero(f_.hero);
    auto* capsule = f_.hero->GetComponent<sk::CharacterController>();
    ASSERT_NE(capsule, nullptr);
    // Hits give a grace period during which the next fall would pass unseen; the life count tells.
    std::ostringstream bad;
    int jumps = 0;
    for (const Edge& e : g.edges) {
        if (e.kind != "jump" && e.kind != "double-jump") continue;
        ++jumps;
        const glm::vec3 a = g.points.at(e.from), b = g.points.at(e.to);
        ASSERT_TRUE(hero);
        hero->transform.SetPosition(a + glm::vec3(0, 0.05f, 0));
        move_->playerMouvement = glm::vec3(0.0f);
        f_.game->RunFrames(10);   // settle on the take-off point
        const int lives = f_.manager->Vie;
        const glm::vec2 d = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
        const float fell = std::min(a.y, b.y) - 1.5f;   // below both ends: in the water
        in->SetAxis("Horizontal", d.x);
        in->SetAxis("Vertical", d.y);
        f_.game->RunFrames(1);
        in->Tap(sk::Key::Space);
        if (e.kind == "double-jump") in->At(1 + static_cast<int>(60.0f * move_->saut / -move_->Gravite), [](auto& s) { s.Tap(sk::Key::Space); });
        // Run on until past the landing point, then let go and wait to stand.
        f_.game->RunUntil([&] {
            const glm::vec3 p = hero->transform.position();
            return glm::dot(glm::vec2(p.x - b.x, p.z - b.z), d) >= 0.0f || p.y < fell;
        }, 3.0);
        in->SetAxis("Horizontal", 0.0f);
        in->SetAxis("Vertical", 0.0f);
        f_.game->RunUntil([&] { return capsule->isGrounded() || hero->transform.position().y < fell; }, 2.0);
        f_.game->RunFrames(2);
        const glm::vec3 p = hero->transform.position();
        const int left = f_.manager->Vie;
        if (left != lives || std::abs(p.y - b.y) > 0.3f)
            bad << "\n  " << e.from << " -" << e.kind << "-> " << e.to << ": ended at (" << p.x << ", " << p.y << ", " << p.z
                << ") with " << left << " of " << lives << " lives";
        if (left < lives) f_.manager->Vie = lives;   // the next jump starts on a full count
    }
    EXPECT_GT(jumps, 0) << floor_ << " asks for no jump at all";
    EXPECT_TRUE(bad.str().empty()) << floor_ << " has jumps the character misses:" << bad.str();
}

// A slide edge goes under something a standing runner cannot pass: running it blocks, sliding
// it gets through.
TEST_P(FloorCourse, SlideEdgesPassOnlySliding) {
    sk::Transform* w = root_->transform.Find("Course/Waypoints");
    ASSERT_NE(w, nullptr);
    const Graph g = ReadGraph(*w);
    sk::ScriptedInput* in = f_.game->Input();
    ASSERT_NE(in, nullptr);
    sk::Ref<sk::GameObject> hero(f_.hero);
    for (const Edge& e : g.edges) {
        if (e.kind != "slide") continue;
        const glm::vec3 a = g.points.at(e.from), b = g.points.at(e.to);
        const glm::vec2 d = glm::normalize(glm::vec2(b.x - a.x, b.z - a.z));
        auto run = [&](bool slide) {
            hero->transform.SetPosition(a + glm::vec3(0, 0.05f, 0));
            move_->playerMouvement = glm::vec3(0.0f);
            f_.game->RunFrames(10);
            in->SetAxis("Horizontal", d.x);
            in->SetAxis("Vertical", d.y);
            f_.game->RunFrames(3);   // running, so a slide may start
            if (slide) in->Tap(sk::Key::LeftCtrl);
            const bool through = f_.game->RunUntil([&] {
                const glm::vec3 p = hero->transform.position();
                return glm::dot(glm::vec2(p.x - b.x, p.z - b.z), d) >= 0.0f;
            }, 2.0);
            in->SetAxis("Horizontal", 0.0f);
            in->SetAxis("Vertical", 0.0f);
            f_.game->RunFor(1.0);   // the slide ends before the next try
            return through;
        };
        ASSERT_TRUE(hero);
        EXPECT_FALSE(run(false)) << e.from << " -slide-> " << e.to << " is passed standing up";
        EXPECT_TRUE(run(true)) << e.from << " -slide-> " << e.to << " is not passed sliding";
    }
}

TEST_P(FloorCourse, RunningUpTheFirstStraightStaysDry) {
    ASSERT_NE(f_.game->Input(), nullptr);
    const int lives = f_.manager->Vie;
    sk::Ref<sk::GameObject> hero(f_.hero);
    f_.game->Input()->Press(sk::Key::Up);
    float lowest = 1e9f;
    ASSERT_TRUE(f_.game->RunUntil([&] {
        if (!hero) return true;
        lowest = std::min(lowest, hero->transform.position().y);
        return hero->transform.position().z > 48.0f;
    }, 15.0)) << "the runner never reached the end of the first straight";
    f_.game->Input()->Release(sk::Key::Up);
    ASSERT_TRUE(hero);
    EXPECT_GT(lowest, -0.2f) << "the runner dropped below the floor";
    EXPECT_EQ(static_cast<int>(f_.manager->Vie), lives) << "a life was lost on the first straight";
    EXPECT_FALSE(f_.perso->Intouchable) << "something hit the runner";
}

INSTANTIATE_TEST_SUITE_P(Maps, FloorCourse, ::testing::Values("A", "B", "C", "D", "E", "F"),
                         [](const auto& i) { return std::string(i.param); });

}  // namespace
}  // namespace skarvel::test
