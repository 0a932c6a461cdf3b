/*
 * Keeps one process's view of its cluster: it publishes this process and its rooms to a shared
 * directory, reads back the others, and decides where a client should go. Directory calls after
 * Open are posted to worker_; the posted function works on copied values, and the follow-up it
 * returns is what touches the members. Beat refreshes processes_ and remote_, from which
 * PlaceRoom, FindRoom and RandomRoom choose. A client sent elsewhere carries a signed ticket from
 * MoveTo, which the target process checks in Redeem.
 */
#include "server/cluster/ClusterNode.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "server/Room.h"

namespace sk::rooms {

namespace {

// The second field stays empty, since the process's id goes to Publish beside the records.
RedisDirectory::RoomRecord RecordOf(const Room& r) {
    return {r.name, {}, r.open, r.visible, static_cast<uint8_t>(r.members.size()), r.maxPlayers};
}

} // namespace

// The id is drawn anew for each ClusterNode, so a ticket made out to an earlier run of the same
// process no longer matches in Redeem.
ClusterNode::ClusterNode(const ClusterSettings& settings)
    : settings_(settings), id_(TicketSigner::Nonce()), signer_(settings.key) {}

int64_t ClusterNode::WallMs() {
    // Tickets cross processes, and machines: their expiry is wall-clock time.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool ClusterNode::Open(std::string* error) {
    // Without an id, neither the directory entry nor a ticket could name this process.
    if (id_.empty()) {
        if (error) *error = "no random source for the process id";
        return false;
    }
    if (!directory_.SetUrl(settings_.directory, error) || !directory_.Connect(error)) return false;
    // Publishing an entry with no load and no rooms makes a directory that refuses writes fail at
    // start, not at the first beat.
    if (!directory_.Publish({id_, settings_.publicAddress, 0}, {}, settings_.ttlMs)) {
        if (error) *error = "the directory at " + settings_.directory + " refused this process's entry";
        return false;
    }
    return true;
}

// Returns true once for each snapshot taken in, so the caller knows when RemoteRooms has changed.
bool ClusterNode::Beat(double now, const std::vector<Room*>& rooms) {
    worker_.Deliver();
    const int64_t wall = WallMs();
    // One beat at a time: beating_ stays set until the follow-up clears it. If Post refuses the
    // work it becomes false at once, and the next try comes after another beatSeconds.
    if (!beating_ && now - lastBeat_ >= settings_.beatSeconds) {
        lastBeat_ = now;
        std::vector<RedisDirectory::RoomRecord> records;
        records.reserve(rooms.size());
        // Counting afresh replaces the guesses PlaceRoom added since the last beat.
        load_ = 0;
        for (const Room* r : rooms) {
            records.push_back(RecordOf(*r));
            load_ += static_cast<uint32_t>(r->members.size());
        }
        // The surcharge ranks this process behind the others when they compare loads in PlaceRoom.
        if (overloaded_) load_ += kFull;
        // A spent nonce may be forgotten only once its ticket has expired, because Redeem then
        // refuses the ticket by its date. Both places test `< wall`, so there is no millisecond in
        // which neither applies.
        std::erase_if(spent_, [wall](const auto& e) { return e.second < wall; });
        const RedisDirectory::Process self{id_, settings_.publicAddress, load_};
        const uint32_t ttl = settings_.ttlMs;
        beating_ = worker_.Post([this, self, records = std::move(records), ttl](RedisDirectory& d) -> std::function<void()> {
            d.Publish(self, records, ttl);
            std::optional<RedisDirectory::Snapshot> snap = d.Read();
            return [this, snap = std::move(snap)]() mutable {
                beating_ = false;
                if (snap) Took(std::move(*snap));   // the directory is away: keep what we knew until it is back
            };
        });
    }
    return std::exchange(fresh_, false);
}

// Replaces the whole view, including the provisional counts of PlaceRoom and RandomRoom. This
// process is left out, as load_ and its own rooms are known here first hand.
void ClusterNode::Took(RedisDirectory::Snapshot snap) {
    processes_.clear();
    for (RedisDirectory::Process& p : snap.processes)
        if (p.id != id_) processes_[p.id] = std::move(p);
    remote_.clear();
    // A room whose holder is not among the listed processes is skipped: there would be no address
    // to send a client to.
    for (RedisDirectory::RoomRecord& r : snap.rooms)
        if (r.holder != id_ && processes_.contains(r.holder)) remote_.push_back(std::move(r));
    // Sorting by name keeps the order steady from one snapshot to the next, and it is also the
    // order in which RandomRoom fills rooms.
    std::sort(remote_.begin(), remote_.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    fresh_ = true;
}

std::vector<proto::RoomEntry> ClusterNode::RemoteRooms() const {
    std::vector<proto::RoomEntry> entries;
    entries.reserve(remote_.size());
    for (const auto& r : remote_) entries.push_back({r.name, r.open, r.visible, false, r.players, r.maxPlayers});
    return entries;
}

// Calls `reply` either at once, when the request is refused here, or later from the follow-up.
void ClusterNode::PlaceRoom(const std::string& name, uint8_t maxPlayers, bool visible, bool open, Reply reply) {
    // The least loaded process takes it; this one on a tie, which saves the client a move.
    const RedisDirectory::Process* target = nullptr;
    // Only a strictly smaller load wins: with 5 here and 5 and 3 elsewhere, the process with 3
    // takes the room; with 5 and 6 elsewhere, it stays here.
    uint32_t best = load_;
    for (const auto& [id, p] : processes_)
        if (p.load < best) best = p.load, target = &p;
    if (!target && overloaded_) return reply(Fail(proto::Reason::ServerBusy));   // every process is full
    // The id is copied because `target` points into processes_, which a snapshot may rebuild
    // before the follow-up runs.
    const std::string holder = target ? target->id : id_;
    const bool here = !target;
    // Count the creator where it goes until the next beat says otherwise, so a burst of creations
    // between two beats spreads instead of all landing on whichever process looked emptiest.
    if (here) load_ += 1;
    else processes_[holder].load += 1;
    // A name reserved for another process must outlive the client's journey there; that process
    // renews it once the room exists.
    const uint32_t hold = here ? settings_.ttlMs : static_cast<uint32_t>(settings_.ticketSeconds * 1000) + settings_.ttlMs;
    // Everything is captured by value, as both functions outlive this call. With ticketSeconds 10
    // and ttlMs 5000, the name is held for 5000 ms here or 15000 ms for another process.
    const bool queued = worker_.Post([=, this](RedisDirectory& d) -> std::function<void()> {
        bool reachable = false;
        const bool reserved = d.Reserve(name, holder, hold, &reachable);
        return [=, this] {
            // `reachable` tells a name already held from a directory that did not answer.
            if (!reserved) return reply(Fail(reachable ? proto::Reason::NameTaken : proto::Reason::Invalid));
            if (here) return reply({Answer::Kind::Here, {}, {}, {}});
            Ticket t;
            t.kind = Ticket::Kind::Create;
            t.room = name;
            t.maxPlayers = maxPlayers;
            t.visible = visible;
            t.open = open;
            // The chosen process may have dropped out of processes_ meanwhile; MoveTo then answers
            // RoomNotFound.
            reply(MoveTo(holder, std::move(t)));
        };
    });
    // Too many calls wait for the directory already: this process is as good as full.
    if (!queued) reply(Fail(proto::Reason::ServerBusy));
}

// Asks the directory who holds the name instead of relying on remote_, so a room created since the
// last snapshot is found too.
void ClusterNode::FindRoom(const std::string& name, Reply reply) {
    const bool queued = worker_.Post([=, this](RedisDirectory& d) -> std::function<void()> {
        bool reachable = false;
        const std::optional<std::string> holder = d.Holder(name, &reachable);
        return [=, this] {
            if (!reachable) return reply(Fail(proto::Reason::Invalid));
            // This process is never in processes_, so a name it holds itself also ends as
            // RoomNotFound.
            auto p = holder ? processes_.find(*holder) : processes_.end();
            if (p == processes_.end()) return reply(Fail(proto::Reason::RoomNotFound));
            // These checks only spare a useless move. A room not yet in remote_ passes them, and
            // the process holding it decides when the ticket arrives.
            auto r = std::find_if(remote_.begin(), remote_.end(), [&](const auto& e) { return e.name == name; });
            if (r != remote_.end() && !r->open) return reply(Fail(proto::Reason::RoomClosed));
            if (r != remote_.end() && r->players >= r->maxPlayers) return reply(Fail(proto::Reason::RoomFull));
            Ticket t;
            t.kind = Ticket::Kind::Join;
            t.room = name;
            reply(MoveTo(*holder, std::move(t)));
        };
    });
    if (!queued) reply(Fail(proto::Reason::ServerBusy));
}

// Answers at once from the last snapshot, without asking the directory.
ClusterNode::Answer ClusterNode::RandomRoom() {
    for (auto& r : remote_) {
        if (!r.open || !r.visible || r.players >= r.maxPlayers) continue;
        // With rooms at 3 of 4 and 0 of 4 players, the first joiner gets the first room and the
        // second joiner the other. The next snapshot overwrites the count.
        ++r.players;   // the next random joiner here tries the next free place
        Ticket t;
        t.kind = Ticket::Kind::JoinRandom;
        t.room = r.name;
        return MoveTo(r.holder, std::move(t));
    }
    return Fail(proto::Reason::NoMatch);
}

// Completes a ticket whose kind and room the caller has set, adding the target, expiry and nonce
// before signing, since the signature is made over the finished ticket.
ClusterNode::Answer ClusterNode::MoveTo(const std::string& process, Ticket ticket) {
    auto p = processes_.find(process);
    if (p == processes_.end()) return Fail(proto::Reason::RoomNotFound);
    ticket.process = process;
    ticket.expiresMs = WallMs() + static_cast<int64_t>(settings_.ticketSeconds * 1000);
    ticket.nonce = TicketSigner::Nonce();
    return {Answer::Kind::Move, {}, p->second.address, signer_.Sign(ticket)};
}

// `why` must not be null; it is written on every refusal.
std::optional<Ticket> ClusterNode::Redeem(const std::string& text, std::string* why) {
    std::optional<Ticket> t = signer_.Verify(text);
    const int64_t wall = WallMs();
    // The order matters: the nonce is recorded last, so a ticket refused for another reason leaves
    // nothing in spent_. When emplace finds the nonce already there, the ticket has been used.
    if (!t) *why = "not signed by this cluster";
    else if (t->process != id_) *why = "made out to another process";
    else if (t->expiresMs < wall) *why = "expired";
    else if (t->nonce.empty() || !spent_.emplace(t->nonce, t->expiresMs).second) *why = "already used";
    else return t;
    return std::nullopt;
}

void ClusterNode::Released(const std::string& name) {
    // Dropped when the queue is full: the name then lapses at its expiry, as nobody renews it.
    worker_.Post([name, id = id_](RedisDirectory& d) -> std::function<void()> {
        d.Release(name, id);
        return {};
    });
}

// Names are copied out now, so the posted function does not depend on the Room objects still
// existing when it runs.
void ClusterNode::Withdraw(const std::vector<Room*>& rooms) {
    std::vector<std::string> names;
    for (const Room* r : rooms) names.push_back(r->name);
    worker_.RunLast([names = std::move(names), id = id_](RedisDirectory& d) -> std::function<void()> {
        d.Withdraw(id, names);
        return {};
    });
}

} // namespace sk::rooms
