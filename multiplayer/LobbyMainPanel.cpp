/*
 * Runs the lobby screen between the network service and the panels: button handlers send requests,
 * and the service's callbacks later switch the panel and redraw the rows. Open rooms go from the
 * service into a cache and from there into rows, while players go straight into rows keyed by
 * actor number. Awake registers for callbacks before Start connects, otherwise the first replies
 * could be missed. Player arrivals, departures and property changes all end the same way: the room
 * state is redrawn, then the start button is judged again.
 */
#include "multiplayer/LobbyMainPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "multiplayer/PlayerListEntry.h"
#include "multiplayer/PunManager.h"
#include "multiplayer/RoomListEntry.h"
#include "services/ads/AdvertisingService.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
const sk::Color kFullRoom{0.0f, 0.8f, 0.0f, 1.0f};
const sk::Color kWaitingRoom{1.0f, 1.0f, 1.0f, 1.0f};

// The result tells whether the player has stated anything at all, `ready` what was stated. A
// missing or non-bool property gives false and leaves `ready` alone; a stored false gives true
// with `ready` false.
bool ReadyOf(const sk::net::NetPlayer& player, bool& ready) {
    auto it = player.properties.find("IsPlayerReady");
    if (it == player.properties.end() || !std::holds_alternative<bool>(it->second)) return false;
    ready = std::get<bool>(it->second);
    return true;
}
}  // namespace

LobbyMainPanel::LobbyMainPanel() {}

// OnDestroy sets `listening_` to null after removing the callbacks, so this acts only when
// OnDestroy hasn't run.
LobbyMainPanel::~LobbyMainPanel() {
    if (listening_) listening_->RemoveCallbacks(this);
}

sk::net::NetworkService* LobbyMainPanel::Network() const { return world().Get<sk::net::NetworkService>(); }

// Looked up on first use and again whenever the reference is empty. The result can still be null,
// so callers check it.
GestionGame* LobbyMainPanel::Game() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionGame>());
    return gestion.get();
}

PunManager* LobbyMainPanel::Pun() const { return PunManager::Instance(world()); }

void LobbyMainPanel::SetInfo(const std::string& text) {
    if (TxtInfo) TxtInfo->text = text;
}

void LobbyMainPanel::Awake() {
    sk::net::NetworkService* net = Network();
    if (net) {
        net->SetAutomaticallySyncScene(true);
        // Keeps the service that holds the registration, so the removal goes to that same one.
        listening_ = net;
        net->AddCallbacks(this);
    }
    GestionGame* g = Game();
    if (g && g->CanvasLoadBar) g->CanvasLoadBar->SetActive(false);
    cachedRoomList.clear();
    roomListEntries.clear();
    if (net && g) net->SetNickname(g->NomJoueur);
    // Defaults only fill in what hasn't been chosen: level "A4" and a room for two.
    if (room_Name.empty()) room_Name = "A4";
    if (nb_Players == 0) nb_Players = 2;
    RefreshNewMatchButton();
    ShowStock();
}

void LobbyMainPanel::OnDestroy() {
    if (listening_) listening_->RemoveCallbacks(this);
    listening_ = nullptr;
}

void LobbyMainPanel::Start() {
    sk::net::NetworkService* net = Network();
    if (net && !net->IsConnected()) {
        net->ConnectUsingSettings();
    } else if (net) {
        // Already connected (back from a room or a race): the selection is where the player is,
        // or the room it raced in when it asked to race again.
        if (!net->InRoom()) {
            SetActivePanel(SelectionPanel ? SelectionPanel->name : "");
            SetInfo("Connected");
        } else {
            // The join happened before this screen existed, so its handler is called by hand to
            // build the rows, texts and start button.
            OnJoinedRoom();
        }
    }
    // The full room list came before this screen existed; later updates carry only changes.
    if (PunManager* pun = Pun(); pun && net && net->InLobby()) {
        cachedRoomList = pun->cachedRoomList;
        ClearRoomListView();
        UpdateRoomListView();
    }
    if (auto* ads = world().Get<AdvertisingService>(); ads && !ads->IsBannerOnScreen())
        ads->ShowBanner(BannerPosition::Bottom, BannerType::SmartBanner);
}

