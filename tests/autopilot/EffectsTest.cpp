// The effects of a shipped level while the bot plays it to its flag: with a window drawing them, a
// coin taken bursts, a landing raises dust, the coins sparkle and the result screen throws
// confetti; with nothing drawing them (headless) not
// one particle lives, and the game plays exactly the same either way.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "autopilot/Autopilot.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/EffectBudget.h"
#include "engine/render/ParticleSystem.h"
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
};

// Plays `level` with the bot for `seconds`; `drawn` is what a window sets when it draws the effects.
Seen Play(const char* level, bool drawn, double seconds) {
    HeadlessGame game{EverythingUnlocked()};
    sk::World& w = game.World();
    auto* budget = w.Get<sk::EffectBudget>();
    EXPECT_NE(budget, nullptr) << "the game provides no effect budget";
    EXPECT_FALSE(budget && budget->drawn) << "a headless game must not draw particles";
    if (budget) budget->drawn = drawn;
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

}  // namespace
}  // namespace skarvel::test
