/*
 * Copies the active scene's name into this object's text once, if it has one.
 */
#include "levels/InfoStageGame.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace skarvel {

void InfoStageGame::Start() {
    if (auto* t = GetComponent<sk::Text>()) t->text = world().scenes().GetActiveScene().name;
}

}  // namespace skarvel
