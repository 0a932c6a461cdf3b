#include <glm/gtc/matrix_transform.hpp>

#include "RenderFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/Billboard.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraProjector.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace {

using rendertest::RenderWorld;

class Frame : public RenderWorld {
protected:
    sk::Camera* MakeCamera(const std::string& name, glm::vec3 pos, glm::vec3 target, int depth = 0) {
        sk::GameObject* o = world.CreateObject(name);
        o->transform.localPosition = pos;
        o->transform.LookAt(target);
        auto* c = o->AddComponent<sk::Camera>();
        c->depth = depth;
        return c;
    }
    sk::MeshRenderer* MakeMesh(const std::string& name, sk::MeshKind kind, glm::vec3 pos, sk::Transform* parent = nullptr) {
        sk::GameObject* o = world.CreateObject(name, parent);
        o->transform.localPosition = pos;
        auto* m = o->AddComponent<sk::MeshRenderer>();
        m->mesh = kind;
        return m;
    }
    const sk::RenderFrame& Build() {
        if (!builder) builder = std::make_unique<sk::FrameBuilder>(*pictures);
        return builder->Build(world, 16.0f / 9.0f);
    }
    static const sk::MeshInstance* Drawn(const sk::RenderFrame& f, const std::string& name) {
        for (auto* list : {&f.opaque, &f.transparent})
            for (const auto& m : *list)
                if (m.owner && m.owner->name == name) return &m;
        return nullptr;
    }

    std::unique_ptr<sk::FrameBuilder> builder;
};

// The active camera object draws; switching which one is active switches the view, as the follow
// cameras and the overview camera of a stage do.
TEST_F(Frame, TheActiveCameraDrawsAndSwitchingObjectsSwitchesTheView) {
    sk::Camera* front = MakeCamera("Front", {0, 0, -10}, {0, 0, 0});
    sk::Camera* top = MakeCamera("Top", {0, 20, 0}, {0, 0, 0.01f});
    top->gameObject().SetActive(false);
    front->backgroundColor = {1, 0, 0, 1};
    top->backgroundColor = {0, 0, 1, 1};
    MakeMesh("Box", sk::MeshKind::Box, {0, 0, 0});

    const sk::RenderFrame& a = Build();
    ASSERT_TRUE(a.view.hasCamera);
    EXPECT_EQ(a.view.clearColor, glm::vec4(1, 0, 0, 1));
    EXPECT_NEAR(a.view.eye.z, -10.0f, 1e-4f);

    front->gameObject().SetActive(false);
    top->gameObject().SetActive(true);
    const sk::RenderFrame& b = Build();
    EXPECT_EQ(b.view.clearColor, glm::vec4(0, 0, 1, 1));
    EXPECT_NEAR(b.view.eye.y, 20.0f, 1e-4f);
    ASSERT_NE(Drawn(b, "Box"), nullptr);

    // Both active: the higher depth wins; none: nothing is drawn but the background.
    front->gameObject().SetActive(true);
    front->depth = 5;
    EXPECT_EQ(Build().view.clearColor, glm::vec4(1, 0, 0, 1));
    front->gameObject().SetActive(false);
    top->SetEnabled(false);
    const sk::RenderFrame& none = Build();
    EXPECT_FALSE(none.view.hasCamera);
}

