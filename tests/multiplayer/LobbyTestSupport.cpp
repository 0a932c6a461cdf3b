/*
 * Runs several headless games against one room server within the test process and offers tests
 * shortcuts to press buttons, find rows and wait for results. The bench starts the server, gives
 * each added game a network client of its own, and steps all games together, since a game that
 * stood still could not answer the others. Going online takes one game from the menu to the lobby;
 * meeting in a room does that for every participant before creating and joining. Waits are bounded
 * by a number of frames, so a failure comes back as false and not as a hang.
 */
#include "multiplayer/LobbyTestSupport.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/Menu.h"
#include "multiplayer/ListLevelMulti.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/PlayerListEntry.h"
#include "multiplayer/PunManager.h"
#include "engine/ui/Button.h"

namespace skarvel::test {

namespace {
sk::rooms::RoomServerSettings ServerSettings() {
    sk::rooms::RoomServerSettings s;
    s.port = 0;   // a port of its own: test processes run side by side
    s.lobbyInterval = 0.02;
    return s;
}
}  // namespace

LobbyMainPanel* OnlineClient::Lobby() { return game->World().FindObjectOfType<LobbyMainPanel>(); }
PunManager* OnlineClient::Pun() { return PunManager::Instance(game->World()); }

// Looks the lobby up anew on each call, so no pointer is kept across a scene change. Uses find, as
// indexing the map would insert an empty entry for an unknown player.
PlayerListEntry* OnlineClient::Row(int actorNumber) {
    LobbyMainPanel* lobby = Lobby();
    if (!lobby) return nullptr;
    auto it = lobby->playerListEntries.find(actorNumber);
    if (it == lobby->playerListEntries.end() || !it->second) return nullptr;
    return it->second->GetComponent<PlayerListEntry>();
}

PlayerListEntry* OnlineClient::OwnRow() { return net->InRoom() ? Row(net->LocalPlayer().actorNumber) : nullptr; }

// False also when there is no lobby or no button, so a false alone does not prove that the room
// panel is up.
bool OnlineClient::StartShown() {
    LobbyMainPanel* lobby = Lobby();
    return lobby && lobby->StartGameButton && lobby->StartGameButton->gameObject().activeSelf();
}

std::string OnlineClient::Info() {
    LobbyMainPanel* lobby = Lobby();
    return lobby && lobby->TxtInfo ? lobby->TxtInfo->text : std::string();
}

LobbyBench::LobbyBench() : server_(ServerSettings()) {
    std::string error;
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed start is reported by
    // throwing.
    if (!server_.Start(&error)) throw std::runtime_error("room server: " + error);
}

LobbyBench::~LobbyBench() {
    // Games first: their components let go of their clients before the clients go.
    for (auto& c : clients_) c->game.reset();
    clients_.clear();
}

OnlineClient& LobbyBench::AddClient(int keys) {
    auto c = std::make_unique<OnlineClient>();
    sk::net::NetworkSettings s;
    // Read from the running server, because the settings asked for port 0 and the real number is
    // known only after the start.
    s.port = server_.Port();
    s.embedServerOnLoopback = false;
    s.timeoutMs = 3000;
    c->net = std::make_unique<sk::net::EnetNetworkService>(s);
    HeadlessOptions o;
    o.network = c->net.get();
    o.savedInts = {{"Keys", keys}, {"Level", 40}};
    c->game = std::make_unique<HeadlessGame>(o);
    // One frame now, so this game's menu finds its own game state before the next game starts.
    c->game->RunFrames(2);
    clients_.push_back(std::move(c));
    return *clients_.back();
}

// Seconds are counted in frames of 1/60, not in real time: the default 10 s is 600 rounds. The
// condition is tested before each round and once more after the last.
bool LobbyBench::RunUntil(const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        for (auto& c : clients_) c->game->RunFrames(1);
        // The server runs on its own thread: give it a moment between rounds.
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
}

void LobbyBench::RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
}

bool LobbyBench::GoOnline(OnlineClient& c) {
    if (c.net->InLobby() && c.game->ActiveScene() == "Room") return true;
    Menu* menu = c.game->World().FindObjectOfType<Menu>();
    if (!menu) return false;
    menu->LoadOnline();
    return RunUntil([&c] {
        LobbyMainPanel* lobby = c.Lobby();
        return c.game->ActiveScene() == "Room" && lobby && lobby->SelectionPanel && lobby->SelectionPanel->activeSelf() &&
               c.net->InLobby();
    });
}

// The others join whatever room is open, so no other room may be open on this server. They join
// one at a time, which makes the join order that of the list.
bool LobbyBench::MeetInRoom(const std::string& level, int players, OnlineClient& creator,
                            const std::vector<OnlineClient*>& others) {
    if (!GoOnline(creator)) return false;
    for (OnlineClient* o : others)
        if (!GoOnline(*o)) return false;
    LobbyMainPanel* lobby = creator.Lobby();
    lobby->room_Name = level;
    auto* pickers = creator.game->World().FindObjectOfType<ListLevelMulti>();
    if (!pickers || !pickers->txtPlayers) return false;
    pickers->txtPlayers->text = std::to_string(players);
    pickers->SetNbPlayers();
    lobby->OnCreateRoomButtonClicked(nullptr);
    if (!RunUntil([&creator] { return creator.net->InRoom(); })) return false;
    for (OnlineClient* o : others) {
        o->Lobby()->OnJoinRandomRoomButtonClicked(nullptr);
        if (!RunUntil([o] { return o->net->InRoom(); })) return false;
    }
    // One row for each participant, the creator included: with two others, every client must hold
    // three.
    const size_t count = others.size() + 1;
    return RunUntil([&] {
        if (creator.Lobby()->playerListEntries.size() != count) return false;
        for (OnlineClient* o : others)
            if (o->Lobby()->playerListEntries.size() != count) return false;
        return true;
    });
}

}  // namespace skarvel::test
