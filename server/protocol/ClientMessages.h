#pragma once
// Messages a client sends to the room server. Each lists its fields once, in wire order; the
// writer and the reader walk the same list. The position in `ClientMessage` is the type byte.

#include <cstdint>
#include <type_traits>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "server/protocol/WireLimits.h"
#include "server/protocol/WireValues.h"

namespace sk::proto {

// Who receives a remote call.
enum class CallTarget : uint8_t { All = 0, AllBuffered = 1, MasterClient = 2 };

// One streamed pose of a network object.
struct ObjectState {
    static constexpr bool kIsState = true;
    int32_t viewId = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    template <class IO, class S>
    static bool Fields(IO& io, S& m) { return io.I32(m.viewId) && io.Vec3(m.position) && io.Quat(m.rotation); }
};

namespace c2s {

struct Hello {
    uint16_t version = kProtocolVersion;
    std::string nickname, userId;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) { return io.U16(m.version) && io.Nick(m.nickname) && io.Nick(m.userId); }
};
struct SetNickname {
    std::string nickname;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Nick(m.nickname); }
};
struct JoinLobby { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct LeaveLobby { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct CreateRoom {
    std::string name;
    uint8_t maxPlayers = 0;   // 0: as many as the server allows
    bool visible = true, open = true;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) { return io.Name(m.name) && io.U8(m.maxPlayers) && io.Bool(m.visible) && io.Bool(m.open); }
};
struct JoinRoom {
    std::string name;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Name(m.name); }
};
struct JoinRandomRoom { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct LeaveRoom { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct SetPlayerProps {
    int32_t actor = 0;   // whose properties; the server accepts only the sender's own
    PropList props;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.actor) && io.Props(m.props); }
};
struct ClearPlayerProps { template <class IO, class S> static bool Fields(IO&, S&) { return true; } };
struct SetRoomProps {
    PropList props;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Props(m.props); }
};
struct SetRoomFlags {
    bool open = true, visible = true;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Bool(m.open) && io.Bool(m.visible); }
};
struct LoadScene {
    std::string name;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Name(m.name); }
};
struct Spawn {
    int32_t viewId = 0;   // from the sender's own range (actor × kViewsPerActor + n)
    std::string templateName;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool roomOwned = false;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) {
        return io.I32(m.viewId) && io.Name(m.templateName) && io.Vec3(m.position) && io.Quat(m.rotation) &&
               io.Bool(m.roomOwned);
    }
};
struct Destroy {
    int32_t viewId = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.viewId); }
};
struct TransferOwnership {
    int32_t viewId = 0;
    int32_t newOwner = 0;   // an actor number; 0 hands the object back to the room
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.I32(m.viewId) && io.I32(m.newOwner); }
};
struct RemoteCall {
    int32_t viewId = 0;
    CallTarget target = CallTarget::All;
    std::string method;
    ArgList args;
    template <class IO, class S>
    static bool Fields(IO& io, S& m) {
        return io.I32(m.viewId) && Target(io, m.target) && io.Name(m.method) && io.Args(m.args);
    }
    template <class IO, class T>
    static bool Target(IO& io, T& t) {
        if constexpr (std::is_const_v<T>) return io.U8(static_cast<uint8_t>(t));
        else {
            uint8_t v = 0;
            if (!io.U8(v) || v > 2) return false;
            t = static_cast<CallTarget>(v);
            return true;
        }
    }
};
struct StreamStates {
    double time = 0;   // the sender's shared clock when the poses were taken
    std::vector<ObjectState> states;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.F64(m.time) && io.List(m.states); }
};
struct Ping {
    double clientTime = 0;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.F64(m.clientTime); }
};
// After the greeting, on the process another one sent the client to: the ticket it was given.
struct EnterWithTicket {
    std::string ticket;
    template <class IO, class S> static bool Fields(IO& io, S& m) { return io.Text(m.ticket); }
};

} // namespace c2s

using ClientMessage = std::variant<c2s::Hello, c2s::SetNickname, c2s::JoinLobby, c2s::LeaveLobby, c2s::CreateRoom,
                                   c2s::JoinRoom, c2s::JoinRandomRoom, c2s::LeaveRoom, c2s::SetPlayerProps,
                                   c2s::ClearPlayerProps, c2s::SetRoomProps, c2s::SetRoomFlags, c2s::LoadScene,
                                   c2s::Spawn, c2s::Destroy, c2s::TransferOwnership, c2s::RemoteCall,
                                   c2s::StreamStates, c2s::Ping, c2s::EnterWithTicket>;

// View ids are allocated by their spawner from its own range, so no round trip is needed to
// name a new object: actor × kViewsPerActor + n, with 1 <= n < kViewsPerActor.
inline constexpr int32_t kViewsPerActor = 100000;
// The highest actor number whose whole range of view ids fits an int32.
inline constexpr int32_t kMaxActor = (INT32_MAX - (kViewsPerActor - 1)) / kViewsPerActor;

} // namespace sk::proto
