/*
 * Carries out client requests on rooms: Dispatch picks a handler by message type, and the handler
 * checks the session, changes the room and sends the results through the context's outbox. A
 * session must greet before anything else is served. Enter and Leave are the two places where
 * membership changes, and they keep the session, the member list, the lobby and the relay of
 * network objects in step. With a cluster set, creating a room and joining one not found here
 * finish later in a callback. Tick drives the cluster, the lobby updates and the pose batches.
 */
#include "server/RoomService.h"

#include <algorithm>

#include "server/TextCleaner.h"

namespace sk::rooms {

using proto::Reason;
using proto::Request;

namespace {
constexpr size_t kNicknameBytes = 32;
constexpr size_t kUserIdBytes = 64;

// True when ObjectRelay has a Handle overload for the message type T. Dispatch uses it at compile
// time, so a type the relay can handle goes there without being listed here.
template <class T>
constexpr bool kObjectMessage = requires(ObjectRelay& r, Room& room, ClientSession& s, T& m) { r.Handle(room, s, m); };
} // namespace

// Handlers get the message by mutable reference and may move its contents out, so the caller must
// not read it afterwards. Hello is tested first because it is the one request an ungreeted session
// may make.
void RoomService::Dispatch(ClientSession& s, proto::ClientMessage& message) {
    std::visit([&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, proto::c2s::Hello>) {
            Handle(s, m);
        } else if (!s.greeted) {
            ServerStats::Add(ctx_.stats.refused);   // nothing is served before the greeting
        } else if constexpr (kObjectMessage<T>) {
            // Object messages need a room to act on. Outside one they are counted, and no answer
            // is sent.
            if (s.room) objects_.Handle(*s.room, s, m);
            else ServerStats::Add(ctx_.stats.refused);
        } else {
            Handle(s, m);
        }
    }, message);
}

void RoomService::Tick(double now) {
    // The remote list is replaced just when Beat reports true, and before the flush, so that a
    // flush in the same tick already works with it.
    if (cluster_ && cluster_->Beat(now, order_)) lobby_.SetRemote(cluster_->RemoteRooms());
    lobby_.Flush(now);
    // With an interval of 1/30 s, a tick 10 ms after the last flush stops here and one 34 ms after
    // it sends. The next interval runs from that actual flush, so missed batches are not made up.
    if (now - lastStreamFlush_ < ctx_.settings.streamInterval) return;
    lastStreamFlush_ = now;
    for (Room* r : order_) objects_.FlushStream(*r);
}

// Runs while the session still exists, and removes the pointers that rooms, lobby and lookup
// tables hold to it. Neither Leave call notifies the client, which is already gone.
void RoomService::Disconnected(ClientSession& s) {
    if (s.room) Leave(s, false);
    lobby_.Leave(s, false);
    auto user = users_.find(s.userId);
    // The entry goes only if it belongs to this session, so a client refused for claiming an id in
    // use cannot take the first holder's entry with it.
    if (user != users_.end() && user->second == &s) users_.erase(user);
    greeted_.erase(s.id);
}

// Cluster callbacks keep a session's id, not its pointer, and look it up here; null means that the
// client has disconnected meanwhile.
ClientSession* RoomService::Session(uint32_t id) const {
    auto it = greeted_.find(id);
    return it == greeted_.end() ? nullptr : it->second;
}

