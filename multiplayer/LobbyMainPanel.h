#pragma once
// The lobby screen of "Room": one panel at a time (login, selection, create, random join, room
// list, inside a room), the list of open rooms, the player rows of the room with their ready
// toggles, the stock of boosters and keys, and the start button the master client sees once the
// room holds its players and every one of them is ready.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "multiplayer/RoomListCache.h"
#include "services/network/NetworkCallbacks.h"

namespace sk {
class Button;
class Text;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class GestionGame;
class PlayerListEntry;
class RoomListEntry;
class PunManager;

class LobbyMainPanel : public sk::Component, public sk::net::NetworkCallbacks {
public:
    LobbyMainPanel();
    ~LobbyMainPanel() override;

    sk::Ref<sk::GameObject> LoginPanel;
    sk::Ref<sk::GameObject> SelectionPanel;
    sk::Ref<sk::GameObject> CreateRoomPanel;
    sk::Ref<sk::GameObject> JoinRandomRoomPanel;
    sk::Ref<sk::GameObject> RoomListPanel;
    sk::Ref<sk::GameObject> InsideRoomPanel;

    sk::Ref<sk::GameObject> RoomListContent;
    sk::TemplateRef RoomListEntryPrefab;
    sk::Ref<sk::GameObject> contentParent;
    sk::TemplateRef PlayerListEntryPrefab;

    sk::Ref<sk::Text> TxtInfo;
    sk::Ref<sk::Button> StartGameButton;

    RoomListCache cachedRoomList;
    std::map<std::string, sk::Ref<sk::GameObject>> roomListEntries;
    std::map<int, sk::Ref<sk::GameObject>> playerListEntries;

    std::string room_Name;
    int nb_Players = 0;
    sk::Ref<sk::Text> txtPlayers;
    sk::Ref<sk::Text> txtRoomLevel;   // inside a room: the level it races
    sk::Ref<GestionGame> gestion;
    sk::Ref<sk::Button> BtnNewMatch;
    sk::Ref<sk::GameObject> NeedKey;    // says why the new-match button is greyed
    sk::Ref<sk::Text> Txtfinder;
    sk::Ref<sk::Text> TxtTurbo;
    sk::Ref<sk::Text> Txtmagnet;
    sk::Ref<sk::Text> Txtkeys;

    // Shows the panel of that object name and hides the others.
    void SetActivePanel(const std::string& activePanel);

    // The start-button rule: the master client, a full room (as PunManager counts it), everyone
    // ready.
    bool CheckPlayersReady() const;
    // Shows the start button when the rule holds, hides it otherwise.
    void LocalPlayerPropertiesUpdated();

    // A new room's name: the level, "-" and four digits.
    std::string NewRoomName();

    // --- buttons (each receives the pressed button and blocks it for 2 s)
    void OnCreateRoomButtonClicked(sk::Button* button);
    void OnJoinRandomRoomButtonClicked(sk::Button* button);
    void OnLeaveGameButtonClicked(sk::Button* button);
    void OnLoginButtonClicked(sk::Button* button);
    void OnStartGameButtonClicked(sk::Button* button);
    void SetPanelCreateRoomActive(sk::Button* button);
    void OnBackButtonClicked();
    void OnRoomListButtonClicked();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- room service
    void OnConnectedToMaster() override;
    void OnLeftLobby() override;
    void OnRoomListUpdate(const std::vector<sk::net::RoomInfo>& rooms) override;
    void OnCreateRoomFailed(sk::net::RoomFailure, const std::string&) override;
    void OnJoinRoomFailed(sk::net::RoomFailure, const std::string&) override;
    void OnJoinRandomFailed(sk::net::RoomFailure, const std::string&) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnPlayerEnteredRoom(const sk::net::NetPlayer& player) override;
    void OnPlayerLeftRoom(const sk::net::NetPlayer& player) override;
    void OnMasterClientSwitched(const sk::net::NetPlayer& newMaster) override;
    void OnPlayerPropertiesUpdate(const sk::net::NetPlayer& player, const std::vector<std::string>& keys) override;

private:
    sk::net::NetworkService* Network() const;
    GestionGame* Game();
    PunManager* Pun() const;
    void SetInfo(const std::string& text);
    void ShowStock();
    void RefreshNewMatchButton();
    void activeBtn(sk::Button* button);
    sk::Sequence ReenableLater(sk::Ref<sk::Button> button);
    void ClearRoomListView();
    void UpdateCachedRoomList(const std::vector<sk::net::RoomInfo>& rooms);
    void UpdateRoomListView();
    void AddPlayerRow(const sk::net::NetPlayer& player);
    void RemovePlayerRow(int actorNumber);
    void ClearPlayerRows();
    void ShowStartButton(bool on);
    // The room's level, its head count and, once full, that everyone is here.
    void ShowRoomState();
    bool roomWasFull_ = false;
    bool openedForRandom_ = false;   // the room being created is a quick match's own

    sk::net::NetworkService* listening_ = nullptr;
};

}  // namespace skarvel
