/*
 * Answers the service interface with constants, so game code can run the same calls with no server
 * behind them. Only the nickname and the scene-sync flag are stored and read back; other setters
 * drop their arguments. The answers agree with one another: no room, no players, no objects, and a
 * clock that stands still.
 */
#pragma once
// The network service of single-player builds and tests: never connected; every request fails
// quietly and no callback is ever made.

#include "services/network/NetworkService.h"

namespace sk::net {

class OfflineNetworkService : public NetworkService {
public:
    // Listeners are dropped, not stored, so this object holds no pointer that could dangle, and
    // removing one that was never added does nothing.
    void AddCallbacks(NetworkCallbacks*) override {}
    void RemoveCallbacks(NetworkCallbacks*) override {}
    void Poll() override {}

    bool ConnectUsingSettings() override { return false; }
    bool Connect(const std::string&, int) override { return false; }
    void Disconnect() override {}
    bool IsConnected() const override { return false; }

    bool JoinLobby() override { return false; }
    bool LeaveLobby() override { return false; }
    bool InLobby() const override { return false; }

    bool CreateRoom(const std::string&, const RoomOptions&) override { return false; }
    bool JoinRoom(const std::string&) override { return false; }
    bool JoinRandomRoom() override { return false; }
    bool LeaveRoom() override { return false; }
    bool InRoom() const override { return false; }
    // Null matches InRoom() being false, so test the pointer before reading the room.
    const NetRoom* CurrentRoom() const override { return nullptr; }
    bool SetRoomFlags(bool, bool) override { return false; }

    // Stays empty: the local player is not listed here, although LocalPlayer() returns one.
    const std::vector<NetPlayer>& Players() const override { return players_; }
    const NetPlayer& LocalPlayer() const override { return local_; }
    // Null even for actor number 0, which is the number the local player carries.
    const NetPlayer* FindPlayer(int) const override { return nullptr; }
    const NetPlayer* MasterClient() const override { return nullptr; }
    bool IsMasterClient() const override { return false; }
    void SetNickname(const std::string& nickname) override { local_.nickname = nickname; }
    const std::string& Nickname() const override { return local_.nickname; }

    bool SetPlayerProperties(int, const Properties&) override { return false; }
    bool SetLocalPlayerProperties(const Properties&) override { return false; }
    bool ClearLocalPlayerProperties() override { return false; }
    bool SetRoomProperties(const Properties&) override { return false; }
    bool SetScore(int) override { return false; }
    int Score(int) const override { return 0; }

    // Two readings differ by 0, so a wait for this clock to advance would not end.
    double Time() const override { return 0.0; }

    bool LoadSceneForAll(const std::string&) override { return false; }
    void SetAutomaticallySyncScene(bool on) override { autoSync_ = on; }
    bool AutomaticallySyncScene() const override { return autoSync_; }

    // A default ViewId has value 0 and tests false, which is how a caller sees that nothing was
    // spawned.
    ViewId Spawn(const std::string&, const glm::vec3&, const glm::quat&) override { return {}; }
    ViewId SpawnRoomObject(const std::string&, const glm::vec3&, const glm::quat&) override { return {}; }
    bool Destroy(ViewId) override { return false; }
    bool TransferOwnership(ViewId, int) override { return false; }
    bool RequestOwnership(ViewId) override { return false; }
    bool IsMine(ViewId) const override { return false; }
    const NetObject* FindObject(ViewId) const override { return nullptr; }
    bool SetObjectPose(ViewId, const glm::vec3&, const glm::quat&) override { return false; }
    // The output references are left unwritten, so their values mean nothing new after false.
    bool ObjectPose(ViewId, glm::vec3&, glm::quat&) const override { return false; }

    bool RemoteCall(ViewId, const std::string&, RpcTarget, const std::vector<RpcArg>&) override { return false; }

    void SetCountdownDuration(float) override {}
    bool CountdownRunning() const override { return false; }
    std::string CountdownText() const override { return {}; }

private:
    // The values follow NetPlayer's field order, ending with isLocal true and isMasterClient
    // false. Swapping those two fields there would still compile and turn this player into a
    // master client.
    NetPlayer local_{0, "", "", {}, true, false};
    std::vector<NetPlayer> players_;
    bool autoSync_ = false;
};

} // namespace sk::net
