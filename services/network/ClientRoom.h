#pragma once
// The client's copy of the room it is in: the room, its players in join order, the master
// client and the network objects with their streamed poses. It applies what the server says;
// the service turns that into callbacks.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/protocol/ServerMessages.h"
#include "services/network/NetworkTypes.h"
#include "services/network/PoseInterpolator.h"

namespace sk::net {

class ClientRoom {
public:
    struct Tracked {
        NetObject object;
        PoseInterpolator poses;   // streamed by its controller
        bool dirty = false;       // a local pose waits to be streamed
    };

    // Takes the room the server has just put us in.
    void Enter(const proto::s2c::JoinedRoom& joined);
    void Clear();
    bool Active() const { return active_; }

    NetRoom& Room() { return room_; }
    const NetRoom& Room() const { return room_; }
    const std::vector<NetPlayer>& Players() const { return players_; }
    int LocalActor() const { return localActor_; }
    int MasterActor() const { return masterActor_; }
    // The server's clock when the room was created.
    double Epoch() const { return epoch_; }
    bool IsMaster() const { return active_ && masterActor_ == localActor_; }

    NetPlayer* Find(int actor);
    const NetPlayer* Find(int actor) const;
    const NetPlayer& AddPlayer(const proto::PlayerEntry& entry);
    // Removes a player; its last state, or nothing when it was not there.
    std::optional<NetPlayer> RemovePlayer(int actor);
    void SetMaster(int actor);

    Tracked& AddObject(const NetObject& object);
    Tracked* FindObject(ViewId id);
    const Tracked* FindObject(ViewId id) const;
    std::optional<NetObject> RemoveObject(ViewId id);
    std::unordered_map<int32_t, Tracked>& Objects() { return objects_; }
    const std::unordered_map<int32_t, Tracked>& Objects() const { return objects_; }
    // May the local player destroy, move or hand on this object?
    bool Controls(const NetObject& o) const { return o.ownerActor == localActor_ || (o.ownerActor == 0 && IsMaster()); }

private:
    NetPlayer PlayerOf(const proto::PlayerEntry& entry) const;

    bool active_ = false;
    NetRoom room_;
    std::vector<NetPlayer> players_;
    int localActor_ = 0, masterActor_ = 0;
    double epoch_ = 0;
    std::unordered_map<int32_t, Tracked> objects_;
};

// Merges wire property changes into `props`, listing the keys they name.
void ApplyProperties(Properties& props, const proto::PropList& changes, std::vector<std::string>* keys = nullptr);
// Properties as wire changes.
proto::PropList ToWire(const Properties& props);
// Remote-call arguments between the game's and the wire's forms.
proto::ArgList ToWire(const std::vector<RpcArg>& args);
std::vector<RpcArg> FromWire(const proto::ArgList& args);

} // namespace sk::net
