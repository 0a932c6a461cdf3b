#pragma once
// How the room logic reaches clients, kept apart from the transport: the logic encodes a message
// once and the outbox hands the same bytes to every recipient.

#include <cstdint>
#include <string>
#include <vector>

#include "server/ClientSession.h"
#include "server/protocol/ProtocolCodec.h"

namespace sk::rooms {

class Room;

class Outbox {
public:
    virtual ~Outbox() = default;

    // Queues encoded bytes for one client.
    virtual void SendBytes(ClientSession& to, const std::vector<uint8_t>& bytes, uint8_t channel) = 0;
    // Queues encoded bytes for every member of `room` except `except`.
    virtual void RoomBytes(const Room& room, const std::vector<uint8_t>& bytes, uint8_t channel,
                           const ClientSession* except) = 0;
    // Writes one line to the server log.
    virtual void Log(const std::string& line) = 0;
    // The shared clock: seconds since the server started.
    virtual double Now() const = 0;
    // Drops a client at once (flooding, wrong protocol version).
    virtual void Kick(ClientSession& s) = 0;

    template <class T>
    void Send(ClientSession& to, const T& m, uint8_t channel = proto::kReliableChannel) {
        proto::Encode(m, scratch_);
        SendBytes(to, scratch_, channel);
    }
    template <class T>
    void ToRoom(const Room& room, const T& m, const ClientSession* except = nullptr,
                uint8_t channel = proto::kReliableChannel) {
        proto::Encode(m, scratch_);
        RoomBytes(room, scratch_, channel, except);
    }

    template <class T>
    void SendToAll(const std::vector<ClientSession*>& to, const T& m) {
        proto::Encode(m, scratch_);
        for (ClientSession* s : to) SendBytes(*s, scratch_, proto::kReliableChannel);
    }

private:
    std::vector<uint8_t> scratch_;
};

} // namespace sk::rooms
