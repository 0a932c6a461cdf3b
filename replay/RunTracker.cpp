#include "replay/RunTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "player/GestionneurOnePlayer.h"
#include "stage/Finish.h"

namespace skarvel {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

uint64_t Mix(uint64_t h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int i = 0; i < 4; ++i) {
        h ^= (bits >> (8 * i)) & 0xffu;
        h *= kFnvPrime;
    }
    return h;
}

std::string Fixed(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);   // as the autopilot prints its lines
    return b;
}

}  // namespace

void RunTracker::Begin(const std::string& level, double start) {
    *this = RunTracker{};
    level_ = level;
    start_ = start;
    hash_ = kFnvOffset;
}

bool RunTracker::AfterFrame(sk::World& world) {
    if (finished_ || abandoned_) return false;
    sk::SceneManager& scenes = world.scenes();
    if (scenes.IsLoaded("MainGame")) {
        sawLevel_ = true;
        if (auto* level = world.FindObjectOfType<GestionneurOnePlayer>(); level && level->player) {
            const sk::Transform& t = level->player->transform;
            const glm::vec3 p = t.position();
            hash_ = Mix(Mix(Mix(hash_, p.x), p.y), p.z);
            if (ghostStart_ < 0.0) ghostStart_ = world.time().time;
            if (world.time().time - ghostStart_ >= static_cast<double>(ghost_.size()) * kGhostPeriod - 1e-6) {
                const glm::vec3 fwd = t.rotation() * glm::vec3(0, 0, 1);
                ghost_.push_back({p, glm::degrees(std::atan2(fwd.x, fwd.z))});
            }
            ++frames_;
        }
    }
    // A level started from a result screen (Next, Replay) still shows that screen for a frame or
    // two: only the result that follows the level counts.
    if (!sawLevel_ || !scenes.IsLoaded("FinishLevel")) {
        if (sawLevel_ && scenes.IsLoaded("Menu")) abandoned_ = true;
        return false;
    }
    // The level is over from the frame the result screen is up; its payout settles after.
    if (end_ < 0.0) end_ = world.time().time;
    auto* finish = world.FindObjectOfType<Finish>();
    auto* game = world.FindObjectOfType<GestionGame>();
    if (!finish || !game || !finish->paid() || finish->countingUp()) return false;
    finished_ = true;
    won_ = game->PlayerWinner;
    stars_ = won_ ? finish->etoiles() : 0;
    seconds_ = end_ - start_;
    line_ = level_ + (won_ ? " won" : " lost") + " stars=" + std::to_string(stars_) +
            " coins=" + std::to_string(game->Piece_RecolterEnjeu) +
            " lives=" + std::to_string(std::max(0, game->viePlayerAfterStage)) + " game_s=" + Fixed(seconds_);
    return true;
}

}  // namespace skarvel
