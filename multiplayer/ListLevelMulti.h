#pragma once
// The level and player-count pickers of the lobby's create panel.

#include "engine/core/Component.h"

namespace sk {
class Dropdown;
class Text;
}  // namespace sk

namespace skarvel {

class LobbyMainPanel;
class PunManager;

class ListLevelMulti : public sk::Component {
public:
    sk::Ref<sk::Text> txtLvl;        // the chosen level
    sk::Ref<sk::Text> txtPlayers;    // the chosen player count
    sk::Ref<sk::Dropdown> listLvl;   // the levels that can be raced online
    sk::Ref<PunManager> punManager;
    sk::Ref<LobbyMainPanel> lobbyMainPanel;

    void SetLevel();
    void SetNbPlayers();

    void Awake() override;
    void Start() override;
};

}  // namespace skarvel
