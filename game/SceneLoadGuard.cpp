#include "game/SceneLoadGuard.h"

#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/GameNotice.h"
#include "game/GestionGame.h"

namespace skarvel {

SceneLoadGuard::SceneLoadGuard(sk::World& world) : world_(world) {
    world_.scenes().loadFailed.push_back([this](const std::string& scene, const std::string& error) { OnFailed(scene, error); });
}

void SceneLoadGuard::OnFailed(const std::string& scene, const std::string& error) {
    if (!armed_) return;
    if (failure_.empty()) failure_ = error;
    std::fprintf(stderr, "skarvel: %s\n", error.c_str());
    GameNotice::Of(world_).Show("Could not load " + error);
    // The menu is where a player can go on from; if the menu itself is what failed, there is
    // nowhere better to go and the screen stays as it is, with the message.
    if (scene == "Menu") return;
    world_.time().SetTimeScale(1.0f);
    if (GestionGame* g = GestionGame::Instance(world_)) {
        if (g->CanvasLoadBar) g->CanvasLoadBar->SetActive(false);
        g->LoadMenu(false, true);
    } else {
        world_.scenes().LoadScene("Menu", sk::LoadSceneMode::Single);
    }
}

}  // namespace skarvel