// All checks come before the first change to the session, so a refused Hello registers nothing.
// Each refusal is sent before the kick, because the server sends nothing more to a session once it
// is marked as kicked.
void RoomService::Handle(ClientSession& s, proto::c2s::Hello& m) {
    if (s.greeted) return ctx_.Refuse(s, Request::Hello, Reason::Invalid);
    if (m.version != proto::kProtocolVersion) {
        ctx_.Refuse(s, Request::Hello, Reason::VersionMismatch);
        ctx_.out.Kick(s);
        return;
    }
    // Nobody's identity is proven here, but one user id names one connected client: a second
    // client claiming an id in use is refused, and the first keeps it.
    std::string userId = CleanText(m.userId, kUserIdBytes);
    if (!userId.empty() && users_.contains(userId)) {
        ctx_.Log("#" + std::to_string(s.id) + " claimed user id \"" + userId + "\", already connected; dropping it");
        ctx_.Refuse(s, Request::Hello, Reason::NameTaken);
        ctx_.out.Kick(s);
        return;
    }
    if (userId.empty()) {
        // Made up, and never one that a client has claimed already.
        userId = "user-" + std::to_string(s.id);
        // Session 7 gets "user-7"; if a client has claimed that, "user-7-2" is tried, then
        // "user-7-3".
        for (int n = 2; users_.contains(userId); ++n) userId = "user-" + std::to_string(s.id) + "-" + std::to_string(n);
    }
    s.greeted = true;
    s.nickname = CleanText(m.nickname, kNicknameBytes);
    s.userId = std::move(userId);
    // The local userId has been moved from, so the key is read from the session.
    users_.emplace(s.userId, &s);
    greeted_.emplace(s.id, &s);
    ctx_.out.Send(s, proto::s2c::Welcome{ctx_.out.Now(), s.userId});
}

// The wanted name is stored apart from the one shown in the room. "Ana" shown as "Ana (2)" here
// can be plain "Ana" in the next room, since Enter works it out afresh.
void RoomService::Handle(ClientSession& s, proto::c2s::SetNickname& m) {
    s.nickname = CleanText(m.nickname, kNicknameBytes);
    if (!s.room) return;
    s.roomNickname = s.room->UniqueNickname(s, s.nickname, kNicknameBytes);
    ctx_.out.ToRoom(*s.room, proto::s2c::NicknameChanged{s.actor, s.roomNickname});
}

void RoomService::Handle(ClientSession& s, proto::c2s::JoinLobby&) {
    // Lobby and room exclude each other: this refuses the lobby to a member, and Enter takes a
    // newcomer out of it.
    if (s.room) return ctx_.Refuse(s, Request::Lobby, Reason::AlreadyInRoom);
    lobby_.Join(s, order_);
}

void RoomService::Handle(ClientSession& s, proto::c2s::LeaveLobby&) { lobby_.Leave(s, true); }

void RoomService::Handle(ClientSession& s, proto::c2s::CreateRoom& m) {
    if (s.room) return Fail(s, Request::CreateRoom, Reason::AlreadyInRoom);
    std::string name = CleanText(m.name, proto::kClientBounds.maxName);
    if (name.empty()) name = FreshRoomName();
    if (rooms_.contains(name)) return Fail(s, Request::CreateRoom, Reason::NameTaken);
    const uint8_t cap = ctx_.settings.maxPlayersPerRoom;
    // With a cap of 64, a request for 0 or 100 gives 64 and a request for 8 gives 8.
    const uint8_t max = m.maxPlayers == 0 || m.maxPlayers > cap ? cap : m.maxPlayers;
    if (cluster_) {
        // The directory answers at a later turn; by then the client may have gone, or got a room.
        cluster_->PlaceRoom(name, max, m.visible, m.open, [this, id = s.id, name, max, visible = m.visible, open = m.open](const ClusterNode::Answer& placed) {
            ClientSession* c = Session(id);
            if (placed.kind != ClusterNode::Answer::Kind::Here) {
                if (c) Answer(*c, Request::CreateRoom, placed);
                return;
            }
            // Everything checked before the request is checked again, as other turns have run
            // since. Overload is tested here for clustered servers, and below for a server on its
            // own.
            if (!c || c->room || rooms_.contains(name) || overloaded_) {
                // The directory has given the name to this server, but no room will open for it,
                // so it is handed back. If a room of that name exists here, the claim is kept for
                // that room.
                if (!rooms_.contains(name)) cluster_->Released(name);
                if (c) Fail(*c, Request::CreateRoom, c->room ? Reason::AlreadyInRoom : overloaded_ ? Reason::ServerBusy : Reason::NameTaken);
                return;
            }
            Room& r = Open(name, max, visible, open, *c);
            // A new room's counter starts at 1, so its creator becomes actor 1 and, as first
            // member, the master.
            Enter(r, *c, r.TakeActor(ctx_.settings.maxActor), true);
        });
        return;
    }
    if (overloaded_) return Fail(s, Request::CreateRoom, Reason::ServerBusy);
    Room& r = Open(name, max, m.visible, m.open, s);
    Enter(r, s, r.TakeActor(ctx_.settings.maxActor), true);
}

