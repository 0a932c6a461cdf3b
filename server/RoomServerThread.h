#pragma once
// A room server running on its own thread: for tests, benchmarks and the game's embedded server.
// Stops and joins when destroyed.

#include <pthread.h>

#include <memory>
#include <string>
#include <thread>

#include "server/RoomServer.h"

namespace sk::rooms {

class RoomServerThread {
public:
    explicit RoomServerThread(RoomServerSettings settings) : server_(std::make_unique<RoomServer>(std::move(settings))) {}
    ~RoomServerThread() { Stop(); }
    RoomServerThread(const RoomServerThread&) = delete;
    RoomServerThread& operator=(const RoomServerThread&) = delete;

    // Binds (on the calling thread, so the port is known on return) and starts serving.
    bool Start(std::string* error = nullptr) {
        if (thread_.joinable()) return true;
        if (!server_->Open(error)) return false;
        thread_ = std::thread([this] {
            pthread_setname_np(pthread_self(), "skarvel-rooms");   // for top and perf
            server_->Run();
        });
        return true;
    }
    // Stops serving and waits for the thread.
    void Stop() {
        server_->Stop();
        if (thread_.joinable()) thread_.join();
    }
    uint16_t Port() const { return server_->Port(); }
    RoomServer& Server() { return *server_; }
    std::thread& Thread() { return thread_; }

private:
    std::unique_ptr<RoomServer> server_;
    std::thread thread_;
};

} // namespace sk::rooms
