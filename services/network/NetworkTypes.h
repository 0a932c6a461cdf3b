#pragma once
// Values the game exchanges with the room service. Free of engine types so that the game's
// network code and its tests can be built before, or without, the engine.

#include <cmath>
#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sk::net {

// Names one network object alike on every member of a room. 0 names nothing.
struct ViewId {
    int32_t value = 0;
    explicit operator bool() const { return value != 0; }
    auto operator<=>(const ViewId&) const = default;
};

// A player or room property value.
using PropertyValue = std::variant<bool, int, float>;
using Properties = std::map<std::string, PropertyValue>;

// A property read as a whole number. Any member may publish any float, and one past the range
// of an int (or not a number at all) must not reach a conversion that is undefined for it:
// it is cut to the nearest int, and NaN reads 0.
inline int PropertyInt(const PropertyValue& value) {
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) return 0;
        if (*f >= 2147483647.0f) return INT32_MAX;   // 2^31: the nearest float above INT32_MAX
        if (*f <= -2147483648.0f) return INT32_MIN;
        return static_cast<int>(*f);
    }
    if (const int* i = std::get_if<int>(&value)) return *i;
    return std::get<bool>(value) ? 1 : 0;
}

// A remote-call argument.
using RpcArg = std::variant<std::string, int, bool, glm::vec3, ViewId>;

enum class RpcTarget { All, AllBuffered, MasterClient };

struct RoomOptions {
    int maxPlayers = 0;   // 0: as many as the server allows
    bool isVisible = true;
    bool isOpen = true;
};

// One entry of a lobby's room-list update.
struct RoomInfo {
    std::string name;
    bool isOpen = true;
    bool isVisible = true;
    bool removedFromList = false;
    int playerCount = 0;
    int maxPlayers = 0;
};

struct NetRoom {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    Properties properties;
};

struct NetPlayer {
    int actorNumber = 0;   // 0 while not in a room
    std::string nickname;
    std::string userId;
    Properties properties;
    bool isLocal = false;
    bool isMasterClient = false;
};

struct NetObject {
    ViewId viewId;
    std::string templateName;
    int ownerActor = 0;     // 0: owned by the room, which its master client controls
    int creatorActor = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool IsRoomObject() const { return ownerActor == 0; }
};

struct RemoteCallEvent {
    ViewId viewId;           // 0 for a call addressed to the room itself
    std::string method;
    std::vector<RpcArg> args;
    int senderActor = 0;
};

enum class DisconnectCause { ClientRequest, ServerUnreachable, ConnectionLost, DroppedByServer, VersionMismatch };

// Why a room could not be created or joined.
enum class RoomFailure { NameTaken, RoomFull, RoomClosed, RoomNotFound, NoMatchFound, AlreadyInRoom, Invalid, NotConnected, ServerBusy };

// A request the server refused, and why; the shared state is left as it was.
enum class NetRequest {
    Hello, CreateRoom, JoinRoom, JoinRandomRoom, SetPlayerProperties, SetRoomProperties, SetRoomFlags, LoadScene,
    Spawn, Destroy, TransferOwnership, RemoteCall, Lobby, LeaveRoom
};
enum class RefuseReason {
    NameTaken, RoomFull, RoomClosed, RoomNotFound, NoMatch, NotInRoom, AlreadyInRoom, NotAllowed, Invalid, TooMany,
    VersionMismatch, ServerBusy
};

// A short English text for a failure, for logs and status lines.
const char* FailureText(RoomFailure failure);

} // namespace sk::net
