#pragma once
// This process as a member of the cluster: it keeps its entries in the directory alive, knows the
// rooms the other processes hold, places new rooms on the least loaded process, and hands out
// (and takes back) the tickets that move a client to the process holding its room. Every call to
// the directory runs on a worker thread (DirectoryWorker): what needs Redis to be answered is
// answered at a later turn of the loop, through a reply.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/cluster/ClusterSettings.h"
#include "server/cluster/DirectoryWorker.h"
#include "server/cluster/RedisDirectory.h"
#include "server/cluster/TicketSigner.h"
#include "server/protocol/ServerMessages.h"

namespace sk::rooms {

class Room;

class ClusterNode {
public:
    explicit ClusterNode(const ClusterSettings& settings);

    // Connects to the directory and publishes this process; false, with the reason, when it cannot.
    bool Open(std::string* error);
    const std::string& Id() const { return id_; }

    struct Answer {
        enum class Kind { Here, Move, Fail };
        Kind kind = Kind::Fail;
        proto::Reason reason = proto::Reason::Invalid;
        std::string address, ticket;   // Move: where the client goes, and what it shows there
    };
    using Reply = std::function<void(const Answer&)>;
    // A new room: here, or on a less loaded process; its name is reserved either way.
    void PlaceRoom(const std::string& name, uint8_t maxPlayers, bool visible, bool open, Reply reply);
    // A room this process does not hold, by name.
    void FindRoom(const std::string& name, Reply reply);
    // Any open room of another process with a free place, as the last beat read them.
    Answer RandomRoom();
    // The ticket a client presents here, when it is ours, signed, fresh and not used before;
    // otherwise the reason it is refused (never the ticket itself, which is as good as a key).
    std::optional<Ticket> Redeem(const std::string& text, std::string* why);

    // Runs the replies whose directory calls are done, then renews this process and `rooms` in
    // the directory and reads the others' when a beat is due (and the last one has come back);
    // true when the rooms held elsewhere were read again since the last call.
    bool Beat(double now, const std::vector<Room*>& rooms);
    // The rooms the other live processes hold, as the lobby shows them.
    std::vector<proto::RoomEntry> RemoteRooms() const;
    // A room of ours closed: its name is free again.
    void Released(const std::string& name);
    // A clean stop: this process and its rooms leave the directory at once.
    void Withdraw(const std::vector<Room*>& rooms);
    // An overloaded process tells the others it is full, so they place no new room on it.
    void SetOverloaded(bool overloaded) { overloaded_ = overloaded; }
    // Clients in this process's rooms, as published.
    uint32_t Load() const { return load_; }

private:
    Answer MoveTo(const std::string& process, Ticket ticket);
    static Answer Fail(proto::Reason reason) { return {Answer::Kind::Fail, reason, {}, {}}; }
    void Took(RedisDirectory::Snapshot snap);
    static int64_t WallMs();

    ClusterSettings settings_;
    std::string id_;
    RedisDirectory directory_;
    TicketSigner signer_;
    double lastBeat_ = -1e9;
    uint32_t load_ = 0;
    bool overloaded_ = false;
    static constexpr uint32_t kFull = 1u << 30;   // the load an overloaded process publishes
    std::map<std::string, RedisDirectory::Process> processes_;   // the others, by id
    std::vector<RedisDirectory::RoomRecord> remote_;
    std::map<std::string, int64_t> spent_;   // nonce -> expiry of the tickets used here
    bool beating_ = false;   // a beat is with the worker
    bool fresh_ = false;     // the others' rooms were read since Beat last said so
    DirectoryWorker worker_{directory_};   // last: its thread stops before the rest goes
};

} // namespace sk::rooms
