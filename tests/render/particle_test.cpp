#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/ParticleSystem.h"

namespace {

using rendertest::RenderWorld;

class Particles : public RenderWorld {
protected:
    sk::ParticleSystem* Make(bool playOnAwake = true) {
        sk::GameObject* o = world.CreateObject("Fx");
        o->InitActive(false);   // fields first, then wake (as a scene load does)
        auto* p = o->AddComponent<sk::ParticleSystem>();
        p->playOnAwake = playOnAwake;
        p->seed = 7;
        return p;
    }
};

TEST_F(Particles, ABurstEmitsOnceAndAOneShotEndsWhenItsParticlesDie) {
    sk::ParticleSystem* p = Make();
    p->burstCount = 30;
    p->emissionRate = 0;
    p->looping = false;
    p->duration = 0.5f;
    p->startLifetime = 1.0f;
    p->destroyWhenDone = true;
    p->gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(p->particleCount(), 30);
    EXPECT_TRUE(p->isPlaying());
    sk::Ref<sk::GameObject> fx(&p->gameObject());
    world.RunFor(0.7);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_EQ(p->particleCount(), 30);   // no second burst
    world.RunFor(0.6);
    EXPECT_FALSE(fx);   // done: the effect removed its object
}

// A stream emits emissionRate particles a second while playing, and nothing once stopped; the
// particles alive keep flying unless cleared.
TEST_F(Particles, AStreamFollowsItsRateUntilStopped) {
    sk::ParticleSystem* p = Make();
    p->emissionRate = 60;
    p->startLifetime = 10;
    p->maxParticles = 1000;
    p->gameObject().SetActive(true);
    world.RunFrames(60);   // one second
    EXPECT_NEAR(p->particleCount(), 60, 1);
    p->Stop();
    world.RunFrames(30);
    EXPECT_NEAR(p->particleCount(), 60, 1);
    p->Stop(true);
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    world.RunFrames(30);
    EXPECT_NEAR(p->particleCount(), 30, 1);
}

TEST_F(Particles, StaysWithinMaxParticlesAndPausesWithTheGame) {
    sk::ParticleSystem* p = Make(false);
    p->emissionRate = 1000;
    p->maxParticles = 50;
    p->startLifetime = 5;
    p->gameObject().SetActive(true);
    world.Step();
    EXPECT_EQ(p->particleCount(), 0);   // not playing on awake
    p->Play();
    world.RunFrames(30);
    EXPECT_EQ(p->particleCount(), 50);
    const glm::vec3 before = p->particles()[0].position;
    world.time().SetTimeScale(0.0f);
    world.RunFrames(10);
    world.RunFrames(1);
    EXPECT_EQ(p->particles()[0].position, before);
}

// The same seed gives the same effect: replays and screenshots do not change from run to run, and
// effects never draw from the game's own random sequence.
TEST_F(Particles, ASeedMakesTheEffectRepeatable) {
    auto run = [this](uint32_t seed) {
        sk::ParticleSystem* p = Make();
        p->seed = seed;
        p->burstCount = 5;
        p->shape = sk::ParticleShape::Sphere;
        p->gameObject().SetActive(true);
        world.RunFrames(3);
        std::vector<glm::vec3> out;
        for (auto& q : p->particles()) out.push_back(q.position);
        world.Destroy(&p->gameObject());
        world.Step();
        return out;
    };
    sk::World fresh;   // the same seed as the test's world
    const auto a = run(11), b = run(11), c = run(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(world.random().Range(0, 1000000), fresh.random().Range(0, 1000000));
}

// Each live particle is a camera-facing quad that shrinks and fades over its life.
TEST_F(Particles, ParticlesBecomeCameraFacingQuads) {
    sk::GameObject* cam = world.CreateObject("Cam");
    cam->transform.localPosition = {0, 0, -10};
    cam->AddComponent<sk::Camera>();
    sk::ParticleSystem* p = Make();
    p->burstCount = 8;
    p->emissionRate = 0;
    p->startSize = 1.0f;
    p->endSize = 0.0f;
    p->startSpeed = 0.0f;
    p->gameObject().SetActive(true);
    world.Step();
    sk::FrameBuilder builder(*pictures);
    const sk::RenderFrame& f = builder.Build(world, 1.0f);
    ASSERT_EQ(f.spriteQuads.size(), 8u * 4u);
    ASSERT_EQ(f.spriteBatches.size(), 1u);
    EXPECT_EQ(f.spriteBatches[0].quadCount, 8u);
    const float w0 = glm::length(f.spriteQuads[1].position - f.spriteQuads[0].position);
    EXPECT_NEAR(f.spriteQuads[0].position.z, f.spriteQuads[1].position.z, 1e-5f);   // faces the camera
    world.RunFor(0.5);
    const sk::RenderFrame& g = builder.Build(world, 1.0f);
    ASSERT_FALSE(g.spriteQuads.empty());
    EXPECT_LT(glm::length(g.spriteQuads[1].position - g.spriteQuads[0].position), w0);
    EXPECT_LT(g.spriteQuads[0].color.a, 1.0f);
}

}  // namespace
