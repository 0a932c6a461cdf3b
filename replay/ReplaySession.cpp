/*
 * Plays a recorded run in a game built for it. The constructor fills a private store from the run,
 * Start refuses the run or boots the game on that store and hands the run to a ReplayPlayer, and
 * RunToEnd steps the world until the player has no more frames. RunToEnd needs a Start that
 * returned true.
 */
#include "replay/ReplaySession.h"

#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "game/GameBootstrap.h"
#include "replay/ReplayPlayer.h"

namespace skarvel {

ReplaySession::ReplaySession(ReplayRun run, ReplaySessionOptions options)
    : run_(std::move(run)), options_(std::move(options)) {
    store_.OpenInMemory();
    ReplayPlayer::RestoreSave(run_, store_);
}

ReplaySession::~ReplaySession() = default;

sk::World& ReplaySession::world() { return game_->world(); }

bool ReplaySession::Start(std::string& error) {
    const std::string root = options_.assetsRoot.empty() ? sk::AssetLibrary::DefaultRoot() : options_.assetsRoot;
    if (std::string why = ReplayPlayer::Refusal(run_, sk::AssetLibrary(root)); !why.empty()) {
        error = why;
        return false;
    }
    GameBootstrapOptions boot;
    boot.assetsRoot = root;
    boot.seed = run_.seed;
    boot.headless = options_.headless;
    boot.ads = options_.ads;
    // A mode given in the options wins over the recorded one; with neither, boot.ads stays unset.
    if (!boot.ads && !run_.ads.empty()) boot.ads = ParseAdsMode(run_.ads);
    game_ = std::make_unique<GameBootstrap>(store_, boot);
    if (!game_->LoadFirstScene("Menu", error)) return false;
    world().RunFrames(1);   // the menu comes up, as it does before a level's tile is pressed
    player_ = &world().AddSystem<ReplayPlayer>(world(), run_);
    return player_->Begin(error);
}

void ReplaySession::RunToEnd() {
    float dt = 0.0f;
    while (player_->NextFrame(dt)) world().Step(dt);
}

}  // namespace skarvel
