/*
 * Carries a player from the search for a match to the loading of the race. Joining a room while
 * the panel is enabled runs Starting, which builds the cards and schedules ActualisePlayers. That
 * refresh rebuilds the cards when the head count changes and, once the room is full, schedules
 * Compteur, which hands over to LoadGame. The steps are chained by name, so the names scheduled
 * must match those offered in the constructor. Starting sets isCreateRoom and Deconnect clears it;
 * a refresh does nothing without it.
 */
#include "multiplayer/RoomManager.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "multiplayer/IdentitePlayer.h"
#include "multiplayer/ListLevelMulti.h"
#include "multiplayer/PunManager.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {

void ShowButton(const sk::Ref<sk::Button>& b, bool on) {
    if (b) b->gameObject().SetActive(on);
}

// Reads the number the text begins with: "4 players" gives 4, while an empty text, a leading space
// or a value too large for int gives 0. A minus sign is accepted, so the result can be negative.
int ReadNumber(const std::string& s) {
    int n = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), n);
    return err == std::errc() ? n : 0;
}

}  // namespace

RoomManager::RoomManager() {
    OfferCall("ActualisePlayers", &RoomManager::ActualisePlayers);
    OfferCall("Compteur", &RoomManager::Compteur);
    OfferCall("ShowSearching", &RoomManager::ShowSearching);
    OfferCall("LoadGame", &RoomManager::LoadGame);
    OfferCall("CreateRoom", &RoomManager::CreateRoom);
    OfferCall("Rafresh", &RoomManager::Rafresh);
    OfferCall("Deconnect", &RoomManager::Deconnect);
    OfferCall("SetReady", &RoomManager::SetReady);
    OfferCall("Starting", &RoomManager::Starting);
}

// The service was given a raw pointer to this panel, so a registration still in place must go
// before the object does.
RoomManager::~RoomManager() {
    if (listening_) listening_->RemoveCallbacks(this);
}

sk::net::NetworkService* RoomManager::Net() const { return world().Get<sk::net::NetworkService>(); }

// Looked up on first use and then kept, with a scene search when there is no instance. The result
// can still be null, so callers test it.
PunManager* RoomManager::Manager() {
    if (!manager) manager.Reset(PunManager::Instance(world()));
    if (!manager) manager.Reset(world().FindObjectOfType<PunManager>(true));
    return manager.get();
}

// listening_ remembers which service holds the registration: a repeated call adds no second one,
// and removal goes to that same service. If no service exists yet, nothing is recorded and the
// next OnEnable tries again.
void RoomManager::Listen(bool on) {
    if (on && !listening_) {
        if (sk::net::NetworkService* net = Net()) {
            listening_ = net;
            net->AddCallbacks(this);
        }
    } else if (!on && listening_) {
        listening_->RemoveCallbacks(this);
        listening_ = nullptr;
    }
}

void RoomManager::Awake() { Manager(); }
void RoomManager::OnEnable() { Listen(true); }
void RoomManager::OnDisable() { Listen(false); }
void RoomManager::OnDestroy() { Listen(false); }

void RoomManager::SetInfo(const std::string& text) {
    if (TxtInfoRoom) TxtInfoRoom->text = text;
}

void RoomManager::Start() {
    PunManager* pun = Manager();
    // 0 means that no count has been chosen yet; a count already set is kept.
    if (nombrePlayers == 0)
        if (auto* pickers = world().FindObjectOfType<ListLevelMulti>(true); pickers && pickers->txtPlayers)
            nombrePlayers = ReadNumber(pickers->txtPlayers->text);
    SetInfo("Try to find a match...");
    if (listeLevels && pun) {
        listeLevels->AddOptions(pun->LevelJouableMultiplayer);
        listeLevels->RefreshShownValue();
    }
    // Read once the list is filled: the level label may be the list's own caption.
    if (roomName.empty() && TxtLevel) roomName = TxtLevel->text;
}

void RoomManager::CreateRoom() {
    if (PunManager* pun = Manager()) pun->CreateOwnRoom(nombrePlayers, roomName);
    SetInfo("Creating a match...");
}

void RoomManager::Rafresh() {
    sk::net::NetworkService* net = Net();
    if (!net) return;
    // Outside the lobby a press only asks to enter it. The random join needs another press once
    // InLobby is true.
    if (net->InLobby()) {
        net->JoinRandomRoom();
        return;
    }
    net->JoinLobby();
    SetInfo("...");
    Invoke("ShowSearching", 1.0f);
}

void RoomManager::ShowSearching() { SetInfo("Try to find a match..."); }

void RoomManager::OnJoinedRoom() {
    if (isActiveAndEnabled()) Starting();
}

