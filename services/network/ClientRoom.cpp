/*
 * Keeps the local copy of a room and converts properties and call arguments between the game's
 * types and the wire's. Enter fills the copy from scratch, the add, remove and set methods change
 * it piece by piece, and Clear empties it. Players sit in a vector and objects in a map keyed by
 * view id. Each method that changes the player list also brings the room's playerCount up to date.
 */
#include "services/network/ClientRoom.h"

#include <algorithm>

namespace sk::net {

void ClientRoom::Enter(const proto::s2c::JoinedRoom& joined) {
    // Drops the players and objects of an earlier room; the player loop below appends and would
    // otherwise mix both.
    Clear();
    active_ = true;
    room_.name = joined.name;
    room_.maxPlayers = joined.maxPlayers;
    room_.isOpen = joined.open;
    room_.isVisible = joined.visible;
    ApplyProperties(room_.properties, joined.roomProps);
    // Both actor numbers must be set before the player loop, because PlayerOf compares against
    // them to fill isLocal and isMasterClient.
    localActor_ = joined.yourActor;
    masterActor_ = joined.masterActor;
    epoch_ = joined.epoch;
    for (const proto::PlayerEntry& e : joined.players) players_.push_back(PlayerOf(e));
    room_.playerCount = static_cast<int>(players_.size());
}

void ClientRoom::Clear() {
    active_ = false;
    room_ = {};
    players_.clear();
    objects_.clear();
    localActor_ = masterActor_ = 0;
    epoch_ = 0;
}

// The pointer leads into the vector, so adding or removing a player can invalidate it.
NetPlayer* ClientRoom::Find(int actor) {
    auto it = std::find_if(players_.begin(), players_.end(), [actor](const NetPlayer& p) { return p.actorNumber == actor; });
    return it == players_.end() ? nullptr : &*it;
}

// The cast only shares the lookup: nothing is modified and the result is const again.
const NetPlayer* ClientRoom::Find(int actor) const { return const_cast<ClientRoom*>(this)->Find(actor); }

const NetPlayer& ClientRoom::AddPlayer(const proto::PlayerEntry& entry) {
    players_.push_back(PlayerOf(entry));
    room_.playerCount = static_cast<int>(players_.size());
    return players_.back();
}

std::optional<NetPlayer> ClientRoom::RemovePlayer(int actor) {
    auto it = std::find_if(players_.begin(), players_.end(), [actor](const NetPlayer& p) { return p.actorNumber == actor; });
    if (it == players_.end()) return std::nullopt;
    // Moved out before the erase, which destroys the element.
    NetPlayer gone = std::move(*it);
    players_.erase(it);
    room_.playerCount = static_cast<int>(players_.size());
    return gone;
}

void ClientRoom::SetMaster(int actor) {
    masterActor_ = actor;
    // Goes through the whole list so that the old master loses the flag. An actor who isn't in the
    // list leaves nobody flagged.
    for (NetPlayer& p : players_) p.isMasterClient = p.actorNumber == actor;
}

ClientRoom::Tracked& ClientRoom::AddObject(const NetObject& object) {
    Tracked& t = objects_[object.viewId.value];
    // An id already in the map starts afresh, without its earlier poses or dirty flag.
    t = Tracked{};
    t.object = object;
    return t;
}

ClientRoom::Tracked* ClientRoom::FindObject(ViewId id) {
    auto it = objects_.find(id.value);
    return it == objects_.end() ? nullptr : &it->second;
}

const ClientRoom::Tracked* ClientRoom::FindObject(ViewId id) const {
    return const_cast<ClientRoom*>(this)->FindObject(id);
}

std::optional<NetObject> ClientRoom::RemoveObject(ViewId id) {
    auto it = objects_.find(id.value);
    if (it == objects_.end()) return std::nullopt;
    NetObject gone = std::move(it->second.object);
    objects_.erase(it);
    return gone;
}

NetPlayer ClientRoom::PlayerOf(const proto::PlayerEntry& e) const {
    NetPlayer p;
    p.actorNumber = e.actor;
    p.nickname = e.nickname;
    p.userId = e.userId;
    ApplyProperties(p.properties, e.props);
    p.isLocal = e.actor == localActor_;
    p.isMasterClient = e.actor == masterActor_;
    return p;
}

void ApplyProperties(Properties& props, const proto::PropList& changes, std::vector<std::string>* keys) {
    for (const proto::PropEntry& e : changes) {
        // Deleted keys are listed too, and a key that appears twice in the changes is listed
        // twice.
        if (keys) keys->push_back(e.key);
        std::visit([&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // An empty value on the wire deletes the key; any other value inserts or overwrites
            // it.
            if constexpr (std::is_same_v<T, std::monostate>) props.erase(e.key);
            else props[e.key] = PropertyValue(v);
        }, e.value);
    }
}

proto::PropList ToWire(const Properties& props) {
    proto::PropList out;
    out.reserve(props.size());
    for (const auto& [k, v] : props)
        out.push_back({k, std::visit([](auto x) { return proto::PropValue(x); }, v)});
    return out;
}

proto::ArgList ToWire(const std::vector<RpcArg>& args) {
    proto::ArgList out;
    out.reserve(args.size());
    for (const RpcArg& a : args) {
        std::visit([&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // View ids get a wire type of their own, or the receiver couldn't tell an object from
            // a plain number.
            if constexpr (std::is_same_v<T, ViewId>) out.emplace_back(proto::ViewRef{v.value});
            else if constexpr (std::is_same_v<T, int>) out.emplace_back(static_cast<int32_t>(v));
            else out.emplace_back(v);
        }, a);
    }
    return out;
}

std::vector<RpcArg> FromWire(const proto::ArgList& args) {
    std::vector<RpcArg> out;
    out.reserve(args.size());
    for (const proto::ArgValue& a : args) {
        std::visit([&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // Undoes ToWire: a ViewRef becomes a ViewId again and an int32_t an int, with the
            // order of the arguments kept.
            if constexpr (std::is_same_v<T, proto::ViewRef>) out.emplace_back(ViewId{v.id});
            else if constexpr (std::is_same_v<T, int32_t>) out.emplace_back(static_cast<int>(v));
            else out.emplace_back(v);
        }, a);
    }
    return out;
}

} // namespace sk::net
