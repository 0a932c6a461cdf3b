// Connection, pumping and the requests of the ENet network service. What the server sends back
// is handled in EnetNetworkServiceEvents.cpp.
#include "services/network/EnetNetworkService.h"

#include <algorithm>
#include <limits>

#include <enet/enet.h>

#include "server/protocol/ProtocolCodec.h"

namespace sk::net {

namespace {
constexpr double kBurstSpacing = 0.02;     // seconds between those
constexpr double kProbeInterval = 1.0;     // then one a second
constexpr size_t kStatesPerMessage = 64;   // the server's bound on one stream message
} // namespace

// Everything timed in this class counts from `epoch_`, taken here on the steady clock, so changes
// to the system's date cannot move it. The body reads `settings_` since the parameter has been
// moved from.
EnetNetworkService::EnetNetworkService(NetworkSettings settings)
    : settings_(std::move(settings)), epoch_(std::chrono::steady_clock::now()) {
    // A function-local static runs `enet_initialize` once per process, however many services are
    // made.
    static const int init = enet_initialize();
    (void)init;
    outside_.isLocal = true;
    countdown_.SetDuration(settings_.countdownSeconds);
}

// No callback runs here. A link still connecting gets no goodbye, as nobody has answered it yet.
// The host goes last because the peer belongs to it.
EnetNetworkService::~EnetNetworkService() {
    if (peer_ && state_ != State::Connecting) enet_peer_disconnect_now(peer_, proto::kDisconnectBye);
    if (host_) {
        enet_host_flush(host_);
        enet_host_destroy(host_);
    }
}

double EnetNetworkService::LocalNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

// Never runs backwards between two calls of RestartClock. If a new probe moves the estimate from
// 12.40 back to 12.35, this keeps answering 12.40 until the estimate passes it.
double EnetNetworkService::Time() const {
    // In a room the clock counts from the room's creation: "StartTime" travels as a float, and
    // a server that has run for weeks would leave it no precision for a five-second countdown.
    const double t = clock_.ServerTime(LocalNow()) - (room_.Active() ? room_.Epoch() : 0.0);
    if (t > lastTime_) lastTime_ = t;
    return lastTime_;
}

// Needed whenever the zero point moves. Going from a server time of 5000 to a room time of 0, Time
// would otherwise stay stuck at 5000. The lowest double lets any next estimate through.
void EnetNetworkService::RestartClock() { lastTime_ = std::numeric_limits<double>::lowest(); }

// True means queued with ENet, not delivered. Greeting is let through as well as Connected because
// the Hello itself is sent in that state.
template <class T>
bool EnetNetworkService::Send(const T& message, bool reliable) {
    if (!peer_ || (state_ != State::Connected && state_ != State::Greeting)) return false;
    proto::Encode(message, bytes_);
    if (bytes_.size() > proto::kClientBounds.maxPacket) return false;   // the server would drop it
    // ENet copies the bytes, so `bytes_` can be reused by the next message. Without the reliable
    // flag a packet is sequenced but not resent: a late one is dropped.
    ENetPacket* packet = enet_packet_create(bytes_.data(), bytes_.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // A queued packet belongs to ENet; one that was refused is still ours and would leak if not
    // destroyed.
    if (enet_peer_send(peer_, reliable ? proto::kReliableChannel : proto::kStreamChannel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    return true;
}

// Only stores the address. A link that is already up stays where it is, and Connect uses the host
// and port it is given.
bool EnetNetworkService::UseServer(const std::string& host, int port) {
    if (host.empty() || port <= 0 || port > 65535) return false;
    settings_.host = host;
    settings_.port = port;
    return true;
}

DiscoveryTargets EnetNetworkService::Discovery() const {
    // With port 7000 and discovery port 5001 the targets are 5001 and 7001; with port 5000 the two
    // coincide and 5001 is listed once.
    DiscoveryTargets t{settings_.discoveryHosts, {settings_.discoveryPort}};
    // A server started with its defaults answers on the port after its own.
    if (settings_.port + 1 != settings_.discoveryPort && settings_.port < 65535) t.ports.push_back(settings_.port + 1);
    return t;
}

// The events' side presents a ticket after a move.
template bool EnetNetworkService::Send(const proto::c2s::EnterWithTicket&, bool);

// True means an attempt has begun. Its outcome shows up in later calls of Poll, so the caller must
// keep polling.
bool EnetNetworkService::Connect(const std::string& host, int port) {
    if (state_ != State::Disconnected || port <= 0 || port > 65535) return false;
    // A client-only host: no listening address, one peer, no bandwidth limits. It is kept for
    // later connections, and the destructor frees it.
    if (!host_) host_ = enet_host_create(nullptr, 1, proto::kChannelCount, 0, 0);
    if (!host_) return false;
    // Must come before Link so that something is listening when the first packet goes out. The
    // result is ignored: when the port is already taken we connect to whatever holds it.
    if (settings_.embedServerOnLoopback) embedded_.StartIfFree(host, port);
    moveTicket_.clear();
    return Link(host, port);
}

bool EnetNetworkService::Link(const std::string& host, int port) {
    ENetAddress address{};
    // May block while a host name is looked up.
    if (enet_address_set_host(&address, host.c_str()) != 0) return false;
    address.port = static_cast<enet_uint16>(port);
    peer_ = enet_host_connect(host_, &address, proto::kChannelCount, 0);
    if (!peer_) return false;
    // With minimum and maximum equal, `timeoutMs` alone decides when an unanswered peer is given
    // up, during connecting too. The 0 keeps ENet's default for the retry limit.
    enet_peer_timeout(peer_, 0, settings_.timeoutMs, settings_.timeoutMs);
    state_ = State::Connecting;
    versionRefused_ = false;
    linkedAddress_ = host + ":" + std::to_string(port);
    clock_.Reset();
    return true;
}

// Does not call OnDisconnected itself: both branches reach Dropped from a later Poll, so receivers
// are not called from inside the request.
void EnetNetworkService::Disconnect() {
    if (state_ == State::Disconnected || state_ == State::Disconnecting) return;
    if (state_ == State::Connecting) {
        // Nobody answered yet: there is nobody to tell.
        enet_peer_reset(peer_);
        peer_ = nullptr;
        // A reset peer produces no ENet event, so this stands in for it and the next Poll reports
        // the drop.
        deferredDrop_ = DisconnectCause::ClientRequest;
    } else {
        // After the requests already queued, so a last property change or leave still goes.
        enet_peer_disconnect_later(peer_, proto::kDisconnectBye);
    }
    state_ = State::Disconnecting;
}

// Runs the whole service; call it every frame. Our own spawns are announced first, so receivers
// know an object before they hear of any message about it, and before a drop empties the list.
void EnetNetworkService::Poll() {
    DeliverLocalSpawns();
    DeliverLocalScenes();
    if (deferredDrop_) {
        // Taken out before Dropped runs, because a receiver may connect and disconnect again,
        // which sets a new deferred drop.
        const DisconnectCause cause = *deferredDrop_;
        deferredDrop_.reset();
        Dropped(cause);
    }
    if (host_) {
        ENetEvent ev;
        while (host_ && enet_host_service(host_, &ev, 0) > 0) HandleEvent(ev);
    }
    if (state_ == State::Connected) {
        SendProbes(LocalNow());
        StreamPoses();
    }
    // Checked after the events, so a start time or clock sample that has just arrived already
    // counts.
    if (room_.Active() && countdown_.Update(Time())) callbacks_.Each([](NetworkCallbacks& c) { c.OnCountdownExpired(); });
    // Sends what this pass and its callbacks queued now, not at the next Poll.
    if (host_) enet_host_flush(host_);
}

void EnetNetworkService::HandleEvent(ENetEvent& ev) {
    switch (ev.type) {
    case ENET_EVENT_TYPE_CONNECT:
        state_ = State::Greeting;
        // Once linked: configured while connecting, ENet would send it before the handshake.
        enet_peer_throttle_configure(peer_, proto::kThrottleInterval, proto::kThrottleAcceleration,
                                     proto::kThrottleDeceleration);
        Send(proto::c2s::Hello{proto::kProtocolVersion, outside_.nickname, settings_.userId});
        break;
    case ENET_EVENT_TYPE_RECEIVE: {
        // The received packet is ours to free. It is destroyed before the handler runs, whether or
        // not it decoded.
        std::optional<proto::ServerMessage> m = proto::DecodeServerMessage(ev.packet->data, ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
        if (!m) {
            ++malformed_;
            break;
        }
        // Picks the `On` overload for the message's type. The message is passed as non-const, so a
        // handler may move its contents out.
        std::visit([this](auto& msg) { On(msg); }, *m);
        break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        // ENet reports every end of a link with the same event, so the cause is read from how far
        // we had come: an end while Connecting means no server answered. The state must therefore
        // still be the old one here.
        DisconnectCause cause = DisconnectCause::ConnectionLost;
        if (state_ == State::Disconnecting) cause = DisconnectCause::ClientRequest;
        else if (state_ == State::Connecting) cause = DisconnectCause::ServerUnreachable;
        else if (versionRefused_) cause = DisconnectCause::VersionMismatch;
        else if (ev.data == proto::kDisconnectKick) cause = DisconnectCause::DroppedByServer;
        // Cleared before Dropped: a receiver may call Connect from OnDisconnected, and clearing
        // afterwards would lose the new peer.
        peer_ = nullptr;
        Dropped(cause);
        break;
    }
    case ENET_EVENT_TYPE_NONE: break;
    }
}

// All state is reset before the receivers are told, so they see a disconnected service and can
// connect again at once.
void EnetNetworkService::Dropped(DisconnectCause cause) {
    state_ = State::Disconnected;
    inLobby_ = false;
    room_.Clear();
    RestartClock();
    countdown_.Stop();
    localSpawns_.clear();
    outside_.actorNumber = 0;
    callbacks_.Each([cause](NetworkCallbacks& c) { c.OnDisconnected(cause); });
}

void EnetNetworkService::SendProbes(double localNow) {
    if (localNow < nextProbe_) return;
    if (probesLeft_ > 0) --probesLeft_;
    // With three probes left at time t, they go at t, t + 0.02 and t + 0.04, and the next follows
    // a second after the last of them.
    nextProbe_ = localNow + (probesLeft_ > 0 ? kBurstSpacing : kProbeInterval);
    // Unreliable on purpose: a resent ping would count the wait for the resend as travel time. A
    // lost one is simply replaced by the next.
    Send(proto::c2s::Ping{localNow}, false);
}

void EnetNetworkService::StreamPoses() {
    if (!room_.Active() || settings_.streamRate <= 0) return;
    const double local = LocalNow();
    if (local < nextStream_) return;
    // Counted from now, not from the previous due time, so a long frame is not followed by a burst
    // to catch up. A rate of 10 means at least 0.1 s between batches.
    nextStream_ = local + 1.0 / settings_.streamRate;
    proto::c2s::StreamStates batch;
    batch.time = Time();
    for (auto& [id, t] : room_.Objects()) {
        if (!t.dirty) continue;
        // Cleared before the control test, so a pose set just before the object was handed on is
        // dropped, not sent if control returns later.
        t.dirty = false;
        if (!room_.Controls(t.object)) continue;
        batch.states.push_back({id, t.object.position, t.object.rotation});
        // 150 changed objects go out as messages of 64, 64 and 22 states, all with the same time.
        if (batch.states.size() == kStatesPerMessage) {
            Send(batch, false);
            batch.states.clear();
        }
    }
    if (!batch.states.empty()) Send(batch, false);
}

void EnetNetworkService::DeliverLocalSpawns() {
    if (localSpawns_.empty()) return;
    // Taken out first: a receiver that spawns another object adds to the emptied list, which the
    // next Poll delivers.
    const std::vector<ViewId> spawned = std::move(localSpawns_);
    localSpawns_.clear();
    for (ViewId id : spawned) {
        const ClientRoom::Tracked* t = room_.FindObject(id);
        if (!t) continue;   // refused, or left the room in between
        // Receivers get a copy, since one of them may change the tracked object while the others
        // are still to be called.
        const NetObject copy = t->object;
        callbacks_.Each([&copy](NetworkCallbacks& c) { c.OnObjectSpawned(copy); });
    }
}

void EnetNetworkService::DeliverLocalScenes() {
    if (localScenes_.empty()) return;
    const std::vector<std::string> scenes = std::move(localScenes_);
    localScenes_.clear();
    for (const std::string& scene : scenes) callbacks_.Each([&scene](NetworkCallbacks& c) { c.OnSceneLoadRequested(scene); });
}

// For this and the room requests below, true means only that the request was queued; the server's
// answer arrives through Poll.
bool EnetNetworkService::JoinLobby() { return !room_.Active() && Send(proto::c2s::JoinLobby{}); }
bool EnetNetworkService::LeaveLobby() { return inLobby_ && Send(proto::c2s::LeaveLobby{}); }

bool EnetNetworkService::CreateRoom(const std::string& name, const RoomOptions& options) {
    if (room_.Active() || options.maxPlayers < 0) return false;
    // The wire field is one byte: without the clamp 300 would wrap round to 44.
    const int max = options.maxPlayers > 255 ? 255 : options.maxPlayers;
    return Send(proto::c2s::CreateRoom{name, static_cast<uint8_t>(max), options.isVisible, options.isOpen});
}

bool EnetNetworkService::JoinRoom(const std::string& name) { return !room_.Active() && Send(proto::c2s::JoinRoom{name}); }
bool EnetNetworkService::JoinRandomRoom() { return !room_.Active() && Send(proto::c2s::JoinRandomRoom{}); }
bool EnetNetworkService::LeaveRoom() { return room_.Active() && Send(proto::c2s::LeaveRoom{}); }

bool EnetNetworkService::SetRoomFlags(bool isOpen, bool isVisible) {
    return room_.Active() && Send(proto::c2s::SetRoomFlags{isOpen, isVisible});
}

// The reference points into the room's player list or at `outside_`; do not keep it across a Poll,
// which can change either.
const NetPlayer& EnetNetworkService::LocalPlayer() const {
    if (const NetPlayer* p = room_.Find(room_.LocalActor()); p && room_.Active()) return *p;
    return outside_;
}

void EnetNetworkService::SetNickname(const std::string& nickname) {
    // Updated even inside a room, because the next Hello takes its name from here.
    outside_.nickname = nickname;
    if (NetPlayer* p = room_.Find(room_.LocalActor()); p && room_.Active()) p->nickname = nickname;
    if (state_ == State::Connected) Send(proto::c2s::SetNickname{nickname});
}

// Leaves the local copy alone; only the request goes out.
bool EnetNetworkService::SetPlayerProperties(int actorNumber, const Properties& properties) {
    return !properties.empty() && Send(proto::c2s::SetPlayerProps{actorNumber, ToWire(properties)});
}

bool EnetNetworkService::SetLocalPlayerProperties(const Properties& properties) {
    return SetPlayerProperties(room_.Active() ? room_.LocalActor() : 0, properties);
}

bool EnetNetworkService::ClearLocalPlayerProperties() { return Send(proto::c2s::ClearPlayerProps{}); }

bool EnetNetworkService::SetRoomProperties(const Properties& properties) {
    return room_.Active() && !properties.empty() && Send(proto::c2s::SetRoomProps{ToWire(properties)});
}

int EnetNetworkService::Score(int actorNumber) const {
    // Going through LocalPlayer makes this work outside a room too, where the local player is
    // `outside_`.
    const NetPlayer* p = actorNumber == LocalPlayer().actorNumber ? &LocalPlayer() : room_.Find(actorNumber);
    if (!p) return 0;
    auto it = p->properties.find(kScoreKey);
    if (it == p->properties.end()) return 0;
    return PropertyInt(it->second);
}

bool EnetNetworkService::LoadSceneForAll(const std::string& scene) {
    if (!proto::IsPlainName(scene)) return false;
    if (!room_.Active()) {
        // The lobby's own scene: there is nobody to share it with.
        localScenes_.push_back(scene);
        return true;
    }
    return Send(proto::c2s::LoadScene{scene});
}

ViewId EnetNetworkService::Spawn(const std::string& templateName, const glm::vec3& position,
                                 const glm::quat& rotation) {
    return SpawnAs(templateName, position, rotation, false);
}

ViewId EnetNetworkService::SpawnRoomObject(const std::string& templateName, const glm::vec3& position,
                                           const glm::quat& rotation) {
    return SpawnAs(templateName, position, rotation, true);
}

// Returns an empty id on any refusal. If an actor had 1000 views, actor 3 with `nextView_` at 7
// would get 3007; a `nextView_` of 1000 would spill into actor 4's range, hence the bound.
ViewId EnetNetworkService::SpawnAs(const std::string& templateName, const glm::vec3& position,
                                   const glm::quat& rotation, bool roomOwned) {
    if (!room_.Active() || !proto::IsPlainName(templateName) || nextView_ >= proto::kViewsPerActor) return {};
    // A number the server gave us whose range does not fit a view id names nothing we can spawn.
    if (room_.LocalActor() < 1 || room_.LocalActor() > proto::kMaxActor) return {};
    // Our own range of view ids: the copy exists here at once, and no other member can pick it.
    const ViewId id{room_.LocalActor() * proto::kViewsPerActor + nextView_};
    // Sent before anything is recorded, so a failed send leaves no local copy and uses up no
    // number.
    if (!Send(proto::c2s::Spawn{id.value, templateName, position, rotation, roomOwned})) return {};
    ++nextView_;
    NetObject o;
    o.viewId = id;
    o.templateName = templateName;
    // Owner 0 marks a room object, which the master client controls. A member who is not the
    // master therefore cannot move the one it has just spawned.
    o.ownerActor = roomOwned ? 0 : room_.LocalActor();
    o.creatorActor = room_.LocalActor();
    o.position = position;
    o.rotation = rotation;
    room_.AddObject(o);
    // OnObjectSpawned waits for the next Poll, by which time the caller has the id.
    localSpawns_.push_back(id);
    return id;
}

bool EnetNetworkService::Destroy(ViewId id) {
    // The copy goes when the server confirms, so every member removes it in the same order.
    return room_.FindObject(id) && Send(proto::c2s::Destroy{id.value});
}

bool EnetNetworkService::TransferOwnership(ViewId id, int actorNumber) {
    return room_.FindObject(id) && Send(proto::c2s::TransferOwnership{id.value, actorNumber});
}

// Also true on the master client for room objects, which have no owner.
bool EnetNetworkService::IsMine(ViewId id) const {
    const ClientRoom::Tracked* t = room_.FindObject(id);
    return t && room_.Controls(t->object);
}

// The pointer is into the room's own table and dies with the object; copy what must outlast a
// Poll.
const NetObject* EnetNetworkService::FindObject(ViewId id) const {
    const ClientRoom::Tracked* t = room_.FindObject(id);
    return t ? &t->object : nullptr;
}

std::vector<NetObject> EnetNetworkService::Objects() const {
    std::vector<NetObject> all;
    if (!room_.Active()) return all;
    all.reserve(room_.Objects().size());
    for (const auto& [id, t] : room_.Objects()) all.push_back(t.object);
    // The table has no fixed order; sorting by view id gives a repeatable one.
    std::sort(all.begin(), all.end(), [](const NetObject& a, const NetObject& b) { return a.viewId < b.viewId; });
    return all;
}

bool EnetNetworkService::SetObjectPose(ViewId id, const glm::vec3& position, const glm::quat& rotation) {
    ClientRoom::Tracked* t = room_.FindObject(id);
    if (!t || !room_.Controls(t->object)) return false;
    t->object.position = position;
    t->object.rotation = rotation;
    // Only marks the object. Several calls between two stream ticks send just the last pose.
    t->dirty = true;
    return true;
}

bool EnetNetworkService::ObjectPose(ViewId id, glm::vec3& position, glm::quat& rotation) const {
    const ClientRoom::Tracked* t = room_.FindObject(id);
    if (!t) return false;
    // Objects we control show their pose as last set. Others are shown slightly in the past, where
    // received poses lie on both sides: at time 20.0 with a delay of 0.1, the pose for 19.9.
    // Without a usable sample the object's stored pose is given.
    if (room_.Controls(t->object) || !t->poses.Sample(Time() - settings_.interpolationDelay, position, rotation)) {
        position = t->object.position;
        rotation = t->object.rotation;
    }
    return true;
}

bool EnetNetworkService::RemoteCall(ViewId id, const std::string& method, RpcTarget target,
                                    const std::vector<RpcArg>& args) {
    if (!room_.Active() || method.empty() || args.size() > proto::kClientBounds.maxArgs) return false;
    // Any target other than All and AllBuffered goes to the master client.
    const auto wireTarget = target == RpcTarget::All           ? proto::CallTarget::All
                            : target == RpcTarget::AllBuffered ? proto::CallTarget::AllBuffered
                                                               : proto::CallTarget::MasterClient;
    return Send(proto::c2s::RemoteCall{id.value, wireTarget, method, ToWire(args)});
}

// Pass the full set of room properties, not just the changed ones: a set without the start time
// stops the countdown.
void EnetNetworkService::StartCountdownFrom(const Properties& props) {
    auto it = props.find(kStartTimeKey);
    if (it == props.end()) {
        countdown_.Stop();
        return;
    }
    // The value may be held as any of the property number types. It is on the room clock, the same
    // one Poll passes to Update.
    countdown_.Start(std::visit([](auto v) { return static_cast<double>(v); }, it->second));
}

} // namespace sk::net
