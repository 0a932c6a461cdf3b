// The server's batched sends, on loopback UDP sockets: what ENet sends in a turn leaves whole, in
// order, to the right address, however many datagrams the turn makes; every other socket and
// thread goes to ENet's own call.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/DatagramBatch.h"
#include "LoopbackUdp.h"

namespace sk::rooms {
namespace {

using Socket = test::LoopbackUdp;

// ENet's way: a header and a body in two buffers.
int SendNumbered(int fd, const ENetAddress& to, int n) {
    const std::string head = "#" + std::to_string(n) + ":", body(static_cast<size_t>(n % 700), 'x');
    ENetBuffer parts[2] = {{const_cast<char*>(head.data()), head.size()}, {const_cast<char*>(body.data()), body.size()}};
    return enet_socket_send(fd, &to, parts, 2);
}

std::string Expected(int n) { return "#" + std::to_string(n) + ":" + std::string(static_cast<size_t>(n % 700), 'x'); }

TEST(DatagramBatch, ATurnOfMoreDatagramsThanOneCallTakesLeavesWholeAndInOrder) {
    Socket server, client;
    constexpr int kCount = static_cast<int>(DatagramBatch::kMost) * 2 + 17;
    size_t calls = 0;
    {
        DatagramBatch batch(server.fd);
        {
            DatagramBatch::Sending turn(batch);
            for (int i = 0; i < kCount; ++i) {
                ASSERT_EQ(SendNumbered(server.fd, client.address, i), static_cast<int>(Expected(i).size()));
                char probe[8];
                if (i == 10) {
                    EXPECT_LT(recv(client.fd, probe, sizeof probe, MSG_DONTWAIT | MSG_PEEK), 0) << "nothing leaves before the turn ends";
                }
            }
        }
        calls = batch.SendCalls();
    }
    EXPECT_EQ(calls, 3u);
    for (int i = 0; i < kCount; ++i) {
        char buf[2048];
        const ssize_t got = recv(client.fd, buf, sizeof buf, 0);
        ASSERT_GT(got, 0) << i;
        ASSERT_EQ(std::string(buf, static_cast<size_t>(got)), Expected(i));
    }
}

TEST(DatagramBatch, OtherSocketsAndThreadsGoStraightOut) {
    Socket server, other, client;
    DatagramBatch batch(server.fd);
    DatagramBatch::Sending turn(batch);
    // Another socket on the serving thread, and the batch's own socket from another thread.
    ASSERT_GT(SendNumbered(other.fd, client.address, 5), 0);
    std::thread([&] { ASSERT_GT(SendNumbered(server.fd, client.address, 6), 0); }).join();
    for (int i : {5, 6}) {
        char buf[2048];
        const ssize_t got = recv(client.fd, buf, sizeof buf, 0);
        ASSERT_GT(got, 0);
        EXPECT_EQ(std::string(buf, static_cast<size_t>(got)), Expected(i));
    }
    EXPECT_EQ(batch.SendCalls(), 0u);
}

} // namespace
} // namespace sk::rooms