// Called from Awake, so the texts hold the stock as it stood when the screen opened.
void LobbyMainPanel::ShowStock() {
    GestionGame* g = Game();
    if (!g) return;
    if (Txtfinder) Txtfinder->text = std::to_string(g->Finder);
    if (Txtkeys) Txtkeys->text = std::to_string(g->Keys);
    if (Txtmagnet) Txtmagnet->text = std::to_string(g->Magnet);
    if (TxtTurbo) TxtTurbo->text = std::to_string(g->Turbo);
}

void LobbyMainPanel::RefreshNewMatchButton() {
    GestionGame* g = Game();
    // A new match stakes a key when it starts: without one the player can only join.
    if (BtnNewMatch && g && g->Keys <= 0) BtnNewMatch->interactable = false;
    // A greyed button with no word reads as a broken one.
    if (NeedKey && g) NeedKey->SetActive(g->Keys <= 0);
}

// Panels are matched by object name, so panels sharing a name would show together, and a name that
// fits none of them hides them all.
void LobbyMainPanel::SetActivePanel(const std::string& activePanel) {
    for (const sk::Ref<sk::GameObject>* p :
         {&LoginPanel, &SelectionPanel, &CreateRoomPanel, &JoinRandomRoomPanel, &RoomListPanel, &InsideRoomPanel})
        if (*p) (*p)->SetActive((*p)->name == activePanel);
}

// With level "A4" and a draw of 4821 the room is called "A4-4821". ShowRoomState gets the level
// back from this name through PunManager::LevelOfRoom, so the two must agree on the format.
std::string LobbyMainPanel::NewRoomName() { return room_Name + "-" + std::to_string(random().Range(1000, 10000)); }

// --- buttons

void LobbyMainPanel::activeBtn(sk::Button* button) {
    if (!button) return;
    // Blocks a second press while the request is on its way. The block is lifted by time, not by
    // the service's reply.
    button->interactable = false;
    StartCoroutine(ReenableLater(sk::Ref<sk::Button>(button)));
}

// The reference is taken by value because the coroutine outlives the call that started it; a
// reference parameter would dangle after the wait. The button may also be gone by then, hence the
// check.
sk::Sequence LobbyMainPanel::ReenableLater(sk::Ref<sk::Button> button) {
    co_await sk::WaitForSeconds{2.0f};
    if (button) button->interactable = true;
}

void LobbyMainPanel::OnCreateRoomButtonClicked(sk::Button* button) {
    activeBtn(button);
    sk::net::RoomOptions options;
    options.maxPlayers = nb_Players;
    if (sk::net::NetworkService* net = Network()) net->CreateRoom(NewRoomName(), options);
}

void LobbyMainPanel::OnJoinRandomRoomButtonClicked(sk::Button* button) {
    activeBtn(button);
    // The panel changes at once, while the search is still running. The answer comes later, in
    // OnJoinedRoom or OnJoinRandomFailed.
    SetActivePanel(JoinRandomRoomPanel ? JoinRandomRoomPanel->name : "");
    if (sk::net::NetworkService* net = Network()) net->JoinRandomRoom();
}

void LobbyMainPanel::OnLeaveGameButtonClicked(sk::Button* button) {
    activeBtn(button);
    if (sk::net::NetworkService* net = Network()) net->LeaveRoom();
}

void LobbyMainPanel::OnLoginButtonClicked(sk::Button* button) {
    activeBtn(button);
    if (sk::net::NetworkService* net = Network()) net->ConnectUsingSettings();
}

void LobbyMainPanel::OnStartGameButtonClicked(sk::Button* button) {
    activeBtn(button);
    // Hidden before the load is requested. A later callback can show it again if the start rule
    // still holds.
    if (button) button->gameObject().SetActive(false);
    if (sk::net::NetworkService* net = Network()) net->LoadSceneForAll("MainGame");
}

