#pragma once
// A room as one racer's device sees it, for the race branches of the pickups and the bonus
// manager: records what the device asks of the service and answers as master client or not.

#include <string>
#include <vector>

#include "services/network/NetworkService.h"

namespace skarvel::test {

class RaceNetwork final : public sk::net::NetworkService {
public:
    struct SpawnCall {
        std::string name;
        glm::vec3 at;
        bool room;
    };
    struct Call {
        sk::net::ViewId id;
        std::string method;
        sk::net::RpcTarget target;
    };

    bool master = true;
    std::vector<SpawnCall> spawns;
    std::vector<Call> calls;
    std::vector<sk::net::ViewId> destroyed;
    sk::net::Properties localProperties;

    void AddCallbacks(sk::net::NetworkCallbacks*) override {}
    void RemoveCallbacks(sk::net::NetworkCallbacks*) override {}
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
    bool LeaveRoom() override { return false; }
    bool InRoom() const override { return true; }
    const sk::net::NetRoom* CurrentRoom() const override { return nullptr; }
    bool SetRoomFlags(bool, bool) override { return false; }
    const std::vector<sk::net::NetPlayer>& Players() const override { return players_; }
    const sk::net::NetPlayer& LocalPlayer() const override { return local_; }
    const sk::net::NetPlayer* FindPlayer(int) const override { return nullptr; }
    const sk::net::NetPlayer* MasterClient() const override { return nullptr; }
    bool IsMasterClient() const override { return master; }
    void SetNickname(const std::string&) override {}
    const std::string& Nickname() const override { return nick_; }
    bool SetPlayerProperties(int, const sk::net::Properties&) override { return false; }
    bool SetLocalPlayerProperties(const sk::net::Properties& p) override {
        for (auto& [k, v] : p) localProperties[k] = v;
        return true;
    }
    bool ClearLocalPlayerProperties() override { return true; }
    bool SetRoomProperties(const sk::net::Properties&) override { return false; }
    bool SetScore(int) override { return false; }
    int Score(int) const override { return 0; }
    double Time() const override { return 0.0; }
    bool LoadSceneForAll(const std::string&) override { return false; }
    void SetAutomaticallySyncScene(bool) override {}
    bool AutomaticallySyncScene() const override { return false; }
    sk::net::ViewId Spawn(const std::string& n, const glm::vec3& at, const glm::quat&) override {
        spawns.push_back({n, at, false});
        return {++lastId_};
    }
    sk::net::ViewId SpawnRoomObject(const std::string& n, const glm::vec3& at, const glm::quat&) override {
        spawns.push_back({n, at, true});
        return {++lastId_};
    }
    bool Destroy(sk::net::ViewId id) override {
        destroyed.push_back(id);
        return true;
    }
    bool TransferOwnership(sk::net::ViewId, int) override { return false; }
    bool RequestOwnership(sk::net::ViewId) override { return false; }
    bool IsMine(sk::net::ViewId) const override { return master; }
    const sk::net::NetObject* FindObject(sk::net::ViewId) const override { return nullptr; }
    bool SetObjectPose(sk::net::ViewId, const glm::vec3&, const glm::quat&) override { return false; }
    bool ObjectPose(sk::net::ViewId, glm::vec3&, glm::quat&) const override { return false; }
    bool RemoteCall(sk::net::ViewId id, const std::string& m, sk::net::RpcTarget t,
                    const std::vector<sk::net::RpcArg>& = {}) override {
        calls.push_back({id, m, t});
        return true;
    }
    void SetCountdownDuration(float) override {}
    bool CountdownRunning() const override { return false; }
    std::string CountdownText() const override { return ""; }

    size_t Spawned(const std::string& name, bool room) const {
        size_t n = 0;
        for (auto& s : spawns) n += s.name == name && s.room == room;
        return n;
    }

private:
    std::vector<sk::net::NetPlayer> players_;
    sk::net::NetPlayer local_;
    std::string nick_;
    int32_t lastId_ = 100;
};

}  // namespace skarvel::test
