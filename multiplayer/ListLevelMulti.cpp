/*
 * Fills the level picker from the playable multiplayer levels and passes each pick to the lobby.
 * The picks are read back from the caption texts on screen, so those captions must already show
 * the new choice when a setter runs. A collaborator still unset is looked up again before it is
 * used, so no start order between the components is assumed.
 */
#include "multiplayer/ListLevelMulti.h"

#include <charconv>

#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/PunManager.h"

namespace skarvel {

void ListLevelMulti::Awake() {
    if (!punManager) punManager.Reset(PunManager::Instance(world()));
    if (!lobbyMainPanel) lobbyMainPanel.Reset(world().FindObjectOfType<LobbyMainPanel>(true));
}

void ListLevelMulti::Start() {
    if (!punManager) punManager.Reset(PunManager::Instance(world()));
    if (listLvl && punManager) {
        listLvl->AddOptions(punManager->LevelJouableMultiplayer);
        listLvl->RefreshShownValue();
    }
}

void ListLevelMulti::SetLevel() {
    if (!lobbyMainPanel) lobbyMainPanel.Reset(world().FindObjectOfType<LobbyMainPanel>(true));
    if (lobbyMainPanel && txtLvl) lobbyMainPanel->room_Name = txtLvl->text;
}

void ListLevelMulti::SetNbPlayers() {
    if (!txtPlayers) return;
    const std::string& s = txtPlayers->text;
    int n = 0;
    // Parsing stops at the first character that is not a digit, so "4 players" gives 4 while
    // "Players" is refused. The 1 to 255 range keeps the cast to uint8_t below lossless.
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), n);
    // A caption that is not a count (yet) changes nothing.
    if (err != std::errc() || n < 1 || n > 255) return;
    if (!punManager) punManager.Reset(PunManager::Instance(world()));
    if (!lobbyMainPanel) lobbyMainPanel.Reset(world().FindObjectOfType<LobbyMainPanel>(true));
    if (punManager) punManager->maxPlayers = static_cast<uint8_t>(n);
    if (lobbyMainPanel) lobbyMainPanel->nb_Players = n;
}

}  // namespace skarvel