void LobbyMainPanel::SetPanelCreateRoomActive(sk::Button* button) {
    activeBtn(button);
    SetActivePanel(CreateRoomPanel ? CreateRoomPanel->name : "");
}

// The order decides what one press undoes: an open sub-panel first, then the room, then the lobby.
// With the room list open inside the lobby, the first press returns to the selection and the
// second leaves the lobby.
void LobbyMainPanel::OnBackButtonClicked() {
    auto shown = [](const sk::Ref<sk::GameObject>& p) { return p && p->activeSelf(); };
    sk::net::NetworkService* net = Network();
    if (shown(CreateRoomPanel) || shown(JoinRandomRoomPanel) || shown(RoomListPanel)) {
        SetActivePanel(SelectionPanel ? SelectionPanel->name : "");
    } else if (net && net->InRoom()) {
        net->LeaveRoom();
    } else if (net && net->InLobby()) {
        net->LeaveLobby();
    }
}

void LobbyMainPanel::OnRoomListButtonClicked() {
    sk::net::NetworkService* net = Network();
    // The panel opens without waiting for the lobby; its rows arrive with OnRoomListUpdate. A
    // player already in the lobby sees the rows kept so far.
    if (net && !net->InLobby()) net->JoinLobby();
    SetActivePanel(RoomListPanel ? RoomListPanel->name : "");
}

// --- room list

void LobbyMainPanel::ClearRoomListView() {
    // The rows must be destroyed before the map is cleared, since the map holds the handles used
    // to reach them.
    for (auto& [name, row] : roomListEntries)
        if (row) world().Destroy(row.get());
    roomListEntries.clear();
}

void LobbyMainPanel::UpdateCachedRoomList(const std::vector<sk::net::RoomInfo>& rooms) {
    // Merged, not replaced: rooms that an update doesn't mention have to stay in the cache.
    MergeRoomListUpdate(cachedRoomList, rooms);
}

// Adds a row for each cached room and removes nothing, so callers clear the view first. Otherwise
// the new handle would overwrite the old one and the old row would stay on screen.
void LobbyMainPanel::UpdateRoomListView() {
    if (!RoomListEntryPrefab) return;
    for (const auto& [name, info] : cachedRoomList) {
        sk::GameObject* row = world().Instantiate(RoomListEntryPrefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                                  RoomListContent ? &RoomListContent->transform : nullptr);
        if (!row) continue;
        row->transform.localScale = glm::vec3(1.0f);
        if (auto* entry = row->GetComponent<RoomListEntry>())
            entry->Initialize(info.name, static_cast<uint8_t>(info.playerCount), static_cast<uint8_t>(info.maxPlayers));
        roomListEntries[name] = sk::Ref<sk::GameObject>(row);
    }
}

void LobbyMainPanel::OnRoomListUpdate(const std::vector<sk::net::RoomInfo>& rooms) {
    ClearRoomListView();
    UpdateCachedRoomList(rooms);
    UpdateRoomListView();
    SetInfo("List Match Updated");
}

void LobbyMainPanel::OnLeftLobby() {
    // Outside the lobby the cache would go stale, so both it and the rows are dropped and the next
    // lobby starts empty.
    cachedRoomList.clear();
    ClearRoomListView();
}

// --- connection and rooms

void LobbyMainPanel::OnConnectedToMaster() {
    SetActivePanel(SelectionPanel ? SelectionPanel->name : "");
    RefreshNewMatchButton();
    SetInfo("Connected");
}

void LobbyMainPanel::OnCreateRoomFailed(sk::net::RoomFailure, const std::string&) {
    SetActivePanel(SelectionPanel ? SelectionPanel->name : "");
    SetInfo("Create match failed");
}

void LobbyMainPanel::OnJoinRoomFailed(sk::net::RoomFailure why, const std::string&) {
    SetActivePanel(SelectionPanel ? SelectionPanel->name : "");
    // A room leaves the list when its race starts; a pick made just before that is told why.
    SetInfo(why == sk::net::RoomFailure::RoomClosed ? "That match has already started" : "Join match failed");
}

