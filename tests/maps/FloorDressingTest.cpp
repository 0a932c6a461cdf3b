// The floors' set dressing as the game loads them: each floor has trees and props of its own, all
// of it pictures only (nothing to collide with, no tag, nothing but mesh renderers), and from the
// level's opening camera the ground reaches out into the fog everywhere below the horizon, so the
// world's edge never shows. A road's markings are painted into its asphalt, not laid on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/AssetLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/SurfaceGenerator.h"
#include "player/PlayFixture.h"

namespace skarvel::test {
namespace {

const char* const kFloors[] = {"A", "B", "C", "D", "E", "F"};

class FloorDressing : public ::testing::Test {
protected:
    // The shipped floor `floor` as its first level opens: launched, or a few frames in, under the
    // camera the level opens with.
    void Open(const std::string& floor, bool launch = true) {
        f_ = std::make_unique<PlayLevelFixture>();
        f_->Open(PlayLevel([&](ParametreLevels& p) {
            p.Level = floor + "1";
            p.decompteGeneral = 600;
        }), launch);
        if (!launch) f_->game->RunFrames(10);
    }
    sk::Transform* Scenery(const std::string& floor) {
        sk::GameObject* root = f_->World().Find(floor);
        return root ? root->transform.Find("Course/Scenery") : nullptr;
    }

