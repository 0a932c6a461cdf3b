#pragma once
// The match-status panel of "Room", the simpler companion of the lobby screen: one status line,
// a card per player of the room, a room named by the level alone, and once the room is full a
// countdown that loads the race for every member.
//
// The cards are refreshed every 3 s; each rebuild starts one more refresh, and every refresh that
// finds the room full adds one more countdown tick, so the countdown speeds up while the room
// stays full. Players know the panel this way; it is kept so.
//
// While the panel is on, joining a room runs Starting.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "services/network/NetworkCallbacks.h"

namespace sk {
class Button;
class Dropdown;
class Text;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class IdentitePlayer;
class PunManager;

class RoomManager : public sk::Component, public sk::net::NetworkCallbacks {
public:
    RoomManager();
    ~RoomManager() override;

    bool isCreateRoom = false;                   // the cards are shown and refreshed
    sk::TemplateRef IdentitePlayerPrefab;        // one player card
    sk::Ref<sk::GameObject> content;             // where the cards go
    std::vector<sk::Ref<IdentitePlayer>> cards;
    std::vector<sk::net::NetPlayer> player;      // the room's players when the cards were built
    sk::Ref<sk::Text> TxtInfoPlayersRoom, TxtInfoRoom, TxtNameRoom, TxtLevel;
    int compteurBeforeLoadGame = 0;              // seconds before the race loads
    sk::Ref<PunManager> manager;
    sk::Ref<sk::Dropdown> listeLevels;
    int nombrePlayers = 0;
    std::string roomName;
    sk::Ref<sk::Button> BtnRefresh, BtnQuitte;
    int oldCount = 0;
    sk::Color redColor = sk::Color::Red();
    sk::Color greenColor = sk::Color::Green();

    // --- bound to the panel's controls
    void CreateRoom();
    void Rafresh();
    void Deconnect();
    void SetReady();
    void SetPlayerCount(const std::string& text);
    void SetRoomName(const std::string& text);
    void Starting();

    // --- scheduled by name
    void ActualisePlayers();
    void Compteur();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    void OnJoinedRoom() override;

    bool raceLoadScheduled() const { return loadScheduled_; }

private:
    sk::net::NetworkService* Net() const;
    PunManager* Manager();
    void SetInfo(const std::string& text);
    void RemoveCards();
    void ShowSearching();
    void LoadGame();
    void Listen(bool on);

    sk::net::NetworkService* listening_ = nullptr;
    bool loadScheduled_ = false;
};

}  // namespace skarvel
