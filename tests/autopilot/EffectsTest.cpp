// The effects of a shipped level while the bot plays it to its flag: with a window drawing them, a
// coin taken bursts, a landing raises dust, the coins sparkle and the result screen throws
// confetti, and a lava lake gives off embers where the camera sees it; with nothing drawing them
// (headless) not one particle lives, and the game plays exactly the same either way.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autopilot/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectBudget.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "game/LevelLaunchRequest.h"
#include "player/GestionneurOnePlayer.h"
#include "gamefixture/HeadlessGame.h"

namespace skarvel::test {
namespace {

HeadlessOptions EverythingUnlocked() {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"CalendarShow", 1}, {"NbEssai", 5}, {"Level", 44}};
    return o;
}

struct Seen {
    std::vector<glm::vec3> runner;   // the runner's feet every 0.1 s
    int coinsTaken = 0;
    int liveParticles = 0;           // summed over every sample
    bool burstOfACoin = false;       // a coin's pick-up burst with particles in it
    bool landingDust = false;
    bool confetti = false;           // on the result screen, after the flag
    bool won = false;
    bool sparklingCoin = false;
    int embers = 0;                  // sparks just risen off the lava, summed over every sample
    int embersOffScreen = 0;         // of them, out of the camera's view
    int embersOverTheCourse = 0;     // of them, risen from under something solid
};

// Where the sparks off a lava lake rose from, judged as soon as they leave it.
void LookAtEmbers(sk::World& w, const sk::ParticleSystem& ps, Seen& seen) {
    sk::Camera* camera = sk::Camera::Current(w);
    const auto* physics = w.Get<sk::PhysicsWorld>();
    for (const sk::ParticleSystem::Particle& p : ps.particles()) {
        if (p.age > 0.05f) continue;   // risen in the last frames, while the camera stood about where it is
        ++seen.embers;
        const glm::vec3 v = camera ? camera->WorldToViewportPoint(p.position, 16.0f / 9.0f) : glm::vec3(-1.0f);
        seen.embersOffScreen += v.z <= 0.0f || v.x < -0.05f || v.x > 1.05f || v.y < -0.05f || v.y > 1.05f;
        sk::RaycastHit hit;
        seen.embersOverTheCourse += physics && physics->Raycast(p.position + glm::vec3(0, 6, 0), {0, -1, 0}, hit, 6.0f);
    }
}

// Plays `level` with the bot for `seconds`; `drawn` is what a window sets when it draws the effects,
// `density` how thick its quality lets them be.
Seen Play(const char* level, bool drawn, double seconds, float density = 1.0f) {
    HeadlessGame game{EverythingUnlocked()};
    sk::World& w = game.World();
    auto* budget = w.Get<sk::EffectBudget>();
    EXPECT_NE(budget, nullptr) << "the game provides no effect budget";
    EXPECT_FALSE(budget && budget->drawn) << "a headless game must not draw particles";
    if (budget) {
        budget->drawn = drawn;
        budget->density = density;
    }
    AutopilotOptions o;
    o.seed = 5;
    Autopilot& bot = sk::Input::Find(w)->AddSource<Autopilot>(w, std::move(o));
    game.RunFrames(1);
    std::string why;
    EXPECT_EQ(LevelLaunchRequest(level).Start(w, why), LevelLaunchRequest::Outcome::Started) << why;
    auto coins = [&] {   // taken, as the level counts them
        auto* level = w.FindObjectOfType<GestionneurOnePlayer>(true);
        return level ? level->pieceRecolt : 0;
    };
    auto runner = [&]() -> sk::GameObject* {
        for (sk::GameObject* g : w.AllObjects())
            if (g->tag == "Player" && g->activeInHierarchy()) return g;
        return nullptr;
    };
    EXPECT_TRUE(game.RunUntil([&] { return runner() != nullptr; }, 20.0));
    Seen seen;

    for (double t = 0.0; t < seconds && !bot.done(); t += 0.1) {
        game.RunFor(0.1);
        if (sk::GameObject* r = runner()) seen.runner.push_back(r->transform.position());
        seen.coinsTaken = std::max(seen.coinsTaken, coins());   // the count goes with the level
        for (sk::ParticleSystem* ps : w.FindObjectsOfType<sk::ParticleSystem>()) {
            const int n = ps->particleCount();
            seen.liveParticles += n;
            if (n == 0) continue;
            const std::string& name = ps->gameObject().name;
            seen.burstOfACoin |= name.starts_with("CoinSparkle");
            seen.landingDust |= name.starts_with("LandingDust");
            seen.confetti |= name.starts_with("Confetti");
            if (name.starts_with("AmbientEmbers")) LookAtEmbers(w, *ps, seen);
            seen.sparklingCoin |= name == "Sparkle" && ps->transform().parent() &&
                                  ps->transform().parent()->gameObject().tag == "Pieces";
        }
    }
    seen.won = bot.levelsWon() > 0;
    return seen;
}

TEST(Effects, CoinsLandingsAndTheFlagShowAndNoneOfItChangesThePlay) {
    const Seen drawn = Play("B1", true, 120.0);
    ASSERT_GT(drawn.coinsTaken, 0) << "the bot took no coin to judge by";
    EXPECT_TRUE(drawn.burstOfACoin) << "a coin was taken without a burst";
    EXPECT_TRUE(drawn.landingDust) << "the bot's jumps landed without dust";
    EXPECT_TRUE(drawn.sparklingCoin) << "the coins lying on the course do not sparkle";
    ASSERT_TRUE(drawn.won) << "the bot never reached the flag";
    EXPECT_TRUE(drawn.confetti) << "the level was won without confetti on the result screen";

    const Seen headless = Play("B1", false, 120.0);
    EXPECT_EQ(headless.liveParticles, 0) << "particles were simulated in a run that draws nothing";
    // The effects only watch: the same run, step for step, with or without them.
    EXPECT_EQ(headless.coinsTaken, drawn.coinsTaken);
    ASSERT_EQ(headless.runner.size(), drawn.runner.size());
    for (size_t i = 0; i < drawn.runner.size(); ++i)
        ASSERT_EQ(headless.runner[i], drawn.runner[i]) << "the runner went elsewhere at sample " << i;
}

// Floor E's lake is lava: while the bot runs over it, sparks rise off it, only where the camera
// looks and never out of the course's floor, fewer at a lower quality; headless, none.
TEST(Effects, ALavaLakeGivesOffEmbersWhereItIsSeen) {
    const Seen drawn = Play("E1", true, 30.0, sk::EffectDensityFor(sk::RenderQuality::High));
    EXPECT_GT(drawn.embers, 50) << "the lava gave off no embers";
    EXPECT_EQ(drawn.embersOffScreen, 0) << "embers rose where the camera does not look";
    EXPECT_EQ(drawn.embersOverTheCourse, 0) << "embers rose out of the course's floor";
    const Seen low = Play("E1", true, 30.0, sk::EffectDensityFor(sk::RenderQuality::Low));
    EXPECT_GT(low.embers, 0) << "no embers at all at Low";
    EXPECT_LT(low.embers, drawn.embers * 0.6) << "Low's embers are as thick as High's";
    const Seen headless = Play("E1", false, 30.0);
    EXPECT_EQ(headless.liveParticles, 0) << "particles were simulated in a run that draws nothing";
    EXPECT_EQ(headless.embers, 0);
}

}  // namespace
}  // namespace skarvel::test
