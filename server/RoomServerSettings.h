#pragma once
// What a room server is started with. Every bound here is a server setting so the tests can
// shrink it and the benchmarks can open it up.

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "server/protocol/ClientMessages.h"
#include "server/cluster/ClusterSettings.h"

namespace sk::rooms {

inline constexpr uint16_t kDefaultPort = 27960;

struct RoomServerSettings {
    std::string bindAddress = "127.0.0.1";
    uint16_t port = kDefaultPort;          // 0: let the system pick one (see RoomServer::Port)
    size_t maxClients = 1024;              // at most 4095, the transport's own limit
    uint32_t peerTimeoutMs = 10000;        // a silent peer is dropped after this long
    // A connection whose handshake is not finished within this long is forgotten: forged
    // connects that are never answered must not hold slots for the transport's own 30 s. A real
    // player on a lossy line needs room for a few tries: the transport resends its answer after
    // 0.5, 1.5 and 3.5 s, so four tries fit and a handshake over 250 ms with 10 % loss each way
    // is dropped about once in a thousand (at 1 s, with two tries, once in thirty).
    uint32_t halfOpenTimeoutMs = 4000;
    // Connections from one IP address: being set up at once, and in all. Past either bound a new
    // connect from that address is dropped unanswered (the client's transport tries again).
    size_t maxHalfOpenPerAddress = 8;
    size_t maxPeersPerAddress = 64;
    double greetingTimeout = 5.0;          // seconds a connected client has to say Hello
    uint32_t floodBudget = 200;            // messages per second a client may send
    uint32_t floodDisconnect = 400;        // messages in one second after which it is dropped
    double lobbyInterval = 0.25;
    // Seconds between two batches of streamed poses to a room's members: one datagram to each
    // member carries every pose of the others, instead of one per pose.
    double streamInterval = 1.0 / 30;
    size_t maxStreamedPerBatch = 1024;   // object states in one room's batch; older ones give way
    // What the server's clock reads when it starts (a test stands in for a server that has run
    // for a year with it).
    double clockOrigin = 0;           // seconds between two room-list updates to the lobby
    uint8_t maxPlayersPerRoom = 64;        // also what a room asking for "no limit" gets
    size_t maxPropsPerOwner = 64;          // properties of one player, or of one room
    size_t maxObjectsPerRoom = 4096;
    size_t maxBufferedCalls = 2048;        // per room
    // Bytes of buffered calls kept for late joiners, per room and for the whole server: a race
    // buffers a few small calls, and the rest is refused rather than held in memory.
    size_t maxBufferedBytesPerRoom = 512 * 1024;
    size_t maxBufferedBytes = 64 * 1024 * 1024;
    // The highest actor number a room hands out: its view-id range must fit 32 bits. A room that
    // reaches it takes the lowest number that is free again.
    int32_t maxActor = proto::kMaxActor;
    // Templates whose objects any member may take over (the race's fruit, so that a player can
    // clear the fruit around it); any other ownership request from a non-owner is refused.
    std::set<std::string> takeoverTemplates{"Fruit"};
    // Share of one core the loop may use, over a second, before new rooms are refused: past it
    // the rooms already open would start to lag.
    double overloadCpu = 0.9;
    // Seconds a busy loop gathers traffic before it serves and flushes it (0: every turn). Longer
    // packs more messages into each datagram and costs that much latency.
    double sendTick = 0;
    // The cluster this server is part of, if any.
    ClusterSettings cluster;
    // One line per connect, disconnect and room change; empty keeps the server quiet.
    std::function<void(const std::string&)> log;
};

} // namespace sk::rooms
