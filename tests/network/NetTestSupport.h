#pragma once
// The network test bench: a real room server on a loopback port of its own, clients that record
// every callback as a line of text, and a pump that polls them all until a condition holds.
// The waits only give the network time to deliver; nothing here asserts on speed.

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/RoomServerThread.h"
#include "services/network/EnetNetworkService.h"

namespace sk::net::test {

const char* Name(RoomFailure f);
const char* Name(NetRequest r);
const char* Name(RefuseReason r);
const char* Name(DisconnectCause c);

// Records callbacks as lines: "joined", "entered:2", "playerProps:1:IsPlayerReady", ...
class Recorder : public NetworkCallbacks {
public:
    std::vector<std::string> lines;
    std::vector<RoomInfo> rooms;           // every room-list entry received, in order
    std::vector<RemoteCallEvent> calls;    // every remote call received, in order

    bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    size_t Count(const std::string& line) const { return static_cast<size_t>(std::count(lines.begin(), lines.end(), line)); }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> Starting(const std::string& prefix) const;
    void Clear() { lines.clear(); rooms.clear(); calls.clear(); }

    void OnConnectedToMaster() override { lines.push_back("connected"); }
    void OnDisconnected(DisconnectCause c) override { lines.push_back(std::string("disconnected:") + Name(c)); }
    void OnJoinedLobby() override { lines.push_back("joinedLobby"); }
    void OnLeftLobby() override { lines.push_back("leftLobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& list) override;
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnCreateRoomFailed(RoomFailure f, const std::string&) override { lines.push_back(std::string("createFailed:") + Name(f)); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRoomFailed(RoomFailure f, const std::string&) override { lines.push_back(std::string("joinFailed:") + Name(f)); }
    void OnJoinRandomFailed(RoomFailure f, const std::string&) override { lines.push_back(std::string("randomFailed:") + Name(f)); }
    void OnLeftRoom() override { lines.push_back("left"); }
    void OnPlayerEnteredRoom(const NetPlayer& p) override { lines.push_back("entered:" + std::to_string(p.actorNumber)); }
    void OnPlayerLeftRoom(const NetPlayer& p) override { lines.push_back("playerLeft:" + std::to_string(p.actorNumber)); }
    void OnMasterClientSwitched(const NetPlayer& p) override { lines.push_back("master:" + std::to_string(p.actorNumber)); }
    void OnPlayerPropertiesUpdate(const NetPlayer& p, const std::vector<std::string>& keys) override;
    void OnRoomPropertiesUpdate(const std::vector<std::string>& keys) override;
    void OnSceneLoadRequested(const std::string& scene) override { lines.push_back("scene:" + scene); }
    void OnObjectSpawned(const NetObject& o) override;
    void OnObjectDestroyed(const NetObject& o) override { lines.push_back("destroyed:" + std::to_string(o.viewId.value)); }
    void OnOwnershipChanged(const NetObject& o, int) override;
    void OnRemoteCall(const RemoteCallEvent& call) override;
    void OnCountdownExpired() override { lines.push_back("countdown"); }
    void OnRequestRefused(NetRequest r, RefuseReason why) override;
};

// A room server on a free loopback port, quiet, with the test's settings.
class TestServer {
public:
    explicit TestServer(rooms::RoomServerSettings settings = Defaults());
    static rooms::RoomServerSettings Defaults();
    uint16_t Port() const { return thread_.Port(); }
    rooms::RoomServer& Server() { return thread_.Server(); }
    const rooms::ServerStats& Stats() { return thread_.Server().Stats(); }

private:
    rooms::RoomServerThread thread_;
};

// A game client: the real ENet service with a recorder attached.
struct TestClient {
    // `userId`: the id it says hello with; empty lets the server make one up.
    explicit TestClient(uint16_t port, const std::string& nickname = "", const std::string& userId = "");
    EnetNetworkService net;
    Recorder rec;
};

// Polls every client (and idles a millisecond) until `done` holds or `seconds` pass; says
// whether it held.
bool PumpUntil(std::initializer_list<TestClient*> clients, const std::function<bool()>& done, double seconds = 5.0);
// Polls every client for a while, for "nothing more arrives" checks.
void PumpFor(std::initializer_list<TestClient*> clients, double seconds);

// Connects a client and waits for the greeting.
bool ConnectClient(TestClient& c);
// Connects `creator`, creates `room` with `max` players, then connects and joins every other.
bool SetUpRoom(const std::string& room, int max, TestClient& creator, std::initializer_list<TestClient*> others);

} // namespace sk::net::test
