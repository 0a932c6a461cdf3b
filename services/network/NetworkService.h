#pragma once
// The room service as the game uses it: connection, lobby, rooms, players and properties, the
// shared clock, scene sync, network objects, remote calls and the room countdown. The game calls
// Poll() once per frame; every callback is delivered from inside it. Single-threaded: nothing
// here may be called from another thread.

#include <string>
#include <vector>

#include "services/network/NetworkCallbacks.h"
#include "services/network/NetworkSettings.h"
#include "services/network/NetworkTypes.h"

namespace sk::net {

class NetworkService {
public:
    virtual ~NetworkService() = default;

    // Adds a receiver of callbacks; a receiver may be added or removed inside a callback.
    virtual void AddCallbacks(NetworkCallbacks* receiver) = 0;
    // Removes a receiver; it gets nothing more, even within the current Poll().
    virtual void RemoveCallbacks(NetworkCallbacks* receiver) = 0;
    // Pumps the connection and delivers every callback that is due. Once per frame.
    virtual void Poll() = 0;

    // --- connection
    // Connects to the server of the stored settings; false when already connected or connecting.
    virtual bool ConnectUsingSettings() = 0;
    // Connects to host:port; false when already connected or connecting.
    virtual bool Connect(const std::string& host, int port) = 0;
    // The server ConnectUsingSettings goes to, "HOST:PORT" ("" when the service has none).
    virtual std::string ServerAddress() const { return ""; }
    // Points ConnectUsingSettings at another server from the next connection on; false when the
    // service cannot change its server.
    virtual bool UseServer(const std::string& /*host*/, int /*port*/) { return false; }
    // Where the search for servers on the local network asks (nothing: this service finds none).
    virtual DiscoveryTargets Discovery() const { return {}; }
    // Ends the connection; OnDisconnected follows.
    virtual void Disconnect() = 0;
    // Connected to the server and greeted by it: requests may be made.
    virtual bool IsConnected() const = 0;

    // --- lobby
    virtual bool JoinLobby() = 0;
    virtual bool LeaveLobby() = 0;
    virtual bool InLobby() const = 0;

    // --- rooms
    virtual bool CreateRoom(const std::string& name, const RoomOptions& options) = 0;
    virtual bool JoinRoom(const std::string& name) = 0;
    // Joins any open, visible room that is not full.
    virtual bool JoinRandomRoom() = 0;
    virtual bool LeaveRoom() = 0;
    virtual bool InRoom() const = 0;
    // The current room; null outside a room.
    virtual const NetRoom* CurrentRoom() const = 0;
    // Opens/closes and shows/hides the current room (master client only).
    virtual bool SetRoomFlags(bool isOpen, bool isVisible) = 0;

    // --- players
    // The room's players in join order (empty outside a room).
    virtual const std::vector<NetPlayer>& Players() const = 0;
    // The local player (actor 0 outside a room).
    virtual const NetPlayer& LocalPlayer() const = 0;
    // A player of the current room by actor number; null when absent.
    virtual const NetPlayer* FindPlayer(int actorNumber) const = 0;
    // The master client of the current room; null outside a room.
    virtual const NetPlayer* MasterClient() const = 0;
    virtual bool IsMasterClient() const = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual const std::string& Nickname() const = 0;

    // --- properties: merged on the server, then every member gets an update naming the keys
    // Sets properties of a player; the server accepts only the local player's own.
    virtual bool SetPlayerProperties(int actorNumber, const Properties& properties) = 0;
    virtual bool SetLocalPlayerProperties(const Properties& properties) = 0;
    virtual bool ClearLocalPlayerProperties() = 0;
    // Sets room properties; the server accepts them from the master client only.
    virtual bool SetRoomProperties(const Properties& properties) = 0;
    // The player's score (a player property); the game sets it to 0 when a player row starts.
    virtual bool SetScore(int score) = 0;
    virtual int Score(int actorNumber) const = 0;

    // --- shared clock: seconds, equal on every member within a few milliseconds. In a room it
    // counts from the room's creation, outside one from the server's start; it never runs
    // backwards except when it changes between the two.
    virtual double Time() const = 0;

    // --- scene sync
    // Loads `scene` on every member whose automatic sync is on (master client only). Outside a
    // room it loads the scene here alone: OnSceneLoadRequested at the next Poll().
    virtual bool LoadSceneForAll(const std::string& scene) = 0;
    virtual void SetAutomaticallySyncScene(bool on) = 0;
    virtual bool AutomaticallySyncScene() const = 0;

    // --- network objects
    // Spawns a template owned by the local player on every member; its view id, or 0.
    virtual ViewId Spawn(const std::string& templateName, const glm::vec3& position, const glm::quat& rotation) = 0;
    // Spawns a template owned by the room (master client only); its view id, or 0.
    virtual ViewId SpawnRoomObject(const std::string& templateName, const glm::vec3& position,
                                   const glm::quat& rotation) = 0;
    // Destroys an object everywhere; the owner, or the master client for room objects, may.
    virtual bool Destroy(ViewId id) = 0;
    // Hands an object to a player (0: the room).
    virtual bool TransferOwnership(ViewId id, int actorNumber) = 0;
    // Takes an object over for the local player (allowed for the templates the server marks).
    virtual bool RequestOwnership(ViewId id) = 0;
    // True on exactly one member: the owner, or the master client for a room object.
    virtual bool IsMine(ViewId id) const = 0;
    virtual const NetObject* FindObject(ViewId id) const = 0;
    // Every network object of the current room by view id (empty outside a room): what a scene
    // that loads after some spawns must build before it hears of the next one.
    virtual std::vector<NetObject> Objects() const { return {}; }
    // Streams the pose of an object the local player controls (sent at the stream rate).
    virtual bool SetObjectPose(ViewId id, const glm::vec3& position, const glm::quat& rotation) = 0;
    // The pose to show now: the local one when mine, else interpolated from the streamed ones.
    virtual bool ObjectPose(ViewId id, glm::vec3& position, glm::quat& rotation) const = 0;

    // --- remote calls: run `method` on the object's copies
    virtual bool RemoteCall(ViewId id, const std::string& method, RpcTarget target,
                            const std::vector<RpcArg>& args = {}) = 0;

    // --- room countdown from the room property "StartTime"
    virtual void SetCountdownDuration(float seconds) = 0;
    virtual bool CountdownRunning() const = 0;
    // "Game starts in 3.25 seconds" while it runs, "" otherwise.
    virtual std::string CountdownText() const = 0;
};

} // namespace sk::net
