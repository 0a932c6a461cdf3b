#pragma once
// One open room in the lobby's list: its name, "count / maximum", and a join button.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace sk {
class Button;
class Text;
}  // namespace sk

namespace skarvel {

class RoomListEntry : public sk::Component {
public:
    sk::Ref<sk::Text> RoomNameText;
    sk::Ref<sk::Text> RoomPlayersText;
    sk::Ref<sk::Button> JoinRoomButton;
    std::string roomName;

    void Initialize(const std::string& name, uint8_t currentPlayers, uint8_t maxPlayers);
    void OnJoinRoomButtonClicked();

    void Awake() override;
};

}  // namespace skarvel
