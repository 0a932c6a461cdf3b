/*
 * Decides once per stay in the "MainGame" scene whether a ghost runs. EndFrame resets done_ when
 * that scene loads or unloads, then retries each call until the player exists, and finally takes a
 * track from the forced run or the shelf.
 */
#include "replay/GhostSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/GestionGame.h"
#include "player/GestionneurOnePlayer.h"
#include "replay/GhostRunner.h"

namespace skarvel {

GhostSpawner::GhostSpawner(std::string dataFolder, std::optional<ReplayRun> forced)
    : shelf_(std::move(dataFolder)), forced_(std::move(forced)) {}

void GhostSpawner::EndFrame(sk::World& world) {
    const bool inLevel = world.scenes().IsLoaded("MainGame");
    if (inLevel != inLevel_) {
        inLevel_ = inLevel;
        done_ = false;
    }
    if (!inLevel || done_) return;
    auto* game = world.FindObjectOfType<GestionGame>();
    auto* level = world.FindObjectOfType<GestionneurOnePlayer>();
    if (!game || game->Multijoueur || !game->Actuel_Level) {
        done_ = true;
        return;
    }
    if (!level || !level->player) return;   // not on the course yet
    done_ = true;
    if (const auto* store = world.Get<sk::SettingsStore>(); store && store->GetInt(kGhostOffKey) == 1) return;
    const std::string& name = game->Actuel_Level->Level;
    std::optional<ReplayRun> best;
    // A forced run for another level gives no ghost at all; the shelf is consulted only when
    // nothing is forced.
    if (forced_ && forced_->level == name)
        best = forced_;
    else if (!forced_)
        best = shelf_.Best(name);
    if (!best || best->ghost.empty()) return;
    sk::GameObject* obj = world.CreateObject("Ghost");
    auto* runner = obj->AddComponent<GhostRunner>();
    runner->track = std::move(best->ghost);
    // Puts the ghost on its first sample now, before its own Update has moved it.
    obj->transform.SetPosition(GhostRunner::At(runner->track, 0).position);
    ghost_ = sk::Ref<sk::GameObject>(obj);
    ++spawned_;
}

}  // namespace skarvel
