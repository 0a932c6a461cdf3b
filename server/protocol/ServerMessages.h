#pragma once
// Messages the room server sends to its clients; same scheme as ClientMessages.h.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "server/protocol/ClientMessages.h"
#include "server/protocol/WireValues.h"

namespace sk::proto {

// Which request a failure or a refusal answers.
enum class Request : uint8_t {
    // Sent as one byte holding the position, from Hello as 0 to LeaveRoom as 13. LeaveRoom is also
    // the upper bound that OpFailed and Refused pass to `Enum`, so a value added after it is
    // rejected on reading until both bounds move.
    Hello, CreateRoom, JoinRoom, JoinRandomRoom, SetPlayerProps, SetRoomProps, SetRoomFlags, LoadScene, Spawn,
    Destroy, TransferOwnership, RemoteCall, Lobby, LeaveRoom
};
// Why it failed.
enum class Reason : uint8_t {
    NameTaken, RoomFull, RoomClosed, RoomNotFound, NoMatch, NotInRoom, AlreadyInRoom, NotAllowed, Invalid,
    TooMany, VersionMismatch,
    ServerBusy   // past what it can serve well: it keeps its rooms and opens no new ones
};

struct RoomEntry {
    // `WireReader::ListBound` reads this flag: false selects `maxList`, which is 4096 under
    // kServerBounds. An element type without the flag cannot be read through `List`.
    static constexpr bool kIsState = false;
    std::string name;
    bool open = true, visible = true, removed = false;
    uint8_t playerCount = 0, maxPlayers = 0;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) {
        return io.Name(m.name) && io.Bool(m.open) && io.Bool(m.visible) && io.Bool(m.removed) &&
               io.U8(m.playerCount) && io.U8(m.maxPlayers);
    }
};

struct PlayerEntry {
    static constexpr bool kIsState = false;
    int32_t actor = 0;
    // Both strings are read under the nickname bound, 64 bytes in kServerBounds, not the name
    // bound.
    std::string nickname, userId;
    PropList props;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) {
        return io.I32(m.actor) && io.Nick(m.nickname) && io.Nick(m.userId) && io.Props(m.props);
    }
};

namespace s2c {

struct Welcome {
    double serverTime = 0;
    std::string userId;   // as the server keeps it (cleaned, or made up when none was given)
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.F64(m.serverTime) && io.Nick(m.userId); }
};
struct Pong {
    double clientTime = 0, serverTime = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.F64(m.clientTime) && io.F64(m.serverTime); }
};
struct LobbyJoined { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct LobbyLeft { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct RoomList {
    std::vector<RoomEntry> rooms;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.List(m.rooms); }
};
struct OpFailed {
    Request request = Request::CreateRoom;
    Reason reason = Reason::Invalid;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) { return Enum(io, m.request, Request::LeaveRoom) && Enum(io, m.reason, Reason::ServerBusy); }
    template <class IO, class E>
    static bool Enum(IO& io, E& e, std::remove_const_t<E> last) {
        if constexpr (std::is_const_v<E>) return io.U8(static_cast<uint8_t>(e));
        else {
            uint8_t v = 0;
            if (!io.U8(v) || v > static_cast<uint8_t>(last)) return false;
            e = static_cast<E>(v);
            return true;
        }
    }
};
struct JoinedRoom {
    bool created = false;
    std::string name;
    uint8_t maxPlayers = 0;
    bool open = true, visible = true;
    int32_t yourActor = 0, masterActor = 0;
    std::vector<PlayerEntry> players;   // in join order
    PropList roomProps;
    std::string scene;                  // the scene the master client loaded for all, if any
    double epoch = 0;                   // the server's clock when the room was created
    template <class IO, class S>
    static bool Fields(IO& io, S& m) {
        return io.Bool(m.created) && io.Name(m.name) && io.U8(m.maxPlayers) && io.Bool(m.open) && io.Bool(m.visible) &&
               io.I32(m.yourActor) && io.I32(m.masterActor) && io.List(m.players) && io.Props(m.roomProps) &&
               io.Name(m.scene) && io.F64(m.epoch);
    }
};
struct LeftRoom { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct PlayerEntered {
    PlayerEntry player;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return PlayerEntry::Fields(io, m.player); }
};
struct PlayerLeft {
    int32_t actor = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.actor); }
};
struct MasterChanged {
    int32_t actor = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.actor); }
};
struct PlayerProps {
    int32_t actor = 0;
    PropList changed;   // removed keys carry no value
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.actor) && io.Props(m.changed); }
};
struct RoomProps {
    PropList changed;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Props(m.changed); }
};
struct RoomFlags {
    bool open = true, visible = true;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Bool(m.open) && io.Bool(m.visible); }
};
struct SceneLoad {
    std::string name;
    int32_t byActor = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Name(m.name) && io.I32(m.byActor); }
};
struct Spawned {
    int32_t viewId = 0, owner = 0, creator = 0;   // owner 0: the room owns it
    std::string templateName;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    template <class IO, class S>
    static bool Fields(IO& io, S& m) {
        return io.I32(m.viewId) && io.I32(m.owner) && io.I32(m.creator) && io.Name(m.templateName) &&
               io.Vec3(m.position) && io.Quat(m.rotation);
    }
};
struct Destroyed {
    int32_t viewId = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.viewId); }
};
struct OwnerChanged {
    int32_t viewId = 0, owner = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.viewId) && io.I32(m.owner); }
};
struct RpcEvent {
    int32_t sender = 0, viewId = 0;
    std::string method;
    ArgList args;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) { return io.I32(m.sender) && io.I32(m.viewId) && io.Name(m.method) && io.Args(m.args); }
};
// The poses one member streamed, as the server passes them on.
struct StreamEntry {
    static constexpr bool kIsState = true;
    int32_t sender = 0;
    double time = 0;   // the sender's shared clock when the poses were taken
    std::vector<ObjectState> states;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) { return io.I32(m.sender) && io.F64(m.time) && io.List(m.states); }
};

// Every pose streamed in a room since the last batch, sent to all of its members at the
// server's stream rate; each member skips the poses of the objects it controls itself.
struct StreamEvent {
    std::vector<StreamEntry> entries;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) { return io.List(m.entries); }
};
struct Refused {
    Request request = Request::SetPlayerProps;
    Reason reason = Reason::NotAllowed;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) {
        return OpFailed::Enum(io, m.request, Request::LeaveRoom) && OpFailed::Enum(io, m.reason, Reason::ServerBusy);
    }
};
struct NicknameChanged {
    int32_t actor = 0;
    std::string nickname;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.actor) && io.Nick(m.nickname); }
};

// The room is held by another process of the cluster: go there and present the ticket.
struct MoveTo {
    std::string address;   // "HOST:PORT"
    std::string ticket;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Text(m.address) && io.Text(m.ticket); }
};

} // namespace s2c

using ServerMessage = std::variant<s2c::Welcome, s2c::Pong, s2c::LobbyJoined, s2c::LobbyLeft, s2c::RoomList,
                                   s2c::OpFailed, s2c::JoinedRoom, s2c::LeftRoom, s2c::PlayerEntered,
                                   s2c::PlayerLeft, s2c::MasterChanged, s2c::PlayerProps, s2c::RoomProps,
                                   s2c::RoomFlags, s2c::SceneLoad, s2c::Spawned, s2c::Destroyed,
                                   s2c::OwnerChanged, s2c::RpcEvent, s2c::StreamEvent, s2c::Refused,
                                   s2c::NicknameChanged, s2c::MoveTo>;

} // namespace sk::proto
