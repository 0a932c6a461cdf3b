#pragma once
// The room logic behind the transport: greeting, lobby, rooms, properties and scene sync, with
// the objects and calls handed to ObjectRelay. Every request is checked against the sender's
// rights here before anything is shared.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/Lobby.h"
#include "server/ObjectRelay.h"
#include "server/Room.h"
#include "server/cluster/ClusterNode.h"
#include "server/RoomContext.h"
#include "server/protocol/ClientMessages.h"

namespace sk::rooms {

class RoomService {
public:
    explicit RoomService(RoomContext& ctx) : ctx_(ctx), lobby_(ctx), objects_(ctx) {}

    // Serves one decoded message from `s`.
    void Dispatch(ClientSession& s, proto::ClientMessage& message);
    // `s` is gone: it leaves its room and the lobby, and the others are told.
    void Disconnected(ClientSession& s);
    // Periodic work: the lobby's batched room list and the rooms' batches of streamed poses.
    void Tick(double now);
    size_t RoomCount() const { return rooms_.size(); }
    const std::vector<Room*>& Rooms() const { return order_; }
    // Serves the lobby for the whole cluster `node` belongs to; null serves this process alone.
    void SetCluster(ClusterNode* node) { cluster_ = node; }
    // Past its knee the server keeps serving its rooms and refuses new ones (a cluster places
    // them on another process while one has room to spare).
    void SetOverloaded(bool overloaded);
    bool Overloaded() const { return overloaded_; }

private:
    void Handle(ClientSession& s, proto::c2s::Hello& m);
    void Handle(ClientSession& s, proto::c2s::SetNickname& m);
    void Handle(ClientSession& s, proto::c2s::JoinLobby& m);
    void Handle(ClientSession& s, proto::c2s::LeaveLobby& m);
    void Handle(ClientSession& s, proto::c2s::CreateRoom& m);
    void Handle(ClientSession& s, proto::c2s::JoinRoom& m);
    void Handle(ClientSession& s, proto::c2s::JoinRandomRoom& m);
    void Handle(ClientSession& s, proto::c2s::LeaveRoom& m);
    void Handle(ClientSession& s, proto::c2s::SetPlayerProps& m);
    void Handle(ClientSession& s, proto::c2s::ClearPlayerProps& m);
    void Handle(ClientSession& s, proto::c2s::SetRoomProps& m);
    void Handle(ClientSession& s, proto::c2s::SetRoomFlags& m);
    void Handle(ClientSession& s, proto::c2s::LoadScene& m);
    void Handle(ClientSession& s, proto::c2s::Ping& m);
    void Handle(ClientSession& s, proto::c2s::EnterWithTicket& m);

    Room& Open(const std::string& name, uint8_t maxPlayers, bool visible, bool open, const ClientSession& by);
    // `actor` is a free number of `room` (Room::TakeActor).
    void Enter(Room& room, ClientSession& s, int32_t actor, bool created);
    // Enters an existing room when it is open and has a place; refuses `request` otherwise.
    void EnterIfRoom(Room& room, ClientSession& s, proto::Request request, proto::Reason full);
    // The cluster's answer to a request this process cannot serve alone.
    void Answer(ClientSession& s, proto::Request request, const ClusterNode::Answer& answer);
    void Leave(ClientSession& s, bool notify);
    void Fail(ClientSession& s, proto::Request request, proto::Reason reason);
    // Merges `changes` into `props` unless that would pass the per-owner bound.
    bool Merge(PropMap& props, const proto::PropList& changes) const;
    // The room of `s` when it is the master client there; refuses `request` otherwise.
    Room* MasterRoom(ClientSession& s, proto::Request request);
    std::string FreshRoomName();
    // A greeted client still connected, by session id (for answers that come at a later turn).
    ClientSession* Session(uint32_t id) const;

    RoomContext& ctx_;
    Lobby lobby_;
    ObjectRelay objects_;
    ClusterNode* cluster_ = nullptr;
    bool overloaded_ = false;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms_;
    std::unordered_map<std::string, ClientSession*> users_;   // connected clients by user id
    std::unordered_map<uint32_t, ClientSession*> greeted_;    // the same by session id
    std::vector<Room*> order_;   // creation order: the random join fills the oldest room first
    uint64_t roomCounter_ = 0;
    double lastStreamFlush_ = 0;
};

} // namespace sk::rooms