// Appends to cards without clearing them, which is why ActualisePlayers calls RemoveCards just
// before it.
void RoomManager::Starting() {
    sk::net::NetworkService* net = Net();
    const sk::net::NetRoom* room = net ? net->CurrentRoom() : nullptr;
    if (!room) return;
    player = net->Players();
    const int count = static_cast<int>(player.size());
    for (const sk::net::NetPlayer& p : player) {
        if (!IdentitePlayerPrefab) break;
        sk::GameObject* card = world().Instantiate(IdentitePlayerPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                   content ? &content->transform : nullptr);
        if (!card) continue;
        card->transform.localScale = glm::vec3(1.0f);
        auto* identity = card->GetComponent<IdentitePlayer>();
        if (!identity) continue;
        identity->id = p.userId;
        if (identity->TxtGrade) identity->TxtGrade->text = std::to_string(count);
        cards.emplace_back(identity);
    }
    if (TxtInfoPlayersRoom) TxtInfoPlayersRoom->text = std::to_string(count) + "/" + std::to_string(room->maxPlayers);
    SetInfo("Waiting players...");
    ShowButton(BtnRefresh, false);
    isCreateRoom = true;
    if (TxtNameRoom) TxtNameRoom->text = room->name;
    InvokeRepeating("ActualisePlayers", 0.0f, 3.0f);
}

void RoomManager::RemoveCards() {
    for (const sk::Ref<IdentitePlayer>& card : cards)
        if (card) world().Destroy(&card->gameObject());
    cards.clear();
}

void RoomManager::ActualisePlayers() {
    if (!isCreateRoom) return;
    sk::net::NetworkService* net = Net();
    const sk::net::NetRoom* room = net ? net->CurrentRoom() : nullptr;
    if (!room) return;
    const int count = static_cast<int>(net->Players().size());
    // oldCount starts at 0, so a new panel's first refresh in a room counts as a change and
    // rebuilds the cards. Later refreshes leave them alone until the number of players differs.
    if (count != oldCount) {
        if (TxtInfoPlayersRoom) {
            TxtInfoPlayersRoom->color = redColor;
            TxtInfoPlayersRoom->text = std::to_string(count) + "/" + std::to_string(room->maxPlayers);
        }
        oldCount = count;
        RemoveCards();
        Starting();
    }
    // Tested after the rebuild because Starting writes "Waiting players...", and a full room must
    // end on "Loading Game...". A maxPlayers of 0 never counts as full.
    if (room->maxPlayers > 0 && count >= room->maxPlayers) {
        if (TxtInfoPlayersRoom) TxtInfoPlayersRoom->color = greenColor;
        ShowButton(BtnRefresh, false);
        ShowButton(BtnQuitte, false);
        SetInfo("Loading Game...");
        InvokeRepeating("Compteur", 0.0f, 1.0f);
    }
}

// Decrements before showing: from 3, the ticks show 2, 1 and 0, and the next one schedules
// LoadGame. From the default of 0, the first tick schedules it directly.
void RoomManager::Compteur() {
    if (compteurBeforeLoadGame > 0) {
        compteurBeforeLoadGame -= 1;
        SetInfo(std::to_string(compteurBeforeLoadGame));
        return;
    }
    CancelInvoke("Compteur");
    // Ticks added by later refreshes reach 0 too: the race is loaded once.
    if (loadScheduled_) return;
    loadScheduled_ = true;
    Invoke("LoadGame", 1.0f);
}

void RoomManager::LoadGame() {
    sk::net::NetworkService* net = Net();
    // Outside a room the service would load the race here alone.
    if (net && net->InRoom()) net->LoadSceneForAll("MainGame");
}

// Cards and players are paired by index. The shorter list bounds the loop, and the id check skips
// a card whose place now belongs to another player.
void RoomManager::SetReady() {
    sk::net::NetworkService* net = Net();
    if (!net) return;
    const auto& players = net->Players();
    for (size_t i = 0; i < cards.size() && i < players.size(); ++i)
        if (cards[i] && cards[i]->id == players[i].userId && cards[i]->TxtReady) cards[i]->TxtReady->text = "ready";
}

void RoomManager::Deconnect() {
    sk::net::NetworkService* net = Net();
    if (!net) return;
    if (net->InRoom()) {
        if (PunManager* pun = Manager()) pun->nameRoom.clear();
        if (TxtNameRoom) TxtNameRoom->text.clear();
        CancelInvoke("ActualisePlayers");
        // Cleared before LeaveRoom, so a refresh that still runs returns at once instead of
        // rebuilding the cards.
        isCreateRoom = false;
        ShowButton(BtnRefresh, true);
        net->LeaveRoom();
        SetInfo("Disconnecting...");
        RemoveCards();
    } else if (net->InLobby()) {
        net->LeaveLobby();
    }
}

// Keeps the count at 1 or more: "0", "-2" and "abc" all give 1, so Start cannot mistake the result
// for an unset count.
void RoomManager::SetPlayerCount(const std::string& text) {
    const int n = ReadNumber(text);
    nombrePlayers = n <= 0 ? 1 : n;
}

void RoomManager::SetRoomName(const std::string& text) { roomName = text; }

}  // namespace skarvel
