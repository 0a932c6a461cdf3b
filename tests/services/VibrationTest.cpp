// Vibration: durations and on/off patterns reach the motor at the right frames, repeat loops
// until cancelled, and nothing at all happens without a motor.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "services/GamepadRumble.h"
#include "services/VibrationSystem.h"
#include "services/Vibrations.h"

namespace skarvel {
namespace {

class RecordingMotor : public VibrationMotor {
public:
    struct Call {
        int frame;
        int ms;   // -1: stop
    };
    explicit RecordingMotor(sk::World& w, std::vector<Call>& calls) : world_(w), calls_(calls) {}
    void Rumble(float, int ms) override { calls_.push_back({static_cast<int>(world_.time().frameCount), ms}); }
    void Stop() override { calls_.push_back({static_cast<int>(world_.time().frameCount), -1}); }
    bool Present() const override { return true; }

private:
    sk::World& world_;
    std::vector<Call>& calls_;
};

struct Rig {
    sk::World world;
    std::vector<RecordingMotor::Call> calls;
    VibrationSystem& system = InstallVibration(world, std::make_unique<RecordingMotor>(world, calls));
    Vibrations& vib = *world.CreateObject("Vibrations")->AddComponent<Vibrations>();
    std::vector<int> Durations() const {
        std::vector<int> out;
        for (auto& c : calls) out.push_back(c.ms);
        return out;
    }
    std::vector<RecordingMotor::Call> Rumbles() const {
        std::vector<RecordingMotor::Call> out;
        for (auto& c : calls)
            if (c.ms >= 0) out.push_back(c);
        return out;
    }
};

TEST(Vibration, DefaultAndTimedVibrationsGoStraightToTheMotor) {
    Rig r;
    r.vib.GoVibration();
    r.vib.Vibrate(int64_t{250});
    DefaultVibration(r.world);
    EXPECT_EQ(r.Durations(), (std::vector<int>{VibrationSystem::kDefaultMillis, 250, VibrationSystem::kDefaultMillis}));
    EXPECT_TRUE(r.vib.HasVibrator());
}

TEST(Vibration, PatternAlternatesOffAndOnOverFrames) {
    Rig r;
    r.world.Step();   // frame 1
    r.vib.Vibrate({100, 50, 200, 80}, -1);   // wait 100, on 50, wait 200, on 80
    EXPECT_TRUE(r.Rumbles().empty());
    r.world.RunFor(1.0);
    const auto on = r.Rumbles();
    ASSERT_EQ(on.size(), 2u);
    EXPECT_EQ(on[0].ms, 50);
    EXPECT_EQ(on[1].ms, 80);
    // 100 ms have passed at the end of the 6th 1/60 s frame, 350 ms at the end of the 21st.
    EXPECT_EQ(on[0].frame, 1 + 6);
    EXPECT_EQ(on[1].frame, 1 + 21);
    EXPECT_FALSE(r.system.playingPattern());
}

TEST(Vibration, RepeatLoopsFromItsIndexUntilCancelled) {
    Rig r;
    r.vib.Vibrate({0, 100, 100}, 1);   // on 100, off 100, on 100...
    r.world.RunFrames(57);   // 0.95 s
    EXPECT_EQ(r.Rumbles().size(), 5u);   // at 0, 200, 400, 600, 800 ms
    EXPECT_TRUE(r.system.playingPattern());
    r.vib.Cancel();
    const size_t n = r.calls.size();
    r.world.RunFor(1.0);
    EXPECT_EQ(r.calls.size(), n);
    EXPECT_EQ(r.calls.back().ms, -1);
}

TEST(Vibration, ALoopWithNoTimeInItPlaysOnceInsteadOfSpinning) {
    Rig r;
    r.vib.Vibrate({0, 0, 0}, 0);
    r.world.RunFrames(2);
    EXPECT_FALSE(r.system.playingPattern());
}

TEST(Vibration, WithoutASystemOrAPadNothingHappens) {
    sk::World world;
    auto& vib = *world.CreateObject("Vibrations")->AddComponent<Vibrations>();
    vib.Vibrate();
    vib.Vibrate({10, 10}, 0);
    vib.Cancel();
    DefaultVibration(world);
    // SDL's controller subsystem is not started here: the rumble finds no pad.
    GamepadRumble pad;
    EXPECT_FALSE(pad.Present());
    pad.Rumble(1.0f, 100);
    auto& sys = InstallVibration(world, std::make_unique<GamepadRumble>());
    EXPECT_FALSE(sys.HasMotor());
    vib.Vibrate();
    world.RunFrames(2);
}

}  // namespace
}  // namespace skarvel
