// What the ENet network service does with each message from the server: update the local copy
// of the room, then tell the receivers.
#include <algorithm>
#include <cstdlib>

#include <enet/enet.h>

#include "services/network/EnetNetworkService.h"

namespace sk::net {

namespace {

// Refused messages turn wire values into the game's enumerations by a plain cast, so both sides
// must number their entries alike. These two checks stop the build when an entry is added ahead of
// the compared one on one side only. Keep the order the same when extending either side.
static_assert(static_cast<int>(NetRequest::LeaveRoom) == static_cast<int>(proto::Request::LeaveRoom));
static_assert(static_cast<int>(RefuseReason::ServerBusy) == static_cast<int>(proto::Reason::ServerBusy));

// Maps by name instead of casting, since the two enumerations are not tied together by a check. A
// reason with no room meaning, such as VersionMismatch, comes out as Invalid.
RoomFailure FailureOf(proto::Reason r) {
    switch (r) {
    case proto::Reason::NameTaken: return RoomFailure::NameTaken;
    case proto::Reason::RoomFull: return RoomFailure::RoomFull;
    case proto::Reason::RoomClosed: return RoomFailure::RoomClosed;
    case proto::Reason::RoomNotFound: return RoomFailure::RoomNotFound;
    case proto::Reason::NoMatch: return RoomFailure::NoMatchFound;
    case proto::Reason::AlreadyInRoom: return RoomFailure::AlreadyInRoom;
    case proto::Reason::ServerBusy: return RoomFailure::ServerBusy;
    default: return RoomFailure::Invalid;
    }
}

} // namespace

// The switch has no default, which lets a compiler warn when a new RoomFailure value has no text
// here.
const char* FailureText(RoomFailure failure) {
    switch (failure) {
    case RoomFailure::NameTaken: return "a room with that name already exists";
    case RoomFailure::RoomFull: return "the room is full";
    case RoomFailure::RoomClosed: return "the room is closed";
    case RoomFailure::RoomNotFound: return "no room has that name";
    case RoomFailure::NoMatchFound: return "no open room with a free place";
    case RoomFailure::AlreadyInRoom: return "already in a room";
    case RoomFailure::Invalid: return "the request was not valid";
    case RoomFailure::NotConnected: return "not connected";
    case RoomFailure::ServerBusy: return "the server is too busy for new rooms; try again shortly";
    }
    // Reached only by a value outside the enumeration. It has to be a real string, because
    // On(OpFailed) builds a std::string from the result.
    return "";
}

void EnetNetworkService::On(proto::s2c::Welcome& m) {
    // Set before the callbacks below, so IsConnected() already answers true inside
    // OnConnectedToMaster.
    state_ = State::Connected;
    outside_.userId = m.userId;
    clock_.Greeted(m.serverTime, LocalNow());
    // The clock before the greeting was only ours; the shared one may well be behind it, and
    // holding it back until it caught up would freeze every countdown for that long.
    RestartClock();
    probesLeft_ = kBurstProbes;
    nextProbe_ = 0;
    if (!moveTicket_.empty()) {
        // Sent here by another process of the cluster: for the game it is the same connection,
        // and the answer to its request is the room this ticket opens.
        Send(proto::c2s::EnterWithTicket{std::move(moveTicket_)});
        // A moved-from string has unspecified content. Clearing it makes the empty() test above
        // reliable, so a later greeting does not present the same ticket again.
        moveTicket_.clear();
        return;
    }
    callbacks_.Each([](NetworkCallbacks& c) { c.OnConnectedToMaster(); });
}

// Accepts a move only outside a room and only with a ticket and a usable address; anything else is
// counted as malformed and the present link stays. The ticket waits in moveTicket_ until
// On(Welcome) sends it to the new process.
void EnetNetworkService::On(proto::s2c::MoveTo& m) {
    // Splits at the last colon, so a host that contains colons stays whole. "host:7000" gives
    // colon 4, host "host" and port 7000; a port without digits reads as 0 and is rejected below.
    const size_t colon = m.address.rfind(':');
    int port = 0;
    if (colon != std::string::npos) port = std::atoi(m.address.c_str() + colon + 1);
    if (colon == std::string::npos || colon == 0 || port <= 0 || port > 65535 || m.ticket.empty() || room_.Active()) {
        ++malformed_;
        return;
    }
    // Gone from the old process without a word to the game: its lobby ends with the link, and
    // the new one greets us as if nothing happened.
    enet_peer_disconnect_now(peer_, proto::kDisconnectBye);
    // enet_peer_disconnect_now resets the peer at once and raises no disconnect event, so the old
    // pointer must not be used again and no drop is reported for it.
    peer_ = nullptr;
    inLobby_ = false;
    moveTicket_ = m.ticket;
    if (!Link(m.address.substr(0, colon), port)) {
        state_ = State::Disconnected;
        // The failure is kept for the next Poll() instead of being reported from within this
        // message.
        deferredDrop_ = DisconnectCause::ServerUnreachable;
    }
}

// The reply carries the client time of the probe, so no list of pending probes is needed here. A
// probe stamped 10.00 and answered at 10.08 local time had a round trip of 0.08 seconds.
void EnetNetworkService::On(proto::s2c::Pong& m) { clock_.Sample(m.clientTime, m.serverTime, LocalNow()); }

void EnetNetworkService::On(proto::s2c::LobbyJoined&) {
    inLobby_ = true;
    callbacks_.Each([](NetworkCallbacks& c) { c.OnJoinedLobby(); });
}

void EnetNetworkService::On(proto::s2c::LobbyLeft&) {
    inLobby_ = false;
    callbacks_.Each([](NetworkCallbacks& c) { c.OnLeftLobby(); });
}

void EnetNetworkService::On(proto::s2c::RoomList& m) {
    std::vector<RoomInfo> list;
    list.reserve(m.rooms.size());
    for (const proto::RoomEntry& e : m.rooms)
        list.push_back({e.name, e.open, e.visible, e.removed, e.playerCount, e.maxPlayers});
    // The list lives only for this call; a receiver that wants to keep entries must copy them.
    callbacks_.Each([&list](NetworkCallbacks& c) { c.OnRoomListUpdate(list); });
}

// Only the three ways into a room have a failure callback. A failure of another request passes
// without one.
void EnetNetworkService::On(proto::s2c::OpFailed& m) {
    const RoomFailure failure = FailureOf(m.reason);
    const std::string text = FailureText(failure);
    callbacks_.Each([&](NetworkCallbacks& c) {
        if (m.request == proto::Request::CreateRoom) c.OnCreateRoomFailed(failure, text);
        else if (m.request == proto::Request::JoinRoom) c.OnJoinRoomFailed(failure, text);
        else if (m.request == proto::Request::JoinRandomRoom) c.OnJoinRandomFailed(failure, text);
    });
}

void EnetNetworkService::On(proto::s2c::JoinedRoom& m) {
    inLobby_ = false;   // a room ends the lobby, without a "left lobby"
    // The room is filled before anything else reads it: the player lookup, the countdown and the
    // callbacks below all depend on it.
    room_.Enter(m);
    RestartClock();
    nextView_ = 1;
    outside_.actorNumber = 0;
    if (const NetPlayer* me = room_.Find(room_.LocalActor())) outside_.properties = me->properties;
    // The full property set is used here, so someone who joins late also picks up a start time
    // that was set earlier.
    StartCountdownFrom(room_.Room().properties);
    const bool created = m.created;
    // The creator gets both callbacks, created first; the others get only OnJoinedRoom. The scene
    // request comes after them, when each receiver has already heard of the room.
    callbacks_.Each([created](NetworkCallbacks& c) {
        if (created) c.OnCreatedRoom();
        c.OnJoinedRoom();
    });
    if (proto::IsPlainName(m.scene) && autoSync_)
        callbacks_.Each([&m](NetworkCallbacks& c) { c.OnSceneLoadRequested(m.scene); });
}

void EnetNetworkService::On(proto::s2c::LeftRoom&) {
    // Must run before Clear(), while the local player can still be found. It carries the
    // properties over to the copy used outside a room.
    if (const NetPlayer* me = room_.Find(room_.LocalActor())) outside_.properties = me->properties;
    room_.Clear();
    RestartClock();
    countdown_.Stop();
    // Spawns still waiting for the next Poll() belong to the room just left and must not be
    // reported after it.
    localSpawns_.clear();
    callbacks_.Each([](NetworkCallbacks& c) { c.OnLeftRoom(); });
}

void EnetNetworkService::On(proto::s2c::PlayerEntered& m) {
    if (!room_.Active()) return;
    const NetPlayer& p = room_.AddPlayer(m.player);
    callbacks_.Each([&p](NetworkCallbacks& c) { c.OnPlayerEnteredRoom(p); });
}

void EnetNetworkService::On(proto::s2c::PlayerLeft& m) {
    // The removed player is handed back by value, so receivers can still read it although the room
    // no longer lists it. An unknown actor causes no callback.
    std::optional<NetPlayer> gone = room_.RemovePlayer(m.actor);
    if (!gone) return;
    callbacks_.Each([&gone](NetworkCallbacks& c) { c.OnPlayerLeftRoom(*gone); });
}

void EnetNetworkService::On(proto::s2c::MasterChanged& m) {
    // Changed before the callback, so IsMasterClient() gives the new answer inside it.
    room_.SetMaster(m.actor);
    if (const NetPlayer* p = room_.Find(m.actor))
        callbacks_.Each([p](NetworkCallbacks& c) { c.OnMasterClientSwitched(*p); });
}

void EnetNetworkService::On(proto::s2c::PlayerProps& m) {
    // Outside a room the actor number is not looked at: the update goes to the local player's own
    // copy.
    NetPlayer* p = room_.Active() ? room_.Find(m.actor) : &outside_;
    if (!p) return;
    std::vector<std::string> keys;
    ApplyProperties(p->properties, m.changed, &keys);
    callbacks_.Each([p, &keys](NetworkCallbacks& c) { c.OnPlayerPropertiesUpdate(*p, keys); });
}

void EnetNetworkService::On(proto::s2c::RoomProps& m) {
    if (!room_.Active()) return;
    std::vector<std::string> keys;
    ApplyProperties(room_.Room().properties, m.changed, &keys);
    // Only an update that names the start time touches the countdown; other property changes leave
    // it running as it was.
    if (std::find(keys.begin(), keys.end(), kStartTimeKey) != keys.end()) StartCountdownFrom(room_.Room().properties);
    callbacks_.Each([&keys](NetworkCallbacks& c) { c.OnRoomPropertiesUpdate(keys); });
}

// Changes the flags without a callback; the game reads them through CurrentRoom().
void EnetNetworkService::On(proto::s2c::RoomFlags& m) {
    room_.Room().isOpen = m.open;
    room_.Room().isVisible = m.visible;
}

void EnetNetworkService::On(proto::s2c::SceneLoad& m) {
    // The master follows its own request; the others when they sync automatically. Whatever
    // the server relays, a name that is not a plain one is never loaded.
    if (!proto::IsPlainName(m.name) || (m.byActor != room_.LocalActor() && !autoSync_)) return;
    callbacks_.Each([&m](NetworkCallbacks& c) { c.OnSceneLoadRequested(m.name); });
}

void EnetNetworkService::On(proto::s2c::Spawned& m) {
    if (!room_.Active() || !proto::IsPlainName(m.templateName)) return;
    NetObject o;
    o.viewId = ViewId{m.viewId};
    o.templateName = m.templateName;
    o.ownerActor = m.owner;
    o.creatorActor = m.creator;
    o.position = m.position;
    o.rotation = m.rotation;
    // Receivers get the object stored in the room, not the local one built above.
    const NetObject& added = room_.AddObject(o).object;
    callbacks_.Each([&added](NetworkCallbacks& c) { c.OnObjectSpawned(added); });
}

void EnetNetworkService::On(proto::s2c::Destroyed& m) {
    std::optional<NetObject> gone = room_.RemoveObject(ViewId{m.viewId});
    if (!gone) return;
    callbacks_.Each([&gone](NetworkCallbacks& c) { c.OnObjectDestroyed(*gone); });
}

void EnetNetworkService::On(proto::s2c::OwnerChanged& m) {
    ClientRoom::Tracked* t = room_.FindObject(ViewId{m.viewId});
    if (!t) return;
    // Read before the overwrite below, since the callback reports both the old and the new owner.
    const int previous = t->object.ownerActor;
    t->object.ownerActor = m.owner;
    const NetObject& o = t->object;
    callbacks_.Each([&o, previous](NetworkCallbacks& c) { c.OnOwnershipChanged(o, previous); });
}

void EnetNetworkService::On(proto::s2c::RpcEvent& m) {
    if (!room_.Active()) return;
    const RemoteCallEvent call{ViewId{m.viewId}, std::move(m.method), FromWire(m.args), m.sender};
    callbacks_.Each([&call](NetworkCallbacks& c) { c.OnRemoteCall(call); });
}

void EnetNetworkService::On(proto::s2c::StreamEvent& m) {
    for (const proto::s2c::StreamEntry& e : m.entries) {
        for (const proto::ObjectState& s : e.states) {
            ClientRoom::Tracked* t = room_.FindObject(ViewId{s.viewId});
            // Objects missing here are skipped too. Writing an echoed pose to one we control would
            // pull it back to where it was earlier.
            if (!t || room_.Controls(t->object)) continue;   // our own poses come back too
            t->object.position = s.position;   // the newest pose, for readers that do not blend
            t->object.rotation = s.rotation;
            // Stored under the time of the stream entry, not of its arrival, so uneven delivery
            // does not distort the spacing of the poses.
            t->poses.Push(e.time, s.position, s.rotation);
        }
    }
}

void EnetNetworkService::On(proto::s2c::Refused& m) {
    if (m.request == proto::Request::Hello && m.reason == proto::Reason::VersionMismatch) versionRefused_ = true;
    const auto request = static_cast<NetRequest>(m.request);   // both enumerations keep one order
    const auto reason = static_cast<RefuseReason>(m.reason);
    callbacks_.Each([request, reason](NetworkCallbacks& c) { c.OnRequestRefused(request, reason); });
}

void EnetNetworkService::On(proto::s2c::NicknameChanged& m) {
    // Updates the name silently, and ignores an actor that is not found.
    if (NetPlayer* p = room_.Find(m.actor)) p->nickname = m.nickname;
}

} // namespace sk::net
