#pragma once
// The autopilot: plays single-player levels as a player would, through the input and the
// screens' own buttons. It is an input source, so it looks at the world at the start of every
// frame (headless or in the window) and says what is held and pressed:
//   - in a level, the steering (AutopilotSteering) runs the character;
//   - on the result screen, once the payout is over, it writes one line
//       LEVEL won|lost stars=N coins=N lives=N game_s=X wall_s=Y
//     and either stops, or (campaign) presses Next after a win and Replay after a loss;
//   - back in the menu (campaign), it starts the furthest unlocked level's tile;
//   - an advert on screen is closed.
// It stops at the coming-soon entry, with no attempt left, or when a level runs far past its
// time (stuck); the host then quits with exitCode(). A lost level is reported with what the bot
// was heading for and what took its last life. With SKARVEL_BOT_TRACE set (to a period in
// seconds, default 1) it writes a line of position, goal and counts that often to stderr.
//
//   auto& bot = sk::Input::Find(world)->AddSource<Autopilot>(world, options);

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "autopilot/AdvertCloser.h"
#include "autopilot/AutopilotSteering.h"
#include "engine/input/ScriptedInput.h"

namespace sk {
class World;
}

namespace skarvel {

class Finish;

struct AutopilotOptions {
    bool campaign = false;
    uint64_t seed = 1;
    // Game seconds a level may run before the bot gives up on it (on top of its own clock).
    double levelSlack = 120.0;
    std::function<void(const std::string&)> onLine;     // one result line per level
    std::function<void(const std::string&)> onMessage;  // why the run stopped, when not plain
};

class Autopilot : public sk::InputSource {
public:
    Autopilot(sk::World& world, AutopilotOptions options);

    void Sample(sk::InputFrame& frame) override;

    bool done() const { return done_; }
    // 0 after a normal run; 2 when a level could not be played (never finished, never started).
    int exitCode() const { return exitCode_; }
    int levelsWon() const { return won_; }
    int levelsPlayed() const { return played_; }
    // The first level that ended lost ("" when none) and what the bot was doing there.
    const std::string& firstLoss() const { return firstLoss_; }
    const std::string& firstLossGoal() const { return firstLossGoal_; }
    // What cost that level's last life lost, and where ("" when none was lost).
    const std::string& firstLossHit() const { return firstLossHit_; }
    const std::string& lastLine() const { return lastLine_; }
    // Pace of the run: the longest wall time between two frames' input (a whole frame) and the
    // game seconds played per wall second since the first frame.
    double slowestFrameSeconds() const { return slowest_; }
    double gameSecondsPerWallSecond() const;

private:
    void Think();
    void InLevel();
    void OnResult(Finish& finish);
    void InMenu();
    void CloseAdverts();
    void Stop(int code, const std::string& why);
    double Now() const;

    sk::World& world_;
    AutopilotOptions options_;
    sk::ScriptedInput script_;
    AutopilotSteering steering_;

    enum class Phase { Menu, Level, Result };
    Phase phase_ = Phase::Menu;
    std::string level_;          // the level being played
    double levelStart_ = 0.0;    // game time when its scene came up
    std::chrono::steady_clock::time_point wallStart_;
    double phaseSince_ = 0.0;
    AdvertCloser adverts_;
    double homeSince_ = -1.0;
    bool reported_ = false;
    bool pressed_ = false;
    double limit_ = 0.0;
    std::string goalSeen_;
    double nextTrace_ = 0.0;

    std::chrono::steady_clock::time_point lastSample_{}, firstSample_{};
    double firstGameTime_ = 0.0;
    double slowest_ = 0.0;
    bool sampled_ = false;

    bool done_ = false;
    int exitCode_ = 0;
    int won_ = 0;
    int played_ = 0;
    std::string firstLoss_, firstLossGoal_, firstLossHit_, lastLine_;
    int lastLives_ = -1;
    glm::vec3 lastPos_{0.0f};
    std::string lastHit_;
};

}  // namespace skarvel
