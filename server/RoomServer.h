#pragma once
// The room server: one ENet host served by a single-threaded loop. `Run` serves on the calling
// thread until `Stop`; RoomServerThread runs it in the background for tests and for the game's
// embedded server.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/ConnectGuard.h"
#include "server/Outbox.h"
#include "server/RoomContext.h"
#include "server/RoomServerSettings.h"
#include "server/RoomService.h"
#include "server/ServerStats.h"
#include "server/cluster/ClusterNode.h"

typedef struct _ENetHost ENetHost;

namespace sk::rooms {
class DatagramBatch;
}
typedef struct _ENetEvent ENetEvent;

namespace sk::rooms {

class RoomServer : private Outbox {
public:
    explicit RoomServer(RoomServerSettings settings);
    ~RoomServer() override;
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds the address and port; false, with the reason in `error`, when that fails.
    bool Open(std::string* error = nullptr);
    // Serves clients until Stop() is called; opens first when needed. Returns false when it
    // could not open.
    bool Run();
    // Asks Run() to return soon; safe from any thread and from a signal handler.
    void Stop() { stop_.store(true, std::memory_order_relaxed); }
    // The port actually bound (useful when the settings asked for 0); 0 before Open().
    uint16_t Port() const { return port_; }
    const ServerStats& Stats() const { return stats_; }
    const RoomServerSettings& Settings() const { return settings_; }

private:
    void HandleEvent(ENetEvent& ev);
    void Receive(ClientSession& s, const uint8_t* data, size_t size);
    // On the way out: tells every client goodbye and closes their rooms, waiting at most kDrainTime.
    void Drain();
    void Close();
    // What ENet read, and what the batch handed the kernel (acknowledgements that rode along
    // with other datagrams are not counted apart).
    void CountDatagrams(const DatagramBatch& batch);
    // Drops the clients that have been connected for longer than the greeting allows without
    // saying Hello: an idle link must not hold its slot for ever.
    void DropSilentGreeters(double now);
    // `s` is gone: it leaves the room logic and its session ends.
    void Forget(ClientSession& s, const char* why);
    // Once a second: is the loop past what it can serve well?
    void WatchLoad();

    void SendBytes(ClientSession& to, const std::vector<uint8_t>& bytes, uint8_t channel) override;
    void RoomBytes(const Room& room, const std::vector<uint8_t>& bytes, uint8_t channel,
                   const ClientSession* except) override;
    void Log(const std::string& line) override;
    double Now() const override;
    void Kick(ClientSession& s) override;

    RoomServerSettings settings_;
    ServerStats stats_;
    RoomContext ctx_;
    RoomService service_;
    ConnectGuard guard_;
    std::unique_ptr<ClusterNode> cluster_;   // when the settings name a directory
    ENetHost* host_ = nullptr;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<std::unique_ptr<ClientSession>> sessions_;
    uint32_t nextSessionId_ = 1;
    double lastGreetingSweep_ = 0;
    std::chrono::steady_clock::time_point start_;
    double loadSince_ = -1, loadCpu_ = 0;
    uint64_t batchSent_ = 0;
    static constexpr std::chrono::milliseconds kDrainTime{2000};
};

} // namespace sk::rooms
