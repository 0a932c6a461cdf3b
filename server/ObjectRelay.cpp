/*
 * Applies members' requests about network objects and remote calls to the room's state, and tells
 * the members what came of them. Requests are checked first, mostly through room.Controls, and a
 * refused one leaves the state alone. Spawns, destroys, owner changes and calls go out at once,
 * while poses wait in room.streamed for FlushStream. Objects and buffered calls stay in the room
 * so that SendSnapshot can replay them to a joiner. Buffered bytes are counted per room and
 * server-wide, and whatever drops calls must give their bytes back through Released.
 */
#include "server/ObjectRelay.h"

#include <algorithm>

namespace sk::rooms {

using proto::Reason;
using proto::Request;

void ObjectRelay::Handle(Room& room, ClientSession& s, proto::c2s::Spawn& m) {
    // A view id names its spawner's range, so two members can never pick the same one.
    const bool ownRange = m.viewId > 0 && m.viewId / proto::kViewsPerActor == s.actor &&
                          m.viewId % proto::kViewsPerActor != 0;
    Reason why = Reason::Invalid;
    // The checks below run only while ok holds, so the first one to fail decides the reason. A
    // view id already in use counts as Invalid.
    bool ok = ownRange && proto::IsPlainName(m.templateName) && !room.objects.contains(m.viewId);
    if (ok && room.objects.size() >= ctx_.settings.maxObjectsPerRoom) ok = false, why = Reason::TooMany;
    if (ok && m.roomOwned && !room.IsMaster(s)) ok = false, why = Reason::NotAllowed;
    if (!ok) {
        // The spawner already shows its copy: tell it to take it away again.
        ctx_.Refuse(s, Request::Spawn, why);
        ctx_.out.Send(s, proto::s2c::Destroyed{m.viewId});
        return;
    }
    NetObject o;
    o.viewId = m.viewId;
    // Owner 0 stands for the room itself.
    o.owner = m.roomOwned ? 0 : s.actor;
    o.creator = s.actor;
    // Kept apart from owner, which a transfer can change; MemberLeaving needs to know how the
    // object began.
    o.bornRoomOwned = m.roomOwned;
    // Must be read before templateName is moved out below.
    o.takeover = ctx_.settings.takeoverTemplates.contains(m.templateName);
    o.order = room.nextObjectOrder++;
    o.templateName = std::move(m.templateName);
    o.position = m.position;
    o.rotation = m.rotation;
    // Sent before the object is moved into the map. The spawner is left out because it already
    // shows its copy.
    ctx_.out.ToRoom(room, SpawnedOf(o), &s);
    room.objects.emplace(o.viewId, std::move(o));
}

void ObjectRelay::Handle(Room& room, ClientSession& s, proto::c2s::Destroy& m) {
    auto it = room.objects.find(m.viewId);
    if (it == room.objects.end()) {
        ServerStats::Add(ctx_.stats.late);   // several members may ask; the first one wins
        return;
    }
    if (!room.Controls(s, it->second)) return ctx_.Refuse(s, Request::Destroy, Reason::NotAllowed);
    // No one is excepted, so the member that asked is told as well.
    Remove(room, m.viewId, nullptr);
}

void ObjectRelay::Handle(Room& room, ClientSession& s, proto::c2s::TransferOwnership& m) {
    auto it = room.objects.find(m.viewId);
    if (it == room.objects.end()) {
        ServerStats::Add(ctx_.stats.late);
        return;
    }
    NetObject& o = it->second;
    if (m.newOwner != 0 && !room.HasActor(m.newOwner))
        return ctx_.Refuse(s, Request::TransferOwnership, Reason::Invalid);
    // A takeover object can be claimed by a member that does not control it, but only for itself:
    // handing it to someone else, or to the room, still needs control.
    const bool takeover = m.newOwner == s.actor && o.takeover;
    if (!room.Controls(s, o) && !takeover) return ctx_.Refuse(s, Request::TransferOwnership, Reason::NotAllowed);
    o.owner = m.newOwner;
    ctx_.out.ToRoom(room, proto::s2c::OwnerChanged{o.viewId, o.owner});
}

void ObjectRelay::Handle(Room& room, ClientSession& s, proto::c2s::RemoteCall& m) {
    if (m.method.empty()) return ctx_.Refuse(s, Request::RemoteCall, Reason::Invalid);
    // View id 0 marks a call that is tied to no object. A call on an object already gone is
    // counted as late, not refused.
    if (m.viewId != 0 && !room.objects.contains(m.viewId)) {
        ServerStats::Add(ctx_.stats.late);
        return;
    }
    const bool buffered = m.target == proto::CallTarget::AllBuffered;
    if (buffered && room.buffered.size() >= ctx_.settings.maxBufferedCalls)
        return ctx_.Refuse(s, Request::RemoteCall, Reason::TooMany);
    // Moves the method and arguments out of m, so the code below works from bytes_ alone.
    proto::Encode(proto::s2c::RpcEvent{s.actor, m.viewId, std::move(m.method), std::move(m.args)}, bytes_);
    // Bounded in bytes too, in the room and on the whole server: a refused call reaches nobody,
    // so no member ever sees a call that a late joiner will not.
    if (buffered && !BufferFits(room, bytes_.size())) return ctx_.Refuse(s, Request::RemoteCall, Reason::TooMany);
    if (m.target == proto::CallTarget::MasterClient) {
        // The front of members is taken as the master, so the room must not be empty here.
        ctx_.out.SendBytes(*room.members.front(), bytes_, proto::kReliableChannel);
        return;
    }
    ctx_.out.RoomBytes(room, bytes_, proto::kReliableChannel, nullptr);
    if (buffered) {
        // Stores a copy, since bytes_ is overwritten by the next encoding. The room's and the
        // server's counts must grow by the same amount.
        room.buffered.push_back({s.actor, m.viewId, bytes_});
        room.bufferedBytes += bytes_.size();
        ServerStats::Add(ctx_.stats.bufferedBytes, bytes_.size());
    }
}

void ObjectRelay::Handle(Room& room, ClientSession& s, proto::c2s::StreamStates& m) {
    // Poses of objects the sender may not move are dropped one by one; the rest go on.
    size_t kept = 0;
    for (const proto::ObjectState& st : m.states) {
        auto it = room.objects.find(st.viewId);
        if (it == room.objects.end() || !room.Controls(s, it->second)) {
            ServerStats::Add(ctx_.stats.refused);
            continue;
        }
        // The room keeps the latest pose too, so a later joiner's snapshot places the object where
        // it is now.
        it->second.position = st.position;
        it->second.rotation = st.rotation;
        // Packs the accepted states to the front in place: of A, B and C with B refused, A and C
        // remain and kept is 2. kept never passes the reading position, so no unread state is
        // overwritten.
        m.states[kept++] = st;
    }
    if (kept == 0) return;
    m.states.resize(kept);
    // A pose is worth less the older it is: past the batch's bound, the oldest give way.
    room.streamedStates += kept;
    room.streamed.push_back({s.actor, m.time, std::move(m.states)});
    // With a bound of 100 and waiting groups of 40, 40 and 30, the total of 110 drops the first
    // group and leaves 70. The newest group stays even if it alone exceeds the bound.
    while (room.streamedStates > ctx_.settings.maxStreamedPerBatch && room.streamed.size() > 1) {
        room.streamedStates -= room.streamed.front().states.size();
        room.streamed.erase(room.streamed.begin());
    }
}

void ObjectRelay::FlushStream(Room& room) {
    if (room.streamed.empty()) return;
    proto::s2c::StreamEvent batch;
    batch.entries = std::move(room.streamed);
    room.streamed.clear();
    // The count must be reset along with the list, or later poses would be dropped too early.
    room.streamedStates = 0;
    proto::Encode(batch, bytes_);
    ctx_.out.RoomBytes(room, bytes_, proto::kStreamChannel, nullptr);
}

void ObjectRelay::SendSnapshot(const Room& room, ClientSession& joiner) {
    std::vector<const NetObject*> objects;
    objects.reserve(room.objects.size());
    for (const auto& [id, o] : room.objects) objects.push_back(&o);
    // Sorted by the number given at spawn, so creation order does not depend on how the map orders
    // its ids.
    std::sort(objects.begin(), objects.end(), [](auto* a, auto* b) { return a->order < b->order; });
    for (const NetObject* o : objects) ctx_.out.Send(joiner, SpawnedOf(*o));
    // Calls follow the objects because they may refer to them.
    for (const BufferedCall& c : room.buffered) ctx_.out.SendBytes(joiner, c.bytes, proto::kReliableChannel);
}

void ObjectRelay::MemberLeaving(Room& room, ClientSession& leaver) {
    Released(room.DropBufferedOfSender(leaver.actor));
    std::vector<int32_t> gone;
    for (auto& [id, o] : room.objects) {
        // Ownership decides, not creation: an object the leaver spawned but handed on stays, and
        // one it was given goes, unless it was born room-owned.
        if (o.owner != leaver.actor) continue;
        if (o.bornRoomOwned) {
            o.owner = 0;
            ctx_.out.ToRoom(room, proto::s2c::OwnerChanged{o.viewId, 0}, &leaver);
        } else {
            // Only noted here, because Remove erases from the map this loop is walking.
            gone.push_back(id);
        }
    }
    std::sort(gone.begin(), gone.end());
    for (int32_t id : gone) Remove(room, id, &leaver);
}

bool ObjectRelay::BufferFits(const Room& room, size_t bytes) const {
    const uint64_t serverWide = ctx_.stats.bufferedBytes.load(std::memory_order_relaxed);
    // Both bounds are inclusive: with 900 bytes held and a limit of 1000, 100 more fit and 101 do
    // not.
    return room.bufferedBytes + bytes <= ctx_.settings.maxBufferedBytesPerRoom &&
           serverWide + bytes <= ctx_.settings.maxBufferedBytes;
}

void ObjectRelay::Released(size_t bytes) { ctx_.stats.bufferedBytes.fetch_sub(bytes, std::memory_order_relaxed); }

void ObjectRelay::RoomClosing(Room& room) {
    Released(room.bufferedBytes);
    room.buffered.clear();
    // Zeroed so that a second call would release nothing more.
    room.bufferedBytes = 0;
}

proto::s2c::Spawned ObjectRelay::SpawnedOf(const NetObject& o) const {
    return {o.viewId, o.owner, o.creator, o.templateName, o.position, o.rotation};
}

void ObjectRelay::Remove(Room& room, int32_t viewId, const ClientSession* except) {
    room.objects.erase(viewId);
    // Calls buffered for the object go with it, so a late joiner is not sent calls for an object
    // missing from its snapshot.
    Released(room.DropBufferedOfObject(viewId));
    ctx_.out.ToRoom(room, proto::s2c::Destroyed{viewId}, except);
}

} // namespace sk::rooms
