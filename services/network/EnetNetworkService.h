#pragma once
// The network service over ENet, talking to skarvel-rooms. Requests go out at the end of each
// Poll(); answers and events are applied to the local copy of the room and turned into
// callbacks inside Poll(). With a loopback address and no server there, it starts one inside
// the process (EmbeddedRoomServer).

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "server/protocol/ServerMessages.h"
#include "services/network/CallbackList.h"
#include "services/network/ClientRoom.h"
#include "services/network/ClockSync.h"
#include "services/network/EmbeddedRoomServer.h"
#include "services/network/NetworkService.h"
#include "services/network/NetworkSettings.h"
#include "services/network/RoomCountdown.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace sk::net {

class EnetNetworkService final : public NetworkService {
public:
    explicit EnetNetworkService(NetworkSettings settings = {});
    ~EnetNetworkService() override;
    EnetNetworkService(const EnetNetworkService&) = delete;
    EnetNetworkService& operator=(const EnetNetworkService&) = delete;

    void AddCallbacks(NetworkCallbacks* receiver) override { callbacks_.Add(receiver); }
    void RemoveCallbacks(NetworkCallbacks* receiver) override { callbacks_.Remove(receiver); }
    void Poll() override;

    bool ConnectUsingSettings() override { return Connect(settings_.host, settings_.port); }
    std::string ServerAddress() const override { return settings_.host + ":" + std::to_string(settings_.port); }
    bool UseServer(const std::string& host, int port) override;
    DiscoveryTargets Discovery() const override;
    bool Connect(const std::string& host, int port) override;
    void Disconnect() override;
    bool IsConnected() const override { return state_ == State::Connected; }

    bool JoinLobby() override;
    bool LeaveLobby() override;
    bool InLobby() const override { return inLobby_; }

    bool CreateRoom(const std::string& name, const RoomOptions& options) override;
    bool JoinRoom(const std::string& name) override;
    bool JoinRandomRoom() override;
    bool LeaveRoom() override;
    bool InRoom() const override { return room_.Active(); }
    const NetRoom* CurrentRoom() const override { return room_.Active() ? &room_.Room() : nullptr; }
    bool SetRoomFlags(bool isOpen, bool isVisible) override;

    const std::vector<NetPlayer>& Players() const override { return room_.Players(); }
    const NetPlayer& LocalPlayer() const override;
    const NetPlayer* FindPlayer(int actorNumber) const override { return room_.Find(actorNumber); }
    const NetPlayer* MasterClient() const override { return room_.Find(room_.MasterActor()); }
    bool IsMasterClient() const override { return room_.IsMaster(); }
    void SetNickname(const std::string& nickname) override;
    const std::string& Nickname() const override { return LocalPlayer().nickname; }

    bool SetPlayerProperties(int actorNumber, const Properties& properties) override;
    bool SetLocalPlayerProperties(const Properties& properties) override;
    bool ClearLocalPlayerProperties() override;
    bool SetRoomProperties(const Properties& properties) override;
    bool SetScore(int score) override { return SetLocalPlayerProperties({{kScoreKey, score}}); }
    int Score(int actorNumber) const override;

    double Time() const override;

    bool LoadSceneForAll(const std::string& scene) override;
    void SetAutomaticallySyncScene(bool on) override { autoSync_ = on; }
    bool AutomaticallySyncScene() const override { return autoSync_; }

    ViewId Spawn(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation) override;
    ViewId SpawnRoomObject(const std::string& templateName, const glm::vec3& position,
                           const glm::quat& rotation) override;
    bool Destroy(ViewId id) override;
    bool TransferOwnership(ViewId id, int actorNumber) override;
    bool RequestOwnership(ViewId id) override { return TransferOwnership(id, room_.LocalActor()); }
    bool IsMine(ViewId id) const override;
    const NetObject* FindObject(ViewId id) const override;
    std::vector<NetObject> Objects() const override;
    bool SetObjectPose(ViewId id, const glm::vec3& position, const glm::quat& rotation) override;
    bool ObjectPose(ViewId id, glm::vec3& position, glm::quat& rotation) const override;

    bool RemoteCall(ViewId id, const std::string& method, RpcTarget target, const std::vector<RpcArg>& args) override;

