// Physics components in scene data: fields load, mistakes name the file, object and field.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PhysicsFixture.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/RegisterPhysics.h"

namespace physics_test {
namespace {

// Writes small scene files to disk, loads them through the real data layer and checks what ends up
// in the world. Each test gets its own folder and a registry filled with the physics components;
// Load wraps the given objects in a scene, writes it and hands back the error text, which is empty
// on success. One test reads the loaded fields back and then steps the simulation, the other feeds
// in wrong values and looks for useful error text. The data layer has to be installed before the
// first Load.
class PhysicsData : public PhysicsTest {
protected:
    void SetUp() override {
        sk::RegisterPhysicsComponents(registry);
        // The process id and the test name go into the folder name, so test processes running side
        // by side do not overwrite each other's scene.
        root = std::filesystem::temp_directory_path() /
               ("skarvel-physics-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        // An output stream does not create missing folders, so scenes/ must exist before Load
        // writes into it.
        std::filesystem::create_directories(root / "scenes");
        sk::InstallDataLayer(world, root.string(), registry);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string Load(const std::string& objects) {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // LoadScene opens the file.
        std::ofstream(root / "scenes/S.json") << "{\"objects\": [" << objects << "]}";
        return world.scenes().LoadScene("S") ? "" : world.scenes().lastError();
    }

    sk::ComponentRegistry registry;
    std::filesystem::path root;
};

TEST_F(PhysicsData, EveryComponentLoadsItsFields) {
    ASSERT_EQ(Load(R"(
      {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
      {"name": "Star", "position": [0, 1, 6], "components": [
         {"type": "SphereCollider", "isTrigger": true, "radius": 0.75, "center": [0, 0.25, 0]}]},
      {"name": "Coin", "position": [3, 4, 0], "components": [
         {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": "Z"},
         {"type": "Rigidbody", "mass": 2, "useGravity": false, "isKinematic": false, "drag": 0.5,
          "constraints": ["FreezeRotation", "FreezePositionY"], "centerOfMass": [0, 0.1, 0]}]},
      {"name": "Player", "position": [0, 1, 0], "components": [
         {"type": "CharacterController", "height": 1.8, "radius": 0.4, "center": [0, 0.1, 0], "skinWidth": 0.05,
          "stepOffset": 0.35, "slopeLimit": 50}]})"),
              "");
    auto* star = world.Find("Star")->GetComponent<sk::SphereCollider>();
    EXPECT_TRUE(star->isTrigger);
    EXPECT_FLOAT_EQ(star->radius, 0.75f);
    EXPECT_EQ(star->center, glm::vec3(0, 0.25f, 0));
    auto* coin = world.Find("Coin");
    EXPECT_EQ(coin->GetComponent<sk::CapsuleCollider>()->direction, sk::CapsuleAxis::Z);
    auto* rb = coin->GetComponent<sk::Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass, 2.0f);
    EXPECT_FALSE(rb->useGravity);
    // The list of names in the data is combined into one set of flags.
    EXPECT_EQ(rb->constraints, sk::RigidbodyConstraints::FreezeRotation | sk::RigidbodyConstraints::FreezePositionY);
    auto* cc = world.Find("Player")->GetComponent<sk::CharacterController>();
    EXPECT_FLOAT_EQ(cc->height, 1.8f);
    EXPECT_FLOAT_EQ(cc->stepOffset, 0.35f);
    EXPECT_EQ(cc->center, glm::vec3(0, 0.1f, 0));
    // Loaded objects are simulated: the capsule stands on the floor, the star is in the world.
    EXPECT_EQ(physics.colliderCount(), 4u);
    // Only Coin has a Rigidbody; the character controller counts as a collider but not as a body.
    EXPECT_EQ(physics.bodyCount(), 1u);
    // The capsule's centre is at 1 + 0.1 = 1.1 and half its height is 0.9, so its feet start at
    // 0.2 above the floor's top at 0. Moving down 0.1 a frame closes that gap in about two frames;
    // the rest keep it pressed down.
    for (int i = 0; i < 20; ++i) {
        cc->Move({0, -0.1f, 0});
        Steps(1);
    }
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(PhysicsData, BadValuesNameTheFileObjectAndField) {
    const std::string err = Load(R"({"name": "Coin", "components": [{"type": "Rigidbody", "constraints": ["FreezeUp"]}]})");
    EXPECT_NE(err.find("S.json"), std::string::npos) << err;
    EXPECT_NE(err.find("Coin"), std::string::npos) << err;
    EXPECT_NE(err.find("constraints"), std::string::npos) << err;
    // A failed load leaves nothing behind, neither the object named before the bad field nor a
    // collider.
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_EQ(physics.colliderCount(), 0u);

    // A single number where three are expected is an error and is not spread over the axes.
    const std::string err2 = Load(R"({"name": "Wall", "components": [{"type": "BoxCollider", "size": 3}]})");
    EXPECT_NE(err2.find("size"), std::string::npos) << err2;
    const std::string err3 = Load(R"({"name": "Pill", "components": [{"type": "CapsuleCollider", "direction": "W"}]})");
    EXPECT_NE(err3.find("direction"), std::string::npos) << err3;
}

}  // namespace
}  // namespace physics_test