// The name must be free, as callers check, and the caller must Enter someone at once: an empty
// room is closed only when its last member leaves. The room lives on the heap, so the raw pointers
// in order_ and in sessions stay valid while the tables grow.
Room& RoomService::Open(const std::string& name, uint8_t maxPlayers, bool visible, bool open, const ClientSession& by) {
    auto room = std::make_unique<Room>();
    room->name = name;
    room->maxPlayers = maxPlayers;
    room->open = open;
    room->visible = visible;
    room->epoch = ctx_.out.Now();
    Room& r = *room;
    rooms_.emplace(name, std::move(room));
    order_.push_back(&r);
    ctx_.stats.rooms.store(static_cast<uint32_t>(rooms_.size()), std::memory_order_relaxed);
    ctx_.Log("room \"" + name + "\" created by #" + std::to_string(by.id) + " (max " + std::to_string(r.maxPlayers) + ")");
    return r;
}

void RoomService::Handle(ClientSession& s, proto::c2s::JoinRoom& m) {
    if (s.room) return Fail(s, Request::JoinRoom, Reason::AlreadyInRoom);
    const std::string name = CleanText(m.name, proto::kClientBounds.maxName);
    auto it = rooms_.find(name);
    // Rooms on this server are answered at once; the cluster is asked only about names unknown
    // here.
    if (it == rooms_.end() && cluster_) {
        cluster_->FindRoom(name, [this, id = s.id, name](const ClusterNode::Answer& found) {
            ClientSession* c = Session(id);
            if (!c) return;
            if (c->room) return Fail(*c, Request::JoinRoom, Reason::AlreadyInRoom);
            // Made here meanwhile (a name whose holder had just died and lapsed).
            if (auto here = rooms_.find(name); here != rooms_.end()) return EnterIfRoom(*here->second, *c, Request::JoinRoom, Reason::RoomFull);
            Answer(*c, Request::JoinRoom, found);
        });
        return;
    }
    if (it == rooms_.end()) return Fail(s, Request::JoinRoom, Reason::RoomNotFound);
    EnterIfRoom(*it->second, s, Request::JoinRoom, Reason::RoomFull);
}

// A closed room is reported as such only to a client that asked for it by name; other requests get
// the caller's reason. The actor number is taken last, so that a join refused as closed or full
// does not use one up.
void RoomService::EnterIfRoom(Room& r, ClientSession& s, Request request, Reason full) {
    if (!r.open) return Fail(s, request, request == Request::JoinRoom ? Reason::RoomClosed : full);
    if (r.Full()) return Fail(s, request, full);
    const int32_t actor = r.TakeActor(ctx_.settings.maxActor);
    if (actor == 0) return Fail(s, request, full);
    Enter(r, s, actor, false);
}

void RoomService::Handle(ClientSession& s, proto::c2s::JoinRandomRoom&) {
    if (s.room) return Fail(s, Request::JoinRandomRoom, Reason::AlreadyInRoom);
    // Rooms are tried in creation order, so the oldest one with space fills first. A room without
    // a free actor number is passed over like a full one.
    for (Room* r : order_) {
        if (!r->open || !r->visible || r->Full()) continue;
        if (const int32_t actor = r->TakeActor(ctx_.settings.maxActor)) return Enter(*r, s, actor, false);
    }
    if (cluster_) return Answer(s, Request::JoinRandomRoom, cluster_->RandomRoom());
    Fail(s, Request::JoinRandomRoom, Reason::NoMatch);
}

void RoomService::Handle(ClientSession& s, proto::c2s::LeaveRoom&) {
    if (!s.room) return ctx_.Refuse(s, Request::LeaveRoom, Reason::NotInRoom);
    Leave(s, true);
}