    void SetCountdownDuration(float seconds) override { countdown_.SetDuration(seconds); }
    bool CountdownRunning() const override { return countdown_.Running(); }
    std::string CountdownText() const override { return countdown_.Text(Time()); }

    static constexpr const char* kScoreKey = "score";
    static constexpr const char* kStartTimeKey = "StartTime";

    const NetworkSettings& Settings() const { return settings_; }
    // True when this client started the room server it talks to.
    bool HostsEmbeddedServer() const { return embedded_.Running(); }
    // Round trip of the best recent clock probe, in seconds (negative before the first).
    double ClockRoundTrip() const { return clock_.BestRoundTrip(); }
    size_t ClockSamples() const { return clock_.Samples(); }
    // Server messages that failed to decode (a server of another version, or damage).
    size_t MalformedFromServer() const { return malformed_; }
    // "HOST:PORT" of the process this client talks to now: a cluster may have moved it away from
    // the configured server.
    const std::string& LinkedAddress() const { return linkedAddress_; }

private:
    enum class State { Disconnected, Connecting, Greeting, Connected, Disconnecting };
    static constexpr int kBurstProbes = 8;   // clock probes right after the greeting

    template <class T>
    bool Send(const T& message, bool reliable = true);
    ViewId SpawnAs(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation, bool room);
    double LocalNow() const;
    void HandleEvent(ENetEvent& ev);
    void Dropped(DisconnectCause cause);
    void SendProbes(double localNow);
    void StreamPoses();
    void DeliverLocalSpawns();
    void DeliverLocalScenes();
    void StartCountdownFrom(const Properties& props);
    // The shared clock changes origin (greeting, entering or leaving a room): forget the last
    // reading that keeps it from running backwards.
    void RestartClock();

    void On(proto::s2c::Welcome& m);
    void On(proto::s2c::Pong& m);
    void On(proto::s2c::LobbyJoined& m);
    void On(proto::s2c::LobbyLeft& m);
    void On(proto::s2c::RoomList& m);
    void On(proto::s2c::OpFailed& m);
    void On(proto::s2c::JoinedRoom& m);
    void On(proto::s2c::LeftRoom& m);
    void On(proto::s2c::PlayerEntered& m);
    void On(proto::s2c::PlayerLeft& m);
    void On(proto::s2c::MasterChanged& m);
    void On(proto::s2c::PlayerProps& m);
    void On(proto::s2c::RoomProps& m);
    void On(proto::s2c::RoomFlags& m);
    void On(proto::s2c::SceneLoad& m);
    void On(proto::s2c::Spawned& m);
    void On(proto::s2c::Destroyed& m);
    void On(proto::s2c::OwnerChanged& m);
    void On(proto::s2c::RpcEvent& m);
    void On(proto::s2c::StreamEvent& m);
    void On(proto::s2c::Refused& m);
    void On(proto::s2c::NicknameChanged& m);
    void On(proto::s2c::MoveTo& m);
    // Opens the link to host:port; false when the address does not resolve.
    bool Link(const std::string& host, int port);

    NetworkSettings settings_;
    CallbackList callbacks_;
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    State state_ = State::Disconnected;
    std::optional<DisconnectCause> deferredDrop_;   // reported at the next Poll()
    bool versionRefused_ = false;
    bool inLobby_ = false;
    bool autoSync_ = false;
    ClientRoom room_;
    NetPlayer outside_;                   // the local player outside a room
    std::vector<ViewId> localSpawns_;     // spawned here, reported at the next Poll()
    std::vector<std::string> localScenes_;   // scenes loaded outside a room, for the next Poll()
    int32_t nextView_ = 1;
    ClockSync clock_;
    mutable double lastTime_ = 0;         // the shared clock never runs backwards (within one origin)
    int probesLeft_ = 0;
    double nextProbe_ = 0, nextStream_ = 0;
    RoomCountdown countdown_;
    EmbeddedRoomServer embedded_;
    std::vector<uint8_t> bytes_;
    size_t malformed_ = 0;
    std::string linkedAddress_;
    std::string moveTicket_;   // presented once greeted by the process we were sent to
    std::chrono::steady_clock::time_point epoch_;
};

} // namespace sk::net