// The camera looks along its forward axis: a box in front is drawn, one behind is culled, and the
// projection puts a point to the camera's right on the right of the picture.
TEST_F(Frame, CullsWhatTheCameraCannotSeeAndKeepsLeftAndRight) {
    sk::Camera* cam = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    MakeMesh("Ahead", sk::MeshKind::Sphere, {0, 0, 0});
    MakeMesh("Behind", sk::MeshKind::Sphere, {0, 0, -30});
    const sk::RenderFrame& f = Build();
    EXPECT_NE(Drawn(f, "Ahead"), nullptr);
    EXPECT_EQ(Drawn(f, "Behind"), nullptr);
    EXPECT_EQ(f.culledMeshes, 1);
    const glm::vec3 right = cam->WorldToViewportPoint({3, 0, 0}, 16.0f / 9.0f);
    const glm::vec3 up = cam->WorldToViewportPoint({0, 3, 0}, 16.0f / 9.0f);
    EXPECT_GT(right.x, 0.5f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(right.z, 10.0f, 1e-3f);
}

// Renderers read their object's active flag (and their parents') and their own enabled flag
// every frame; a child follows its parent's transform.
TEST_F(Frame, InactiveObjectsAndDisabledRenderersAreNotDrawn) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    sk::MeshRenderer* parent = MakeMesh("Parent", sk::MeshKind::Box, {1, 0, 0});
    MakeMesh("Child", sk::MeshKind::Cone, {0, 2, 0}, &parent->transform());
    ASSERT_NE(Drawn(Build(), "Child"), nullptr);
    EXPECT_NEAR(Drawn(Build(), "Child")->model[3].x, 1.0f, 1e-5f);
    EXPECT_NEAR(Drawn(Build(), "Child")->model[3].y, 2.0f, 1e-5f);

    parent->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(Build(), "Child"), nullptr);
    EXPECT_EQ(Drawn(Build(), "Parent"), nullptr);
    parent->gameObject().SetActive(true);
    parent->SetEnabled(false);
    EXPECT_EQ(Drawn(Build(), "Parent"), nullptr);
    EXPECT_NE(Drawn(Build(), "Child"), nullptr);
}

// See-through materials are drawn after the opaque ones, far to near.
TEST_F(Frame, SeeThroughMeshesAreSortedFarToNear) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        auto* m = MakeMesh("Glass" + std::to_string(i), sk::MeshKind::Box, {0, 0, static_cast<float>(i * 3)});
        m->material.color = {1, 1, 1, 0.5f};
    }
    const sk::RenderFrame& f = Build();
    ASSERT_EQ(f.transparent.size(), 3u);
    EXPECT_TRUE(f.opaque.empty());
    EXPECT_GT(f.transparent[0].distance, f.transparent[1].distance);
    EXPECT_GT(f.transparent[1].distance, f.transparent[2].distance);
}

// A character's blob shadow lies on the top of the ground right under it, not on the character
// itself, and fades as it rises.
TEST_F(Frame, BlobShadowsLieOnTheGroundBelow) {
    MakeCamera("Cam", {0, 5, -10}, {0, 0, 0});
    auto* ground = MakeMesh("Ground", sk::MeshKind::Box, {0, -0.5f, 0});
    ground->transform().localScale = {20, 1, 20};
    auto* body = MakeMesh("Character", sk::MeshKind::Capsule, {0, 1.0f, 0});
    auto* shadow = body->gameObject().AddComponent<sk::BlobShadow>();
    shadow->opacity = 0.6f;

    const sk::RenderFrame& low = Build();
    ASSERT_EQ(low.shadowQuads.size(), 4u);
    for (const auto& v : low.shadowQuads) EXPECT_NEAR(v.position.y, 0.02f, 1e-4f);
    const float nearAlpha = low.shadowQuads[0].color.a;

    body->transform().localPosition.y = 6.0f;
    const sk::RenderFrame& high = Build();
    ASSERT_EQ(high.shadowQuads.size(), 4u);
    EXPECT_LT(high.shadowQuads[0].color.a, nearAlpha);

    body->transform().localPosition.y = 30.0f;   // beyond maxDistance: no shadow
    EXPECT_TRUE(Build().shadowQuads.empty());
}

// An animator that only computes its pose (applyPose off) leaves the part's transform alone, and
// the part is drawn in the pose all the same.
TEST_F(Frame, PoseChannelsOfTheAnimatorMoveTheDrawnParts) {
    Write("anim/Bob.json", R"({
      "parameters": [],
      "states": [{"name": "Up", "length": 1, "loop": true,
                  "channels": [{"part": "Head", "offset": [[0, [0, 2, 0]], [1, [0, 2, 0]]],
                                "scale": [[0, [3, 3, 3]], [1, [3, 3, 3]]]}]}],
      "transitions": []
    })");
    world.AddSystem<sk::AnimatorSystem>();
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    sk::GameObject* body = world.CreateObject("Body");
    auto* anim = body->AddComponent<sk::Animator>();
    anim->applyPose = false;
    std::string error;
    ASSERT_TRUE(anim->SetController("Bob", error)) << error;
    MakeMesh("Head", sk::MeshKind::Sphere, {0, 1, 0}, &body->transform);
    world.Step();

    sk::Transform* head = body->transform.Find("Head");
    EXPECT_EQ(head->localPosition, glm::vec3(0, 1, 0));
    const sk::MeshInstance* drawn = Drawn(Build(), "Head");
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->model[3].y, 3.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec3(drawn->model[0])), 3.0f, 1e-4f);

    // With applyPose on the animator writes the pose itself and the drawing does not add it again.
    anim->applyPose = true;
    world.Step();
    EXPECT_NEAR(Drawn(Build(), "Head")->model[3].y, 3.0f, 1e-4f);
}