    std::unique_ptr<PlayLevelFixture> f_;
};

// A piece's look: its mesh, colour and surface.
std::string Look(const sk::MeshRenderer& r) {
    std::ostringstream s;
    const sk::Color& c = r.material.color;
    s << static_cast<int>(r.mesh) << ":" << std::lround(c.r * 255) << "," << std::lround(c.g * 255) << "," << std::lround(c.b * 255)
      << ":" << r.material.surface;
    return s.str();
}

struct Box {
    glm::vec3 lo, hi;
};

// The world box round a mesh drawn with `model`.
Box WorldBox(sk::MeshKind kind, const glm::mat4& model) {
    glm::vec3 lo, hi;
    sk::MeshBuilder::Bounds(kind, lo, hi);
    const glm::vec3 centre = glm::vec3(model * glm::vec4((lo + hi) * 0.5f, 1.0f));
    const glm::vec3 half = (hi - lo) * 0.5f;
    const glm::vec3 extent = glm::abs(glm::vec3(model[0])) * half.x + glm::abs(glm::vec3(model[1])) * half.y +
                             glm::abs(glm::vec3(model[2])) * half.z;
    return {centre - extent, centre + extent};
}

void Walk(const sk::Transform& t, const std::function<void(const sk::GameObject&)>& visit) {
    visit(t.gameObject());
    for (const sk::Transform* c : t.children()) Walk(*c, visit);
}

TEST_F(FloorDressing, EachFloorHasPropsOfItsOwnAndNoneCanBeTouched) {
    std::map<std::string, std::set<std::string>> looks;
    for (const char* floor : kFloors) {
        SCOPED_TRACE(floor);
        Open(floor);
        sk::Transform* scenery = Scenery(floor);
        ASSERT_NE(scenery, nullptr);
        std::ostringstream bad;
        int props = 0, lollipops = 0;
        for (const sk::Transform* prop : scenery->children()) {
            ++props;
            // The trees every floor once shared: a lone ball on a lone stick.
            std::multiset<sk::MeshKind> kinds;
            for (const sk::Transform* part : prop->children())
                if (auto* r = part->gameObject().GetComponent<sk::MeshRenderer>()) kinds.insert(r->mesh);
            if (kinds == std::multiset<sk::MeshKind>{sk::MeshKind::Sphere, sk::MeshKind::Cylinder}) ++lollipops;
            Walk(*prop, [&](const sk::GameObject& o) {
                if (!o.tag.empty() && o.tag != "Untagged") bad << "\n  " << o.name << " has the tag " << o.tag;
                for (const auto& c : o.components()) {
                    if (auto* r = dynamic_cast<const sk::MeshRenderer*>(c.get())) {
                        looks[floor].insert(Look(*r));
                        continue;
                    }
                    bad << "\n  " << o.name << " has a " << typeid(*c).name();
                }
            });
        }
        EXPECT_TRUE(bad.str().empty()) << "set dressing that is more than a picture:" << bad.str();
        EXPECT_GT(props, 60) << "a bare floor";
        EXPECT_EQ(lollipops, 0) << "lollipop trees";
        f_.reset();
    }
    // A screenshot tells the floors apart: every floor dresses itself in looks no other uses.
    for (const char* floor : kFloors) {
        int own = 0;
        for (const std::string& look : looks[floor])
            own += std::none_of(std::begin(kFloors), std::end(kFloors),
                                [&](const char* other) { return other != floor && looks[other].count(look); });
        EXPECT_GE(own, 5) << floor << " has hardly a prop of its own";
    }
}

// From the camera the level opens with, every point of the ground plane in view and short of
// the fog's end lies under some opaque mesh: below the horizon there is no sky to see.
TEST_F(FloorDressing, TheOpeningCameraSeesGroundUpToTheFogEverywhere) {
    for (const char* floor : kFloors) {
        SCOPED_TRACE(floor);
        Open(floor, false);
        sk::World& w = f_->World();
        sk::PictureLibrary pictures(sk::AssetLibrary::DefaultRoot());
        sk::FrameBuilder builder(pictures);
        const sk::RenderFrame& frame = builder.Build(w, 16.0f / 9.0f);
        ASSERT_TRUE(frame.view.hasCamera);
        ASSERT_TRUE(frame.light.fog);
        std::vector<Box> boxes;
        for (const sk::MeshInstance& m : frame.opaque) boxes.push_back(WorldBox(m.kind, m.model));
        const glm::mat4 inverse = glm::inverse(frame.view.projection * frame.view.view);
        const float ground = -0.7f;   // the lake's top, the lowest ground a course has
        int open = 0, looked = 0;
        for (int iy = 0; iy < 24; ++iy)
            for (int ix = 0; ix < 32; ++ix) {
                const glm::vec2 ndc{-1.0f + (static_cast<float>(ix) + 0.5f) / 16.0f, -1.0f + (static_cast<float>(iy) + 0.5f) / 12.0f};
                glm::vec4 a = inverse * glm::vec4(ndc, -1.0f, 1.0f), b = inverse * glm::vec4(ndc, 1.0f, 1.0f);
                const glm::vec3 from = glm::vec3(a) / a.w, dir = glm::normalize(glm::vec3(b) / b.w - from);
                if (dir.y >= -1e-4f) continue;   // at or above the horizon
                const float t = (ground - from.y) / dir.y;
                if (t > frame.light.fogEnd) continue;   // the fog has it
                const glm::vec3 p = from + dir * t;
                ++looked;
                const bool covered = std::any_of(boxes.begin(), boxes.end(), [&](const Box& bx) {
                    return p.x >= bx.lo.x && p.x <= bx.hi.x && p.z >= bx.lo.z && p.z <= bx.hi.z && bx.hi.y >= ground - 0.1f;
                });
                if (!covered) ++open;
            }
        EXPECT_GT(looked, 100);
        EXPECT_EQ(open, 0) << open << " of " << looked << " rays below the horizon find no ground before the fog";
        f_.reset();
    }
}

// Every road's carriageway, kerb to kerb and end to end of its deck, is the top of a painted tile
// (its lines in the asphalt itself), and nothing thin lies on it: a marking laid over the road
// would be drawn a second time over the asphalt under it.
TEST_F(FloorDressing, EveryRoadIsPaintedAndNothingIsLaidOnIt) {
    int roads = 0;
    for (const char* floor : kFloors) {
        SCOPED_TRACE(floor);
        Open(floor);
        sk::World& w = f_->World();
        sk::GameObject* root = w.Find(floor);
        ASSERT_NE(root, nullptr);
        sk::Transform* lanes = root->transform.Find("Course/HazardSpots/TrafficLanes");
        if (!lanes) {
            f_.reset();
            continue;
        }
        std::vector<std::pair<std::string, Box>> drawn;   // every mesh of the floor
        for (sk::MeshRenderer* r : w.FindObjectsOfType<sk::MeshRenderer>())
            drawn.emplace_back(r->gameObject().name + (r->material.surface.empty() ? "" : ":" + r->material.surface),
                               WorldBox(r->mesh, r->transform().localToWorldMatrix()));
        for (const sk::Transform* road : lanes->children()) {
            const sk::Transform* deck = road->Find("Deck");
            if (!deck) continue;
            ++roads;
            SCOPED_TRACE(road->gameObject().name);
            const Box carriageway = WorldBox(sk::MeshKind::Box, deck->localToWorldMatrix());
            const float top = carriageway.hi.y, kerb = 0.2f;
            std::vector<Box> painted;
            for (const sk::Transform* part : road->children())
                if (auto* r = part->gameObject().GetComponent<sk::MeshRenderer>();
                    r && sk::SurfaceGenerator::Painted(r->material.surface))
                    painted.push_back(WorldBox(r->mesh, part->localToWorldMatrix()));
            int bare = 0;
            for (float x = carriageway.lo.x; x <= carriageway.hi.x; x += 0.5f)
                for (float z = carriageway.lo.z + kerb + 0.05f; z < carriageway.hi.z - kerb; z += 0.5f)
                    bare += std::none_of(painted.begin(), painted.end(), [&](const Box& b) {
                        return x >= b.lo.x && x <= b.hi.x && z >= b.lo.z && z <= b.hi.z && std::abs(b.hi.y - top) < 0.01f;
                    });
            EXPECT_EQ(bare, 0) << "points of the carriageway are not painted road";
            std::ostringstream laid;
            for (const auto& [name, b] : drawn) {
                const bool over = b.hi.x > carriageway.lo.x && b.lo.x < carriageway.hi.x && b.hi.z > carriageway.lo.z + kerb &&
                                  b.lo.z < carriageway.hi.z - kerb;
                if (over && b.lo.y > top - 0.05f && b.hi.y < top + 0.1f && !name.ends_with(":road") && !name.ends_with(":crossing"))
                    laid << " " << name;
            }
            EXPECT_TRUE(laid.str().empty()) << "laid on the road:" << laid.str();
        }
        f_.reset();
    }
    EXPECT_GE(roads, 5) << "the floors' roads were not found";
}

}  // namespace
}  // namespace skarvel::test
