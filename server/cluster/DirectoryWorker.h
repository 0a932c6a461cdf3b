#pragma once
// The directory's calls on a thread of their own. A Redis that is slow, or stopped, holds up this
// thread and never the server's loop: the loop queues a call, goes on serving its rooms, and runs
// what the call left to do at its next turn (Deliver). When the queue is full the call is refused
// at once, so a Redis that does not answer cannot make the queue grow without end.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "server/cluster/RedisDirectory.h"

namespace sk::rooms {

class DirectoryWorker {
public:
    // Runs on the worker with the directory; what it returns (may be empty) runs on the loop.
    using Call = std::function<std::function<void()>(RedisDirectory&)>;

    explicit DirectoryWorker(RedisDirectory& directory, size_t capacity = 256);
    ~DirectoryWorker();   // what is still queued is dropped; the call under way ends first
    DirectoryWorker(const DirectoryWorker&) = delete;
    DirectoryWorker& operator=(const DirectoryWorker&) = delete;

    // False, and nothing queued, when `capacity` calls are waiting already.
    bool Post(Call call);
    // On the loop: runs what the finished calls left to do, in their order.
    void Deliver();
    // Drops the calls not started, runs `call` and waits for it (a clean stop).
    void RunLast(Call call);

private:
    void Work();

    RedisDirectory& directory_;
    const size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Call> calls_;
    std::deque<std::function<void()>> done_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;   // last: it starts once the rest is ready
};

} // namespace sk::rooms
