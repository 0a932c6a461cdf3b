// Acknowledgements held and sent together: on raw loopback sockets, what leaves and when; then
// between two real ENet hosts, that ENet takes them as they arrive.

#include <arpa/inet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/AckHold.h"
#include "server/DatagramBatch.h"
#include "LoopbackUdp.h"

namespace sk::rooms {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

using Socket = test::LoopbackUdp;

// The peer number fills the low bits of a big-endian 16-bit field and the flags its top bits. With
// sentTime, two fixed time bytes follow: Header(3, true) is 80 03 12 34 in hex, Header(3) just 00
// 03.
Bytes Header(uint16_t peer, bool sentTime = false, bool compressed = false) {
    const uint16_t field = static_cast<uint16_t>(peer | (sentTime ? ENET_PROTOCOL_HEADER_FLAG_SENT_TIME : 0) |
                                                 (compressed ? ENET_PROTOCOL_HEADER_FLAG_COMPRESSED : 0));
    const auto high = static_cast<uint8_t>(field >> 8), low = static_cast<uint8_t>(field & 0xFF);
    return sentTime ? Bytes{high, low, 0x12, 0x34} : Bytes{high, low};
}

// One 8-byte command: type, channel, its own sequence number (0), then the acknowledged sequence
// number high byte first and a sent time of 9. Ack(300) carries 1, 44 in bytes 4 and 5.
Bytes Ack(uint16_t sequence) {
    return {ENET_PROTOCOL_COMMAND_ACKNOWLEDGE, 0, 0, 0, static_cast<uint8_t>(sequence >> 8), static_cast<uint8_t>(sequence), 0, 9};
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// As ENet sends: the header in one buffer, each command in its own.
void Send(const Socket& from, const Socket& to, const std::vector<Bytes>& parts) {
    std::vector<ENetBuffer> buffers;
    for (const Bytes& p : parts) buffers.push_back({const_cast<uint8_t*>(p.data()), p.size()});
    size_t total = 0;
    for (const Bytes& p : parts) total += p.size();
    // ENet gathers the buffers into one datagram. The full byte count is expected back even when a
    // hold keeps the acknowledgements, so the sender can't tell the difference.
    ASSERT_EQ(enet_socket_send(from.fd, &to.address, buffers.data(), buffers.size()), static_cast<int>(total));
}

// Channel 0, sequence number 7, data length 1, then the one byte of data: 7 bytes in all.
const Bytes kReliable{static_cast<uint8_t>(ENET_PROTOCOL_COMMAND_SEND_RELIABLE) | static_cast<uint8_t>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE),
                      0, 0, 7, 0, 1, 'x'};

TEST(AckHold, HeldAcknowledgementsRideAtTheEndOfTheNextDatagramToThatPeer) {
    Socket client, server;
    // An hour never runs out during the test, so only the next datagram to the peer can release
    // what is held.
    AckHold hold(1h);
    Send(client, server, {Header(3), Ack(1)});
    Send(client, server, {Header(3), Ack(2), Ack(3)});
    EXPECT_TRUE(server.Next(50).empty()) << "acknowledgements alone wait";
    Send(client, server, {Header(3, true), kReliable});
    // The carrying datagram keeps its own header and the held ones lose theirs: 4 + 7 + 3 * 8 = 35
    // bytes, acknowledgements in the order they were sent.
    EXPECT_EQ(server.Next(), Join(Join(Join(Header(3, true), kReliable), Ack(1)), Join(Ack(2), Ack(3))));
    EXPECT_EQ(hold.Held(), 0u);
}

TEST(AckHold, EachPeerKeepsItsOwnAndTheyLeaveAloneOnceTheHoldIsUp) {
    Socket client, server;
    AckHold hold(30ms);
    Send(client, server, {Header(1), Ack(1)});
    Send(client, server, {Header(2), Ack(5)});
    Send(client, server, {Header(1), Ack(2)});
    hold.SendDue();
    EXPECT_TRUE(server.Next(10).empty()) << "not due yet";
    std::this_thread::sleep_for(40ms);
    hold.SendDue();
    std::vector<Bytes> got{server.Next(), server.Next()};
    // Sorted because the order between peers is not part of what is checked, only that each peer
    // gets one datagram with its own acknowledgements.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<Bytes>{Join(Header(1), Join(Ack(1), Ack(2))), Join(Header(2), Ack(5))}));
    EXPECT_EQ(hold.Held(), 0u);
}

TEST(AckHold, CompressedOrFullDatagramsLeaveAsTheyAreAfterTheHeldOnes) {
    struct Case {
        const char* what;
        Bytes datagram;
    };
    // The 4-byte header brings this to kMaxDatagram - 4, which leaves no room for even one 8-byte
    // acknowledgement.
    const Bytes big = Join(Header(4, true), Bytes(AckHold::kMaxDatagram - 8, 0x55));
    // Plain commands can't be added behind a compressed body, since the receiver would take them
    // as part of the compressed data.
    for (const Case& c : {Case{"compressed", Join(Header(4, true, true), Bytes{1, 2, 3})}, Case{"full", big}}) {
        SCOPED_TRACE(c.what);
        Socket client, server;
        AckHold hold(1h);
        Send(client, server, {Header(4), Ack(8), Ack(9)});
        Send(client, server, {c.datagram});
        EXPECT_EQ(server.Next(), Join(Header(4), Join(Ack(8), Ack(9))));
        EXPECT_EQ(server.Next(), c.datagram);
    }
}

TEST(AckHold, AcknowledgementsBeyondOneDatagramLeaveInSeveral) {
    Socket client, server;
    constexpr int kAcks = 400;   // 3.2 KB of commands
    {
        AckHold hold(1h);
        for (int i = 0; i < kAcks; ++i) Send(client, server, {Header(6), Ack(static_cast<uint16_t>(i))});
    }   // the rest leaves as the hold ends
    // Runs on across datagrams, so each acknowledgement must carry the next number from 0 to 399:
    // a lost, repeated or reordered one fails.
    int acks = 0;
    for (Bytes d = server.Next(); !d.empty(); d = server.Next(50)) {
        ASSERT_LE(d.size(), AckHold::kMaxDatagram);
        ASSERT_EQ(Bytes(d.begin(), d.begin() + 2), Header(6));
        for (size_t at = 2; at < d.size(); at += 8, ++acks)
            ASSERT_EQ(Bytes(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at) + 8), Ack(static_cast<uint16_t>(acks)));
    }
    EXPECT_EQ(acks, kAcks);
}