// A search without result turns into a new room if the player holds a key: with Keys at 1 a room
// is created, with 0 the player goes back to the menu. The reason is handed to PunManager because
// this screen is being left.
void LobbyMainPanel::OnJoinRandomFailed(sk::net::RoomFailure, const std::string&) {
    GestionGame* g = Game();
    if (g && g->Keys >= 1) {
        sk::net::RoomOptions options;
        options.maxPlayers = nb_Players;
        // The flag takes the result of CreateRoom, so a request reported as failed doesn't leave a
        // wrong message for a later join.
        if (sk::net::NetworkService* net = Network()) openedForRandom_ = net->CreateRoom(NewRoomName(), options);
    } else if (g) {
        if (PunManager* pun = Pun()) pun->TellInMenu("No room found, and a new match needs a key");
        g->LoadMenu(false, false);
    }
}

void LobbyMainPanel::AddPlayerRow(const sk::net::NetPlayer& player) {
    // The actor number identifies the row, so a player announced twice still gets one row.
    if (!PlayerListEntryPrefab || playerListEntries.count(player.actorNumber)) return;
    sk::GameObject* row = world().Instantiate(PlayerListEntryPrefab, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                              contentParent ? &contentParent->transform : nullptr);
    if (!row) return;
    row->transform.localScale = glm::vec3(1.0f);
    if (auto* entry = row->GetComponent<PlayerListEntry>()) {
        entry->Initialize(player.actorNumber, player.nickname);
        // Someone who joins late sees the marks the others have already set; a player who has
        // stated nothing keeps the prefab's look.
        if (bool ready = false; ReadyOf(player, ready)) entry->SetPlayerReady(ready);
    }
    playerListEntries[player.actorNumber] = sk::Ref<sk::GameObject>(row);
}

void LobbyMainPanel::RemovePlayerRow(int actorNumber) {
    auto it = playerListEntries.find(actorNumber);
    if (it == playerListEntries.end()) return;
    if (it->second) world().Destroy(it->second.get());
    playerListEntries.erase(it);
}

void LobbyMainPanel::ClearPlayerRows() {
    for (auto& [id, row] : playerListEntries)
        if (row) world().Destroy(row.get());
    playerListEntries.clear();
}

void LobbyMainPanel::ShowStartButton(bool on) {
    if (StartGameButton) StartGameButton->gameObject().SetActive(on);
}

// Also called by Start for a player who is already in a room. The room's own limit is copied to
// PunManager before anything is drawn or judged, because both ShowRoomState and CheckPlayersReady
// read it there. It is capped at 255 to fit a byte: 300 becomes 255 and doesn't wrap to 44.
void LobbyMainPanel::OnJoinedRoom() {
    sk::net::NetworkService* net = Network();
    if (!net) return;
    SetActivePanel(InsideRoomPanel ? InsideRoomPanel->name : "");
    // A quick match that found no room says so: the player waits in a room of its own.
    SetInfo(openedForRandom_ ? "No room found: a new one was opened" : "Waiting players... Or invite your friend to join party ");
    openedForRandom_ = false;
    // OnLeftRoom does nothing while this is set, so a value left from an earlier race would keep
    // the player from returning to the selection.
    if (GestionGame* g = Game()) g->Abandonner = false;
    // Whoever becomes master later judges "full" by the room itself, not by its own last pick.
    if (PunManager* pun = Pun(); pun && net->CurrentRoom() && net->CurrentRoom()->maxPlayers > 0)
        pun->maxPlayers = static_cast<uint8_t>(std::min(net->CurrentRoom()->maxPlayers, 255));
    // Rows of an earlier room go first, because AddPlayerRow skips an actor number that already
    // has one.
    ClearPlayerRows();
    for (const sk::net::NetPlayer& p : net->Players()) AddPlayerRow(p);
    // Cleared so that ShowRoomState doesn't take a full earlier room for one that has just lost a
    // player.
    roomWasFull_ = false;
    ShowRoomState();
    ShowStartButton(CheckPlayersReady());
    net->SetLocalPlayerProperties({{"PlayerLoadedLevel", false}});
}