// A billboard faces the camera at its size; an upright one keeps the world's up even when the
// camera looks down on it.
TEST_F(Frame, BillboardsFaceTheCamera) {
    MakeCamera("Cam", {0, 8, -8}, {0, 0, 0});
    sk::GameObject* sign = world.CreateObject("Sign");
    auto* b = sign->AddComponent<sk::Billboard>();
    b->size = {2, 1};
    const sk::RenderFrame& f = Build();
    ASSERT_EQ(f.spriteQuads.size(), 4u);
    const glm::vec3 across = f.spriteQuads[1].position - f.spriteQuads[0].position;
    const glm::vec3 down = f.spriteQuads[3].position - f.spriteQuads[0].position;
    EXPECT_NEAR(glm::length(across), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::length(down), 1.0f, 1e-4f);
    const glm::vec3 toEye = glm::normalize(glm::vec3(0, 8, -8));
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(glm::cross(across, down)), toEye)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(down, toEye), 0.0f, 1e-4f);   // tilted back towards the camera
    b->upright = true;
    const sk::RenderFrame& g = Build();
    const glm::vec3 up = g.spriteQuads[0].position - g.spriteQuads[3].position;
    EXPECT_NEAR(up.x, 0.0f, 1e-4f);
    EXPECT_NEAR(up.z, 0.0f, 1e-4f);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f);
}

// World canvases (name tags) are placed through the drawing camera: its centre of view at the
// screen centre, one metre at 10 m spanning what the field of view says, nothing behind it.
TEST_F(Frame, TheProjectorPlacesWorldPointsLikeTheCamera) {
    sk::CameraProjector projector(world);
    glm::vec2 screen;
    float ppu = 0;
    EXPECT_FALSE(projector.Project({0, 0, 0}, screen, ppu));   // no camera yet
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    ASSERT_TRUE(projector.Project({0, 0, 0}, screen, ppu));
    EXPECT_NEAR(screen.x, 640.0f, 0.01f);
    EXPECT_NEAR(screen.y, 360.0f, 0.01f);
    EXPECT_NEAR(ppu, 720.0f / (2.0f * 10.0f * std::tan(glm::radians(30.0f))), 0.01f);
    ASSERT_TRUE(projector.Project({1, 1, 0}, screen, ppu));
    EXPECT_GT(screen.x, 640.0f);   // right is right, up is up (UI space)
    EXPECT_GT(screen.y, 360.0f);
    EXPECT_FALSE(projector.Project({0, 0, -20}, screen, ppu));
}

// No lights in a scene: a default sun and ambient, so nothing draws black. A directional light
// shines along its forward axis.
TEST_F(Frame, LightsAndFogComeFromTheScene) {
    MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    EXPECT_GT(Build().light.ambient.r, 0.0f);
    sk::GameObject* sun = world.CreateObject("Sun");
    sun->transform.LookAt({0, -1, 0});   // shining straight down
    auto* l = sun->AddComponent<sk::Light>();
    l->color = {1, 0.5f, 0, 1};
    auto* amb = world.CreateObject("Ambient")->AddComponent<sk::Light>();
    amb->type = sk::LightType::Ambient;
    amb->color = {0.1f, 0.2f, 0.3f, 1};
    const sk::RenderFrame& f = Build();
    EXPECT_NEAR(f.light.toSun.y, 1.0f, 1e-4f);
    EXPECT_EQ(f.light.sunColor, glm::vec3(1, 0.5f, 0));
    EXPECT_NEAR(f.light.ambient.b, 0.3f, 1e-5f);
    EXPECT_FALSE(f.light.fog);
}

}  // namespace
