/*
 * Runs the card's whole life as one coroutine begun in Start; without a panel animation the card
 * still waits out its three seconds and is destroyed.
 */
#include "player/MessageDefis.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/PanelAnimation.h"

namespace skarvel {

MessageDefis::MessageDefis() {}

void MessageDefis::Start() { StartCoroutine(ShowCard()); }

sk::Sequence MessageDefis::ShowCard() {
    auto* panel = GetComponent<sk::PanelAnimation>();
    if (panel) panel->PlayIn();
    co_await sk::WaitForSeconds{2.0f};
    if (panel) panel->PlayOut();
    co_await sk::WaitForSeconds{1.0f};
    world().Destroy(&gameObject());
}

}  // namespace skarvel
