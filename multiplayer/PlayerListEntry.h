#pragma once
// One player's row inside a room: the nickname and the ready state. Only the local player's row
// has a ready button; pressing it flips the player's "IsPlayerReady" for every member.

#include <string>

#include "engine/core/Component.h"

namespace sk {
class Button;
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class PlayerListEntry : public sk::Component {
public:
    sk::Ref<sk::Text> PlayerNameText;
    sk::Ref<sk::Button> PlayerReadyButton;   // with a child text and an image
    sk::Ref<sk::Image> PlayerReadyImage;     // shown only when ready
    int ownerId = 0;
    bool isPlayerReady = false;

    void Initialize(int playerId, const std::string& playerName);
    // Shows a ready state on the row (button text and colour, the ready picture).
    void SetPlayerReady(bool playerReady);
    // The local player's ready button.
    void OnReadyButtonClicked();

    void Start() override;

private:
    bool IsLocalRow() const;
};

}  // namespace skarvel