// With a limit of 2, one player reads "1/2" in white. The second turns it green and brings
// "Everyone is here". If one leaves, `roomWasFull_` is still true, so the waiting text returns
// once; further calls leave the info line alone.
void LobbyMainPanel::ShowRoomState() {
    sk::net::NetworkService* net = Network();
    if (!net || !net->InRoom()) return;
    PunManager* pun = Pun();
    const int count = static_cast<int>(net->Players().size());
    // Zero stands for an unknown limit. The test for a full room asks for more than zero, so an
    // unknown limit doesn't count as full.
    const int max = pun ? pun->maxPlayers : 0;
    if (txtPlayers) {
        txtPlayers->text = "Players : " + std::to_string(count) + "/" + std::to_string(max);
        txtPlayers->color = count == max ? kFullRoom : kWaitingRoom;
    }
    if (txtRoomLevel && net->CurrentRoom())
        txtRoomLevel->text = "Level " + PunManager::LevelOfRoom(net->CurrentRoom()->name) + " - " + std::to_string(max) + " players";
    // Once the room holds its players nobody is waited for any more; a player who leaves brings
    // the wait back.
    const bool full = max > 0 && count == max;
    if (full) SetInfo("Everyone is here");
    else if (roomWasFull_) SetInfo("Waiting players... Or invite your friend to join party ");
    roomWasFull_ = full;
}

void LobbyMainPanel::OnLeftRoom() {
    GestionGame* g = Game();
    // A player who has abandoned a race isn't sent back to the selection from here.
    if (g && g->Abandonner) return;
    SetActivePanel(SelectionPanel ? SelectionPanel->name : "");
    ClearPlayerRows();
    SetInfo("Quit match success");
}

void LobbyMainPanel::OnPlayerEnteredRoom(const sk::net::NetPlayer& player) {
    // Written first, because ShowRoomState replaces it with "Everyone is here" when this player
    // fills the room.
    SetInfo("Waiting ready players...");
    AddPlayerRow(player);
    ShowRoomState();
    ShowStartButton(CheckPlayersReady());
}

void LobbyMainPanel::OnPlayerLeftRoom(const sk::net::NetPlayer& player) {
    RemovePlayerRow(player.actorNumber);
    ShowRoomState();
    ShowStartButton(CheckPlayersReady());
}

void LobbyMainPanel::OnMasterClientSwitched(const sk::net::NetPlayer& newMaster) {
    // Being master is part of the start rule, so a promoted player has to judge it afresh. For the
    // others the answer can't become true.
    if (newMaster.isLocal) ShowStartButton(CheckPlayersReady());
}

void LobbyMainPanel::OnPlayerPropertiesUpdate(const sk::net::NetPlayer& player, const std::vector<std::string>& keys) {
    auto row = playerListEntries.find(player.actorNumber);
    // The row changes only for the ready property, but the room state and start button are
    // refreshed after any property change.
    const bool readyChanged = std::find(keys.begin(), keys.end(), "IsPlayerReady") != keys.end();
    if (row != playerListEntries.end() && row->second && readyChanged) {
        bool ready = false;
        if (ReadyOf(player, ready))
            if (auto* entry = row->second->GetComponent<PlayerListEntry>()) entry->SetPlayerReady(ready);
    }
    ShowRoomState();
    ShowStartButton(CheckPlayersReady());
}

void LobbyMainPanel::LocalPlayerPropertiesUpdated() { ShowStartButton(CheckPlayersReady()); }

// The head count must equal the limit, and a player who has stated nothing counts as not ready. In
// a room for 3, two ready players aren't enough; the third has to arrive and set the property to
// true.
bool LobbyMainPanel::CheckPlayersReady() const {
    sk::net::NetworkService* net = Network();
    if (!net || !net->IsMasterClient()) return false;
    PunManager* pun = Pun();
    if (!pun || static_cast<int>(net->Players().size()) != pun->maxPlayers) return false;
    for (const sk::net::NetPlayer& p : net->Players()) {
        bool ready = false;
        if (!ReadyOf(p, ready) || !ready) return false;
    }
    return true;
}

}  // namespace skarvel