void RoomService::Handle(ClientSession& s, proto::c2s::SetPlayerProps& m) {
    // Players write only their own properties; anyone else's are theirs to publish.
    if (m.actor != s.actor) return ctx_.Refuse(s, Request::SetPlayerProps, Reason::NotAllowed);
    // Merge must read the changes before the next line moves them into the update.
    if (!Merge(s.props, m.props)) return ctx_.Refuse(s, Request::SetPlayerProps, Reason::TooMany);
    proto::s2c::PlayerProps update{s.actor, std::move(m.props)};
    if (s.room) ctx_.out.ToRoom(*s.room, update);
    else ctx_.out.Send(s, update);
}

void RoomService::Handle(ClientSession& s, proto::c2s::ClearPlayerProps&) {
    if (s.props.empty()) return;
    proto::s2c::PlayerProps update{s.actor, {}};
    // Each key is sent with an empty value, the same mark that Merge takes as a removal. The list
    // has to be built before the clear, which loses the keys.
    for (const auto& [key, value] : s.props) update.changed.push_back({key, std::monostate{}});
    s.props.clear();
    if (s.room) ctx_.out.ToRoom(*s.room, update);
    else ctx_.out.Send(s, update);
}

void RoomService::Handle(ClientSession& s, proto::c2s::SetRoomProps& m) {
    Room* r = MasterRoom(s, Request::SetRoomProps);
    if (!r) return;
    // All or nothing: if the result would hold too many properties, none of the changes is applied
    // and the room hears nothing.
    if (!Merge(r->props, m.props)) return ctx_.Refuse(s, Request::SetRoomProps, Reason::TooMany);
    ctx_.out.ToRoom(*r, proto::s2c::RoomProps{std::move(m.props)});
}

void RoomService::Handle(ClientSession& s, proto::c2s::SetRoomFlags& m) {
    Room* r = MasterRoom(s, Request::SetRoomFlags);
    if (!r) return;
    r->open = m.open;
    r->visible = m.visible;
    ctx_.Log("room \"" + r->name + "\" now " + (m.open ? "open" : "closed") + " and " + (m.visible ? "visible" : "hidden"));
    lobby_.Changed(*r);
    ctx_.out.ToRoom(*r, proto::s2c::RoomFlags{m.open, m.visible});
}

void RoomService::Handle(ClientSession& s, proto::c2s::LoadScene& m) {
    Room* r = MasterRoom(s, Request::LoadScene);
    if (!r) return;
    if (!proto::IsPlainName(m.name)) return ctx_.Refuse(s, Request::LoadScene, Reason::Invalid);
    // Kept so that Enter can tell later joiners which scene to load. The name is moved away in the
    // send below, so the copy and the log line come first.
    r->scene = m.name;
    ctx_.Log("room \"" + r->name + "\" loads scene \"" + m.name + "\" for all");
    ctx_.out.ToRoom(*r, proto::s2c::SceneLoad{std::move(m.name), s.actor});
}

void RoomService::Handle(ClientSession& s, proto::c2s::Ping& m) {
    // The client's time comes back unchanged beside the server's, so one reply is enough to work
    // out the round trip and the clock offset.
    ctx_.out.Send(s, proto::s2c::Pong{m.clientTime, ctx_.out.Now()}, proto::kStreamChannel);
}

// The caller has checked that there is space and that actor is not 0. The session's room, name and
// number are set before any entry is built, because PlayerEntryOf reads them.
void RoomService::Enter(Room& room, ClientSession& s, int32_t actor, bool created) {
    lobby_.Leave(s, false);   // joining a room ends the lobby without a "left lobby"
    s.roomNickname = room.UniqueNickname(s, s.nickname, kNicknameBytes);
    s.room = &room;
    s.actor = actor;
    // Joining the list first puts the newcomer in its own player list and makes Master() right for
    // a room just created.
    room.members.push_back(&s);

    proto::s2c::JoinedRoom joined;
    joined.created = created;
    joined.name = room.name;
    joined.maxPlayers = room.maxPlayers;
    joined.open = room.open;
    joined.visible = room.visible;
    joined.yourActor = s.actor;
    joined.masterActor = room.Master();
    for (const ClientSession* m : room.members) joined.players.push_back(PlayerEntryOf(*m));
    joined.roomProps = ToList(room.props);
    joined.scene = room.scene;
    joined.epoch = room.epoch;
    // The newcomer hears about the room before the objects in it. The others get only the new
    // entry, with the newcomer left out.
    ctx_.out.Send(s, joined);
    objects_.SendSnapshot(room, s);
    ctx_.out.ToRoom(room, proto::s2c::PlayerEntered{PlayerEntryOf(s)}, &s);
    lobby_.Changed(room);
    ctx_.Log("#" + std::to_string(s.id) + " \"" + s.nickname + "\" joined \"" + room.name + "\" as actor " +
             std::to_string(s.actor));
}

