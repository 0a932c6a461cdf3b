#pragma once
// A bot's run of one level recorded in process, as the game records every run: a save with the
// level unlocked, the recorder on the world, the autopilot pressing the level's tile and playing
// it to its result. Then the run as the replay shelf kept it.

#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "autopilot/Autopilot.h"
#include "engine/data/AssetLibrary.h"
#include "engine/input/Input.h"
#include "game/LevelLaunchRequest.h"
#include "gamefixture/HeadlessGame.h"
#include "replay/GhostRunner.h"
#include "replay/GhostSpawner.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySession.h"
#include "replay/ReplayShelf.h"

namespace skarvel::test {

// The catalogue's levels in unlock order (their index is the save's "Level" that unlocks them).
inline std::vector<std::string> CatalogueLevels() {
    std::ifstream f(sk::AssetLibrary::DefaultRoot() + "/catalogue/levels.json");
    const auto j = nlohmann::json::parse(f);
    std::vector<std::string> out;
    for (const auto& l : j.at("levels"))
        if (!l.value("isComingSoon", false)) out.push_back(l.at("Level").get<std::string>());
    return out;
}

inline int LevelIndex(const std::string& level) {
    const auto all = CatalogueLevels();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == level) return static_cast<int>(i);
    return -1;
}

class BotRecording {
public:
    BotRecording(const std::string& level, uint64_t seed)
        : game_(Options(level, seed)), level_(level), seed_(seed) {
        recorder_ = &game_.World().AddSystem<ReplayRecorder>(game_.World(), game_.folder(), seed);
        recorder_->onFiled = [this](const ReplayRun&, bool best) { newBest_ = best; filed_ = true; };
        ghosts_ = &game_.World().AddSystem<GhostSpawner>(game_.folder());
    }

    // Plays the level to its result; the run as filed on the shelf (nullopt when none was filed).
    std::optional<ReplayRun> Play() {
        // A bot plays one level and stops at its result: each run gets its own.
        sk::Input* input = sk::Input::Find(game_.World());
        if (bot_) input->RemoveSource(*bot_);
        AutopilotOptions o;
        o.seed = seed_;
        bot_ = &input->AddSource<Autopilot>(game_.World(), std::move(o));
        game_.RunFrames(1);
        std::string why;
        EXPECT_EQ(LevelLaunchRequest(level_).Start(game_.World(), why), LevelLaunchRequest::Outcome::Started) << why;
        filed_ = false;
        game_.RunUntil([&] { return filed_; }, 600.0);
        if (!filed_) return std::nullopt;
        ReplayRun run;
        std::string error;
        EXPECT_TRUE(ReplayCodec::Read(shelf().LastPath(level_), run, error)) << error;
        return run;
    }
    // Back to the menu after a result, for a second run in the same game.
    void ToMenu() {
        game_.LoadScene("Menu");
        game_.RunFrames(60);
    }

    HeadlessGame& game() { return game_; }
    const ReplayShelf& shelf() const { return recorder_->shelf(); }
    bool newBest() const { return newBest_; }
    int ghostsSeen() const { return ghosts_->spawned(); }

private:
    static HeadlessOptions Options(const std::string& level, uint64_t seed) {
        HeadlessOptions o;
        o.seed = seed;
        o.ads = AdsMode::Always;   // the house ads as a player meets them
        o.savedInts = {{"Level", LevelIndex(level)}, {"NbEssai", 5}};
        return o;
    }

    HeadlessGame game_;
    std::string level_;
    uint64_t seed_;
    ReplayRecorder* recorder_ = nullptr;
    GhostSpawner* ghosts_ = nullptr;
    Autopilot* bot_ = nullptr;
    bool filed_ = false;
    bool newBest_ = false;
};

// Plays `run` back headless as `--replay` does.
struct Replayed {
    bool started = false;
    std::string error, line;
    uint64_t hash = 0;
    bool matches = false;
};

inline Replayed Replay(const ReplayRun& run) {
    Replayed r;
    ReplaySession session(run, ReplaySessionOptions{});
    r.started = session.Start(r.error);
    if (!r.started) return r;
    session.RunToEnd();
    r.line = session.player().tracker().resultLine();
    r.hash = session.player().tracker().positionHash();
    r.matches = session.player().Matches();
    return r;
}

}  // namespace skarvel::test
