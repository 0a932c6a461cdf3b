// The requests of a room service that is one process of a cluster: clients sent elsewhere, and
// the tickets of the clients sent here.
#include "server/RoomService.h"

namespace sk::rooms {

using proto::Reason;
using proto::Request;

void RoomService::Answer(ClientSession& s, Request request, const ClusterNode::Answer& answer) {
    if (answer.kind == ClusterNode::Answer::Kind::Fail) return Fail(s, request, answer.reason);
    ctx_.Log("#" + std::to_string(s.id) + " sent to " + answer.address);
    ctx_.out.Send(s, proto::s2c::MoveTo{answer.address, answer.ticket});
}

void RoomService::SetOverloaded(bool overloaded) {
    if (overloaded == overloaded_) return;
    overloaded_ = overloaded;
    if (cluster_) cluster_->SetOverloaded(overloaded);
    ctx_.Log(overloaded ? "overloaded: serving " + std::to_string(rooms_.size()) + " rooms, refusing new ones"
                        : "load back to normal: new rooms welcome");
}

void RoomService::Handle(ClientSession& s, proto::c2s::EnterWithTicket& m) {
    std::string why = "no cluster here";
    std::optional<Ticket> t;
    if (cluster_ && !s.room) t = cluster_->Redeem(m.ticket, &why);
    if (!t) {
        // Whatever the client sent is as good as refused: answered as a failed join, so the
        // game goes back to its selection panel.
        ServerStats::Add(ctx_.stats.refused);
        ctx_.Log("#" + std::to_string(s.id) + " ticket refused (" + why + ")");
        return Fail(s, Request::JoinRoom, s.room ? Reason::AlreadyInRoom : Reason::NotAllowed);
    }
    auto it = rooms_.find(t->room);
    switch (t->kind) {
    case Ticket::Kind::Create: {
        if (it != rooms_.end()) return Fail(s, Request::CreateRoom, Reason::NameTaken);
        if (overloaded_) return Fail(s, Request::CreateRoom, Reason::ServerBusy);
        Room& r = Open(t->room, t->maxPlayers, t->visible, t->open, s);
        return Enter(r, s, r.TakeActor(ctx_.settings.maxActor), true);
    }
    case Ticket::Kind::Join:
        if (it == rooms_.end()) return Fail(s, Request::JoinRoom, Reason::RoomNotFound);
        return EnterIfRoom(*it->second, s, Request::JoinRoom, Reason::RoomFull);
    case Ticket::Kind::JoinRandom:
        if (it == rooms_.end()) return Fail(s, Request::JoinRandomRoom, Reason::NoMatch);
        return EnterIfRoom(*it->second, s, Request::JoinRandomRoom, Reason::NoMatch);
    }
}

} // namespace sk::rooms