void RoomService::Leave(ClientSession& s, bool notify) {
    Room& room = *s.room;
    // The relay goes first, while the session still has its actor number and its place in the
    // list. The master flag and number are also read before they are lost.
    objects_.MemberLeaving(room, s);
    const bool wasMaster = room.IsMaster(s);
    const int32_t actor = s.actor;
    std::erase(room.members, &s);
    s.room = nullptr;
    s.actor = 0;
    ctx_.out.ToRoom(room, proto::s2c::PlayerLeft{actor});
    // Erasing keeps join order, so the longest-standing member takes over: if 1 leaves a room of
    // 1, 2 and 3, then 2 is master.
    if (wasMaster && !room.members.empty()) ctx_.out.ToRoom(room, proto::s2c::MasterChanged{room.Master()});
    if (notify) ctx_.out.Send(s, proto::s2c::LeftRoom{});
    ctx_.Log("#" + std::to_string(s.id) + " left \"" + room.name + "\"");
    if (!room.members.empty()) {
        lobby_.Changed(room);
        return;
    }
    ctx_.Log("room \"" + room.name + "\" closed (empty)");
    // The relay, lobby and cluster are told while the room still exists, since each is given the
    // room or its name.
    objects_.RoomClosing(room);
    lobby_.Removed(room);
    if (cluster_) cluster_->Released(room.name);
    std::erase(order_, &room);
    // A copy, because the room's own name is destroyed during the erase that would be using it as
    // the key.
    const std::string name = room.name;
    rooms_.erase(name);   // `room` is gone from here on
    ctx_.stats.rooms.store(static_cast<uint32_t>(rooms_.size()), std::memory_order_relaxed);
}

// Unlike a refusal through the context, this does not add to the refused counter.
void RoomService::Fail(ClientSession& s, proto::Request request, proto::Reason reason) {
    ctx_.out.Send(s, proto::s2c::OpFailed{request, reason});
}

// Counts first and writes second, so a refusal leaves props untouched. With a limit of 64 and 64
// held, removing one key and adding another stays at 64 and passes, whatever their order in the
// list; adding one alone makes 65 and fails.
bool RoomService::Merge(PropMap& props, const proto::PropList& changes) const {
    size_t count = props.size();
    for (const proto::PropEntry& e : changes) {
        const bool present = props.contains(e.key);
        const bool removal = std::holds_alternative<std::monostate>(e.value);
        if (!present && !removal) ++count;
        if (present && removal) --count;
    }
    if (count > ctx_.settings.maxPropsPerOwner) return false;
    for (const proto::PropEntry& e : changes) {
        if (std::holds_alternative<std::monostate>(e.value)) props.erase(e.key);
        else props[e.key] = e.value;
    }
    return true;
}

// On null the client has already been answered, so callers just return.
Room* RoomService::MasterRoom(ClientSession& s, proto::Request request) {
    if (!s.room) {
        ctx_.Refuse(s, request, Reason::NotInRoom);
        return nullptr;
    }
    if (!s.room->IsMaster(s)) {
        ctx_.Refuse(s, request, Reason::NotAllowed);
        return nullptr;
    }
    return s.room;
}

std::string RoomService::FreshRoomName() {
    std::string name;
    // The counter only moves forward, and names that a client has already given to a room here are
    // skipped.
    do name = "room-" + std::to_string(++roomCounter_);
    while (rooms_.contains(name));
    return name;
}

} // namespace sk::rooms
