/*
 * Answers the network interface from a fixed list of players, so that a test can play the rest of
 * the room. Changes to the local player and to others take one path: they are merged into the list
 * and told to the registered receivers before the call returns. Spawns, remote calls and room
 * properties are appended to public vectors for the test to read. The device counts as connected
 * and in a room from the start, so requests to connect, create or join answer false.
 */
#pragma once
// One device of a race room, in memory: a player list with a local player and a master client,
// player properties merged and announced to the receivers, and a record of what the device asks
// of the service (room properties, spawns, remote calls). Remote calls are not delivered by
// themselves: a test hands them to the copies it wants, in the order a room would.

#include <algorithm>
#include <string>
#include <vector>

#include "services/network/NetworkService.h"

namespace skarvel::test {

class RaceRoom final : public sk::net::NetworkService {
public:
    // The room flag tells the two kinds of spawn apart: true for an object of the room, false for
    // one that belongs to this device.
    struct SpawnCall {
        std::string name;
        glm::vec3 at;
        glm::quat rotation;
        bool room;
    };
    struct Call {
        sk::net::ViewId id;
        std::string method;
        sk::net::RpcTarget target;
        std::vector<sk::net::RpcArg> args;
    };

    // `players` players named "P1".."Pn"; the local one is number `local` (1-based), P1 is master.
    RaceRoom(int players, int local) {
        // Player n is stored at index n - 1, which the lookups below rely on. The local number
        // must lie between 1 and the number of players, since it becomes an index without a check.
        for (int i = 1; i <= players; ++i) {
            sk::net::NetPlayer p;
            p.actorNumber = i;
            p.nickname = "P" + std::to_string(i);
            p.isLocal = i == local;
            p.isMasterClient = i == 1;
            players_.push_back(p);
        }
        localIndex_ = local - 1;
    }

    std::vector<SpawnCall> spawns;
    std::vector<Call> calls;
    std::vector<sk::net::Properties> roomProperties;
    // Holds the ids given out by Spawn. A test can add an id of its own to make this device the
    // owner.
    std::vector<sk::net::ViewId> mine;
    bool leftRoom = false;

