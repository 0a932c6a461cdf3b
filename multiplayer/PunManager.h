#pragma once
// The connection manager: one for the whole run, surviving scene loads (a later copy removes its
// own object). It takes the player from the menu's online button to the lobby scene "Room", keeps
// the list of levels that can be raced online, makes joined rooms' levels current, loads the
// scenes the room service asks for, and sends the player back to the menu when the lobby is left
// or the connection drops.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "multiplayer/RaceStandings.h"
#include "multiplayer/RoomAvailability.h"
#include "multiplayer/RoomListCache.h"
#include "services/network/NetworkCallbacks.h"

namespace sk {
class Text;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class GestionGame;

class PunManager : public sk::Component, public sk::net::NetworkCallbacks {
public:
    PunManager();
    ~PunManager() override;

    sk::Ref<GestionGame> gestionGame;          // set in the scene, else found by type
    sk::Ref<sk::GameObject> loaderAnime;       // the connecting spinner; looked up by name when missing
    sk::Ref<sk::Text> txtInfo;                 // status line, only ever cleared
    uint8_t maxPlayers = 2;                    // agrees with the player-count picker's first value
    std::string nameRoom;                      // the room last created by CreateOwnRoom
    std::vector<std::string> LevelJouableMultiplayer;
    // The open rooms of the lobby, kept here because the service sends the whole list once, on
    // joining the lobby, while the menu is still up: the lobby screen starts from this copy.
    RoomListCache cachedRoomList;
    // Who came where in the last race, kept for the result screen after the race scene is gone.
    RaceStandings standings;

    // The surviving instance of this world, or null.
    static PunManager* Instance(const sk::World& world);

    // The menu's online button.
    void connection();
    void CreateOwnRoom(int players, const std::string& room);

    // The level name a room name carries: everything before its first "-".
    static std::string LevelOfRoom(const std::string& roomName);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- room service
    void OnConnectedToMaster() override;
    void OnJoinedLobby() override;
    void OnLeftLobby() override;
    void OnRoomListUpdate(const std::vector<sk::net::RoomInfo>& rooms) override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnDisconnected(sk::net::DisconnectCause cause) override;
    void Update() override;
    // A message for the menu's status line, shown as soon as the menu is up.
    void TellInMenu(const std::string& text);
    void OnSceneLoadRequested(const std::string& scene) override;

private:
    sk::net::NetworkService* Network() const;
    GestionGame* Game();
    void ShowLoader(bool on);
    void ClearInfo();
    std::string ActiveSceneName() const;

    void ShowMenuNotice();

    std::string menuNotice_;
    RoomAvailability availability_;
    bool awokeAsInstance_ = false;
    sk::net::NetworkService* listening_ = nullptr;
};

}  // namespace skarvel
