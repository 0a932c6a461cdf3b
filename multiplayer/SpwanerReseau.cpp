/*
 * Instantiates the template in Awake, then again in Start if needed; Spawn names its copy "Reseau"
 * so that Start's search can match it.
 */
#include "multiplayer/SpwanerReseau.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace skarvel {

namespace {
void Spawn(sk::World& world, const sk::TemplateRef& tpl) {
    if (!tpl) return;
    if (sk::GameObject* o = world.Instantiate(tpl)) o->name = "Reseau";
}
}  // namespace

void SpwanerReseau::Awake() { Spawn(world(), Reseau); }

void SpwanerReseau::Start() {
    if (!world().Find("Reseau")) Spawn(world(), Reseau);
}

}  // namespace skarvel
