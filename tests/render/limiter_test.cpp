#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/FrameLimiter.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/MeshRenderer.h"

namespace {

// A clock that only moves when the limiter sleeps, or when the test says a frame took time.
struct FakeTime {
    double now = 100.0;
    sk::FrameLimiter Limiter(double fps) {
        return sk::FrameLimiter(fps, [this] { return now; }, [this](double s) { now += s; });
    }
};

TEST(FrameLimiter, PacesFramesAtSixtyPerSecondWhateverTheWorkTakes) {
    FakeTime t;
    sk::FrameLimiter limiter = t.Limiter(60.0);
    limiter.Wait();
    const double start = t.now;
    for (int i = 0; i < 120; ++i) {
        t.now += 0.004;   // a quick frame: the limiter waits for the rest
        limiter.Wait();
    }
    EXPECT_NEAR(t.now - start, 2.0, 0.003);
}

// A frame that runs late moves the schedule on: the next frames are not rushed to catch up.
TEST(FrameLimiter, ALateFrameIsNotFollowedByABurst) {
    FakeTime t;
    sk::FrameLimiter limiter = t.Limiter(60.0);
    limiter.Wait();
    t.now += 0.2;   // a long stall (a scene load)
    const double late = limiter.Wait();
    EXPECT_NEAR(late, 0.2, 0.02);
    const double next = limiter.Wait();
    EXPECT_NEAR(next, 1.0 / 60.0, 0.002);
    limiter.Reset();
    EXPECT_NEAR(limiter.Wait(), 1.0 / 60.0, 1e-9);   // after a reset the first frame counts as one period
}

// A frame a little over its period (a busy moment in a level) is not followed by a short one:
// frames come evenly spaced or late, never bunched (beyond making up a sleep's overshoot).
TEST(FrameLimiter, ASlightlyLateFrameIsNotFollowedByAShortOne) {
    FakeTime t;
    sk::FrameLimiter limiter = t.Limiter(60.0);
    limiter.Wait();
    for (const double work : {0.004, 0.020, 0.004, 0.030, 0.017, 0.004}) {
        t.now += work;
        const double dt = limiter.Wait();
        EXPECT_GE(dt, 1.0 / 60.0 - 0.001) << "after " << work << " s of work";   // a sleep overshoot is made up
        EXPECT_LE(dt, std::max(work, 1.0 / 60.0) + 0.0015) << "after " << work << " s of work";
    }
}

// A loading frame is not waited for; the frame after it is paced from then on.
TEST(FrameLimiter, ASkippedFrameWaitsForNothing) {
    FakeTime t;
    sk::FrameLimiter limiter = t.Limiter(60.0);
    limiter.Wait();
    t.now += 0.002;
    const double before = t.now;
    EXPECT_NEAR(limiter.Skip(), 0.002, 1e-9);
    EXPECT_EQ(t.now, before);
    t.now += 0.050;   // the load
    EXPECT_NEAR(limiter.Skip(), 0.050, 1e-9);
    EXPECT_NEAR(limiter.Wait(), 1.0 / 60.0, 0.0005);
}

// The null renderer of headless runs draws nothing and never looks at the world.
TEST(NullRenderer, CostsNothingAndCapturesNothing) {
    sk::World world;
    auto& r = world.AddSystem<sk::NullRenderer>();
    world.CreateObject("Box")->AddComponent<sk::MeshRenderer>();
    world.RunFrames(3);
    sk::Picture pic;
    EXPECT_FALSE(r.Capture(pic));
    EXPECT_EQ(r.stats().meshes, 0);
    EXPECT_EQ(r.stats().drawCalls, 0);
}

}  // namespace
