#include "multiplayer/RoomListEntry.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/network/NetworkService.h"

namespace skarvel {

void RoomListEntry::Initialize(const std::string& name, uint8_t currentPlayers, uint8_t maxPlayers) {
    roomName = name;
    if (RoomNameText) RoomNameText->text = name;
    if (RoomPlayersText) RoomPlayersText->text = std::to_string(currentPlayers) + " / " + std::to_string(maxPlayers);
}

// Wired on creation: the row can be pressed from the frame it appears in.
void RoomListEntry::Awake() {
    if (!JoinRoomButton) return;
    sk::Ref<RoomListEntry> self(this);
    JoinRoomButton->onClick.AddListener([self] {
        if (self) self->OnJoinRoomButtonClicked();
    });
}

void RoomListEntry::OnJoinRoomButtonClicked() {
    auto* net = world().Get<sk::net::NetworkService>();
    if (!net) return;
    // Joining a room ends the lobby by itself. Leaving the lobby first would count as leaving
    // the online mode, which sends the player back to the menu before the join lands.
    net->JoinRoom(roomName);
}

}  // namespace skarvel