    // Another player's properties change, as the service announces it.
    void PlayerChanged(int actor, const sk::net::Properties& p) {
        // The actor must exist, as its number is used as an index without a check.
        sk::net::NetPlayer& pl = players_[actor - 1];
        std::vector<std::string> keys;
        for (auto& [k, v] : p) {
            // Values are merged key by key: a key in the change replaces the old value and the
            // others stay. The receivers get the whole player, but just the names of the changed
            // keys.
            pl.properties[k] = v;
            keys.push_back(k);
        }
        // Works on a copy, because a receiver may add or remove callbacks while it is being told,
        // which would invalidate a loop over the list itself. One removed during the round is
        // still called, so it must live until the round ends.
        const std::vector<sk::net::NetworkCallbacks*> now = receivers_;
        for (auto* r : now) r->OnPlayerPropertiesUpdate(pl, keys);
    }
    void ExpireCountdown() {
        const std::vector<sk::net::NetworkCallbacks*> now = receivers_;
        for (auto* r : now) r->OnCountdownExpired();
    }
    // Both name and kind must match. The comparison counts as 1 or 0, so the sum is the number of
    // matches.
    size_t Spawned(const std::string& name, bool room) const {
        size_t n = 0;
        for (auto& s : spawns) n += s.name == name && s.room == room;
        return n;
    }
    size_t Called(const std::string& method) const {
        size_t n = 0;
        for (auto& c : calls) n += c.method == method;
        return n;
    }
    // Searches from the end, so the latest call with this name wins, and gives null if there is
    // none. The pointer leads into calls and may not outlive the next remote call, which can move
    // the vector.
    const Call* LastCall(const std::string& method) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->method == method) return &*it;
        return nullptr;
    }

    void AddCallbacks(sk::net::NetworkCallbacks* r) override { receivers_.push_back(r); }
    // Removes every entry for this receiver, and does nothing if it was not registered.
    void RemoveCallbacks(sk::net::NetworkCallbacks* r) override { std::erase(receivers_, r); }
    void Poll() override {}
    bool ConnectUsingSettings() override { return false; }
    bool Connect(const std::string&, int) override { return false; }
    void Disconnect() override {}
    bool IsConnected() const override { return true; }
    bool JoinLobby() override { return false; }
    bool LeaveLobby() override { return false; }
    bool InLobby() const override { return false; }
    bool CreateRoom(const std::string&, const sk::net::RoomOptions&) override { return false; }
    bool JoinRoom(const std::string&) override { return false; }
    bool JoinRandomRoom() override { return false; }
    bool LeaveRoom() override {
        leftRoom = true;
        return true;
    }
    bool InRoom() const override { return true; }
    const sk::net::NetRoom* CurrentRoom() const override { return nullptr; }
    bool SetRoomFlags(bool, bool) override { return false; }
    const std::vector<sk::net::NetPlayer>& Players() const override { return players_; }
    // The list does not grow after construction, so a reference to a player stays valid as long as
    // the room, and shows later changes.
    const sk::net::NetPlayer& LocalPlayer() const override { return players_[localIndex_]; }
    // Unlike PlayerChanged, this accepts any number and gives null outside 1 to the number of
    // players.
    const sk::net::NetPlayer* FindPlayer(int a) const override {
        return a >= 1 && a <= static_cast<int>(players_.size()) ? &players_[a - 1] : nullptr;
    }
    const sk::net::NetPlayer* MasterClient() const override { return &players_.front(); }
    bool IsMasterClient() const override { return localIndex_ == 0; }
    void SetNickname(const std::string& n) override { players_[localIndex_].nickname = n; }
    const std::string& Nickname() const override { return players_[localIndex_].nickname; }
    bool SetPlayerProperties(int, const sk::net::Properties&) override { return false; }
    // The receivers are told before this returns, so a caller has to finish its own changes first
    // if its callback reads them.
    bool SetLocalPlayerProperties(const sk::net::Properties& p) override {
        PlayerChanged(localIndex_ + 1, p);
        return true;
    }
    bool ClearLocalPlayerProperties() override { return true; }
    bool SetRoomProperties(const sk::net::Properties& p) override {
        // Recorded without telling the receivers. Each call adds an entry, so a test can count the
        // requests as well as read them.
        roomProperties.push_back(p);
        return true;
    }
    bool SetScore(int) override { return false; }
    int Score(int) const override { return 0; }
    // The clock stands still at a value a float holds exactly, so a time taken from it can be
    // compared without loss.
    double Time() const override { return 12.5; }
    bool LoadSceneForAll(const std::string&) override { return false; }
    void SetAutomaticallySyncScene(bool) override {}
    bool AutomaticallySyncScene() const override { return false; }
    sk::net::ViewId Spawn(const std::string& n, const glm::vec3& at, const glm::quat& r) override {
        spawns.push_back({n, at, r, false});
        // The counter is raised before use, so the first id is 1001. Room objects draw from the
        // same counter, and the two kinds cannot share an id.
        mine.push_back({++lastId_});
        return {lastId_};
    }
    sk::net::ViewId SpawnRoomObject(const std::string& n, const glm::vec3& at, const glm::quat& r) override {
        // For a device that is not the master this returns an empty id and records nothing. For
        // the master the id is not added to mine, so IsMine is false for room objects.
        if (!IsMasterClient()) return {};
        spawns.push_back({n, at, r, true});
        return {++lastId_};
    }
    bool Destroy(sk::net::ViewId) override { return true; }
    bool TransferOwnership(sk::net::ViewId, int) override { return false; }
    bool RequestOwnership(sk::net::ViewId) override { return false; }
    bool IsMine(sk::net::ViewId id) const override { return std::find(mine.begin(), mine.end(), id) != mine.end(); }
    const sk::net::NetObject* FindObject(sk::net::ViewId) const override { return nullptr; }
    bool SetObjectPose(sk::net::ViewId, const glm::vec3&, const glm::quat&) override { return false; }
    bool ObjectPose(sk::net::ViewId, glm::vec3&, glm::quat&) const override { return false; }
    bool RemoteCall(sk::net::ViewId id, const std::string& m, sk::net::RpcTarget t,
                    const std::vector<sk::net::RpcArg>& args = {}) override {
        // The call is kept with its target and arguments, which is what a test needs to hand it on
        // to other copies.
        calls.push_back({id, m, t, args});
        return true;
    }
    void SetCountdownDuration(float) override {}
    bool CountdownRunning() const override { return false; }
    std::string CountdownText() const override { return ""; }

private:
    std::vector<sk::net::NetPlayer> players_;
    // The receivers are not owned. Each must remove itself before it is destroyed, or the next
    // announcement would call a dead object.
    std::vector<sk::net::NetworkCallbacks*> receivers_;
    size_t localIndex_ = 0;
    int32_t lastId_ = 1000;
};

}  // namespace skarvel::test
