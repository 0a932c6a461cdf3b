#pragma once
// Online lobby bench: a real room server on a loopback port of its own and headless games that
// each talk to it through their own client, stepped in turn one frame at a time.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamefixture/HeadlessGame.h"
#include "server/RoomServerThread.h"
#include "services/network/EnetNetworkService.h"

namespace skarvel {
class LobbyMainPanel;
class PlayerListEntry;
class PunManager;
}  // namespace skarvel

namespace skarvel::test {

struct OnlineClient {
    std::unique_ptr<sk::net::EnetNetworkService> net;
    std::unique_ptr<HeadlessGame> game;

    LobbyMainPanel* Lobby();
    PunManager* Pun();
    // The row of that player in this client's room panel, or null.
    PlayerListEntry* Row(int actorNumber);
    // The local player's own row, or null.
    PlayerListEntry* OwnRow();
    bool StartShown();
    std::string Info();
};

class LobbyBench {
public:
    LobbyBench();
    ~LobbyBench();

    // A player on the menu with `keys` keys and every level unlocked.
    OnlineClient& AddClient(int keys = 5);
    // Steps every game one frame at a time until `done` holds; false after `seconds` of frames.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10.0);
    void RunFor(double seconds);
    // Presses the menu's online button and waits for the lobby's selection panel.
    bool GoOnline(OnlineClient& c);
    // `creator` creates a room of `players` for `level`; every other joins it by random join;
    // waits until every client holds every row.
    bool MeetInRoom(const std::string& level, int players, OnlineClient& creator, const std::vector<OnlineClient*>& others);

private:
    sk::rooms::RoomServerThread server_;
    std::vector<std::unique_ptr<OnlineClient>> clients_;
};

}  // namespace skarvel::test
