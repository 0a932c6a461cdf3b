#pragma once
// A bare world for the hazards: the game's own bootstrap and assets with no scene loaded, the
// long-lived game state with its jobs counters, and helpers to build or spawn hazards in it.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "progression/GestionneurJobs.h"

namespace skarvel::test {

class HazardsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions o;
        o.scene = "";
        o.seed = seed;
        game = std::make_unique<HeadlessGame>(o);
        state = &BuildGestionneur(*game);
    }

    sk::World& World() { return game->World(); }
    GestionneurJobs& Jobs() { return *state->jobs; }

    sk::GameObject* Spawn(const std::string& tpl, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
        sk::GameObject* o = World().Instantiate(tpl, at);
        EXPECT_NE(o, nullptr) << "template " << tpl;
        return o;
    }
    // A plain object with one component, woken at once.
    template <class T>
    T* Make(const std::string& name, glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
        sk::GameObject* o = World().CreateObject(name);
        o->transform.SetPosition(at);
        return o->AddComponent<T>();
    }
    // Live objects with this name and tag.
    size_t CountNamed(const std::string& name, const std::string& tag = "Car") {
        size_t n = 0;
        for (sk::GameObject* o : World().FindGameObjectsWithTag(tag))
            if (o->name == name && !o->destroying()) ++n;
        return n;
    }
    // A static floor, top face at `top`.
    sk::GameObject* Ground(float top = 0.0f, glm::vec3 centre = {0.0f, 0.0f, 0.0f}) {
        sk::GameObject* g = World().CreateObject("Ground");
        g->transform.SetPosition(centre + glm::vec3(0.0f, top - 0.5f, 0.0f));
        g->AddComponent<sk::BoxCollider>()->size = glm::vec3(200.0f, 1.0f, 200.0f);
        return g;
    }
    void Frames(int n) { game->RunFrames(n); }
    void Seconds(double s) { game->RunFor(s); }

    uint64_t seed = 7;
    std::unique_ptr<HeadlessGame> game;
    GestionGame* state = nullptr;
};

}  // namespace skarvel::test