TEST(AckHold, OnTheServersTurnTheyLeaveInItsBatch) {
    Socket server, client;
    DatagramBatch batch(server.fd);
    {
        DatagramBatch::Sending turn(batch);
        // Declared after the turn and so destroyed before it: anything the hold sends as it ends
        // still falls inside the batch.
        AckHold hold(0s);
        Send(server, client, {Header(2), Ack(1)});
        Send(server, client, {Header(2, true), kReliable});
        // Nothing else goes to peer 5, so this one has no datagram to ride on and needs SendAll.
        Send(server, client, {Header(5), Ack(4)});
        hold.SendAll();
        EXPECT_TRUE(client.Next(10).empty()) << "nothing leaves before the turn ends";
    }
    EXPECT_EQ(client.Next(), Join(Join(Header(2, true), kReliable), Ack(1)));
    EXPECT_EQ(client.Next(), Join(Header(5), Ack(4)));
    // Two datagrams, one for each peer, handed over in a single call.
    EXPECT_EQ(batch.SendCalls(), 1u);
    EXPECT_EQ(batch.Sent(), 2u);
}

// Two real hosts: the client holds its acknowledgements, the server sends a stream of reliable
// packets. Every packet arrives, the server hears every acknowledgement (nothing stays in flight),
// and it read far fewer datagrams than it sent packets.
TEST(AckHold, EnetTakesHeldAcknowledgements) {
    ASSERT_EQ(enet_initialize(), 0);
    // Port 0 lets the system choose a free one, which is read back below for the client to connect
    // to.
    ENetAddress any{};
    any.host = htonl(INADDR_LOOPBACK);
    ENetHost* server = enet_host_create(&any, 4, 2, 0, 0);
    ASSERT_NE(server, nullptr);
    ENetAddress at{};
    enet_socket_get_address(server->socket, &at);
    at.host = htonl(INADDR_LOOPBACK);

    constexpr int kPackets = 300;
    std::atomic<bool> connected{false}, stop{false};
    std::atomic<int> received{0};
    std::thread client([&] {
        ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetPeer* peer = enet_host_connect(host, &at, 2, 0);
        {
            // The inner block ends the hold before the disconnect, so the last acknowledgements
            // leave while the host's socket is still open.
            AckHold hold(15ms);
            while (!stop) {
                ENetEvent ev;
                while (enet_host_service(host, &ev, 1) > 0) {
                    if (ev.type == ENET_EVENT_TYPE_CONNECT) connected = true;
                    if (ev.type == ENET_EVENT_TYPE_RECEIVE) ++received, enet_packet_destroy(ev.packet);
                }
                // Called on every pass, with or without events, because this client sends no
                // packets of its own that would carry the acknowledgements.
                hold.SendDue();
            }
        }
        enet_peer_disconnect_now(peer, 0);
        enet_host_destroy(host);
    });
    ENetPeer* remote = nullptr;
    auto serve = [&](int ms) {
        ENetEvent ev;
        // Only the first call waits and touches the socket; enet_host_check_events then drains the
        // events already queued.
        for (int got = enet_host_service(server, &ev, static_cast<enet_uint32>(ms)); got > 0; got = enet_host_check_events(server, &ev))
            if (ev.type == ENET_EVENT_TYPE_CONNECT) remote = ev.peer;
    };
    // One deadline covers both the connection and the final wait for acknowledgements.
    const auto until = std::chrono::steady_clock::now() + 10s;
    while ((!remote || !connected) && std::chrono::steady_clock::now() < until) serve(5);
    ASSERT_NE(remote, nullptr);
    // Leaves the handshake's datagrams out of the count checked at the end.
    server->totalReceivedPackets = 0;
    for (int i = 0; i < kPackets; ++i) {
        const uint8_t payload[16] = {static_cast<uint8_t>(i)};
        enet_peer_send(remote, 0, enet_packet_create(payload, sizeof payload, ENET_PACKET_FLAG_RELIABLE));
        // Servicing after each send puts the packets on the wire one by one instead of letting
        // ENet bundle them.
        serve(1);
    }
    // Arrival alone is not enough: the last acknowledgements may still be held, and a command
    // stays in this list until its own is heard.
    while ((received < kPackets || !enet_list_empty(&remote->sentReliableCommands)) && std::chrono::steady_clock::now() < until)
        serve(5);
    EXPECT_EQ(received.load(), kPackets);
    EXPECT_TRUE(enet_list_empty(&remote->sentReliableCommands)) << "every packet acknowledged";
    // The bound is 100 datagrams for 300 packets.
    EXPECT_LT(server->totalReceivedPackets, static_cast<enet_uint32>(kPackets / 3));
    stop = true;
    client.join();
    enet_host_destroy(server);
}

} // namespace
} // namespace sk::rooms
