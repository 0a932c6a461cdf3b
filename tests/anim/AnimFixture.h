#pragma once
// A world with the animator system and objects animated by graphs written inline in the test.

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimGraphReader.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"

namespace sktest {

// Frames of 1/8 s keep normalised times exact in binary floating point.
constexpr float kFrame = 0.125f;

inline std::shared_ptr<const sk::AnimGraph> Graph(const std::string& json) {
    std::string error;
    auto g = sk::ReadAnimGraph(nlohmann::json::parse(json), "Test", error);
    EXPECT_TRUE(g) << error;
    return g;
}

class AnimWorld : public ::testing::Test {
protected:
    AnimWorld() { world.AddSystem<sk::AnimatorSystem>(); }

    sk::Animator* Animate(const std::string& graphJson, const std::string& name = "Obj") {
        auto* obj = world.CreateObject(name);
        auto* a = obj->AddComponent<sk::Animator>();
        a->SetController(Graph(graphJson));
        return a;
    }
    void Frames(int n) { world.RunFrames(n, kFrame); }

    sk::World world;
};

}  // namespace sktest
