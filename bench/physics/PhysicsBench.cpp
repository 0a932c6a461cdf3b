// Physics figures: one fixed step of a crowded scene, and a frame of capsule moves across a big
// level. Seeded and fixed-step, so every run simulates the same thing.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kStep = 0.02f;

// Counts what the trigger volumes hear, so the events are part of what is measured.
class Tally : public sk::Component {
public:
    static inline long events = 0;
    void OnTriggerEnter(sk::Collider&) override { ++events; }
    void OnTriggerStay(sk::Collider&) override { ++events; }
    void OnTriggerExit(sk::Collider&) override { ++events; }
    void OnCollisionEnter(sk::Collision&) override { ++events; }
};

sk::BoxCollider* AddBox(sk::World& w, const glm::vec3& pos, const glm::vec3& size, bool trigger = false) {
    sk::GameObject* o = w.CreateObject(trigger ? "Zone" : "Box");
    o->transform.SetPosition(pos);
    auto* b = o->AddComponent<sk::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return b;
}

// 2,000 dynamic bodies (spheres and boxes) dropped in a walled 60 x 60 yard over 500 trigger
// volumes. Arg 0: the first 100 steps, while everything falls, lands and piles up; arg 1: later,
// once the pile has settled.
void BM_FixedStep_2000Bodies_500Triggers(benchmark::State& state) {
    auto world = std::make_unique<sk::World>(7);
    world->AddSystem<sk::PhysicsWorld>();
    sk::Random rng(42);
    AddBox(*world, {0, -0.5f, 0}, {64, 1, 64});
    for (int s = 0; s < 4; ++s) {
        const float a = s < 2 ? (s == 0 ? -31.0f : 31.0f) : 0.0f;
        const float b = s >= 2 ? (s == 2 ? -31.0f : 31.0f) : 0.0f;
        AddBox(*world, {a, 5, b}, s < 2 ? glm::vec3(1, 10, 64) : glm::vec3(64, 10, 1));
    }
    for (int i = 0; i < 500; ++i) {
        auto* z = AddBox(*world, {rng.Range(-28.0f, 28.0f), rng.Range(0.5f, 6.0f), rng.Range(-28.0f, 28.0f)},
                         {rng.Range(1.0f, 4.0f), rng.Range(1.0f, 3.0f), rng.Range(1.0f, 4.0f)}, true);
        z->gameObject().AddComponent<Tally>();
    }
    for (int i = 0; i < 2000; ++i) {
        sk::GameObject* o = world->CreateObject("Body");
        o->transform.SetPosition({rng.Range(-28.0f, 28.0f), rng.Range(1.0f, 20.0f), rng.Range(-28.0f, 28.0f)});
        if (i % 2)
            o->AddComponent<sk::SphereCollider>()->radius = 0.4f;
        else
            o->AddComponent<sk::BoxCollider>()->size = {0.7f, 0.7f, 0.7f};
        o->AddComponent<sk::Rigidbody>();
    }
    if (state.range(0) == 1) world->RunFrames(600, kStep);
    Tally::events = 0;
    for (auto _ : state) world->Step(kStep);   // one frame = exactly one fixed step
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(Tally::events) / state.iterations());
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FixedStep_2000Bodies_500Triggers)->Arg(0)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedStep_2000Bodies_500Triggers)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

// A level of 5,000 boxes (a 50 x 50 floor of tiles and 2,500 obstacles on it) and 1,000
// capsules; one iteration is every capsule making one Move of a running frame (6 units/s at
// 60 frames/s, with a push towards the ground), turning when it is blocked.
void BM_CapsuleMove_1000Capsules_5000Boxes(benchmark::State& state) {
    auto world = std::make_unique<sk::World>(7);
    auto& physics = world->AddSystem<sk::PhysicsWorld>();
    sk::Random rng(1234);
    for (int x = 0; x < 50; ++x)
        for (int z = 0; z < 50; ++z) AddBox(*world, {x * 4.0f - 98.0f, -0.5f, z * 4.0f - 98.0f}, {4, 1, 4});
    for (int i = 0; i < 2500; ++i) {
        const glm::vec3 size{rng.Range(0.3f, 2.5f), rng.Range(0.2f, 3.0f), rng.Range(0.3f, 2.5f)};
        AddBox(*world, {rng.Range(-98.0f, 98.0f), size.y * 0.5f, rng.Range(-98.0f, 98.0f)}, size);
    }
    std::vector<sk::CharacterController*> capsules;
    std::vector<glm::vec3> heading;
    for (int i = 0; i < 1000; ++i) {
        sk::GameObject* o = world->CreateObject("Runner");
        o->transform.SetPosition({rng.Range(-95.0f, 95.0f), 1.2f + rng.Range(0.0f, 3.0f), rng.Range(-95.0f, 95.0f)});
        auto* cc = o->AddComponent<sk::CharacterController>();
        cc->height = 2.0f;
        cc->radius = 0.5f;
        capsules.push_back(cc);
        const float a = rng.Range(0.0f, 6.2831853f);
        heading.push_back({std::cos(a), 0, std::sin(a)});
    }
    world->Step(kStep);
    physics.SyncTransforms();
    long moves = 0;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (size_t i = 0; i < capsules.size(); ++i) {
            const sk::CollisionFlags f = capsules[i]->Move(heading[i] * (6.0f * dt) + glm::vec3(0, -0.2f, 0));
            if (sk::Any(f & sk::CollisionFlags::Sides)) heading[i] = glm::vec3(-heading[i].z, 0, heading[i].x);
            ++moves;
        }
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["us/move"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_CapsuleMove_1000Capsules_5000Boxes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
