/*
 * Ties a room row to a player number and wires the ready button on the local player's row.
 * Initialize must run before Start, which compares ownerId with the local actor number to keep or
 * hide the button. A press flips isPlayerReady, redraws the row and publishes the new value.
 */
#include "multiplayer/PlayerListEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/LobbyMainPanel.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
const sk::Color kReady{0.18f, 0.75f, 0.25f, 1.0f};
const sk::Color kNotReady{0.85f, 0.2f, 0.2f, 1.0f};
}  // namespace

void PlayerListEntry::Initialize(int playerId, const std::string& playerName) {
    ownerId = playerId;
    if (PlayerNameText) PlayerNameText->text = playerName;
}

// False outside a room, so the button is hidden there too.
bool PlayerListEntry::IsLocalRow() const {
    auto* net = world().Get<sk::net::NetworkService>();
    return net && net->InRoom() && net->LocalPlayer().actorNumber == ownerId;
}

void PlayerListEntry::Start() {
    auto* net = world().Get<sk::net::NetworkService>();
    if (net && IsLocalRow()) {
        // Publishes a starting state for the lobby, with lives at 3 and the score back to zero.
        net->SetLocalPlayerProperties({{"IsPlayerReady", isPlayerReady}, {"PlayerLives", 3}});
        net->SetScore(0);
        if (PlayerReadyButton) {
            // The click handler holds a Ref and tests it, since the button's listener may outlive
            // this row.
            sk::Ref<PlayerListEntry> self(this);
            PlayerReadyButton->onClick.AddListener([self] {
                if (self) self->OnReadyButtonClicked();
            });
        }
    } else if (PlayerReadyButton) {
        PlayerReadyButton->gameObject().SetActive(false);
    }
}

void PlayerListEntry::OnReadyButtonClicked() {
    isPlayerReady = !isPlayerReady;
    SetPlayerReady(isPlayerReady);
    auto* net = world().Get<sk::net::NetworkService>();
    if (!net) return;
    net->SetLocalPlayerProperties({{"IsPlayerReady", isPlayerReady}});
    // Only the master client notifies its lobby panel directly after a press.
    if (net->IsMasterClient())
        if (auto* lobby = world().FindObjectOfType<LobbyMainPanel>()) lobby->LocalPlayerPropertiesUpdated();
}

void PlayerListEntry::SetPlayerReady(bool playerReady) {
    if (PlayerReadyButton) {
        if (auto* label = PlayerReadyButton->GetComponentInChildren<sk::Text>(true))
            label->text = playerReady ? "Ready!" : "Ready?";
        if (auto* img = PlayerReadyButton->GetComponent<sk::Image>()) img->color = playerReady ? kReady : kNotReady;
    }
    if (PlayerReadyImage) PlayerReadyImage->gameObject().SetActive(playerReady);
}

}  // namespace skarvel
