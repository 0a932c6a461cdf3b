// The directory's worker thread, with calls that stand in for a Redis that does not answer: the
// loop's side never waits, a full queue refuses at once, and what the calls leave to do runs on
// the loop's thread, in order.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "server/cluster/DirectoryWorker.h"

namespace sk::rooms {
namespace {

// A gate the worker's calls wait at, as at a stopped Redis.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void Wait() {
        std::unique_lock lock(m);
        cv.wait(lock, [this] { return open; });
    }
    void Open() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};

TEST(DirectoryWorker, AStuckCallHoldsNoPostAndAFullQueueRefusesAtOnce) {
    RedisDirectory directory;
    Gate gate;
    std::atomic<int> started{0};
    std::vector<int> order;
    const std::thread::id loop = std::this_thread::get_id();
    bool onLoop = true;
    {
        DirectoryWorker worker(directory, 4);
        auto call = [&](int n) {
            return [&, n](RedisDirectory&) -> std::function<void()> {
                ++started;
                gate.Wait();
                return [&, n] {
                    onLoop = onLoop && std::this_thread::get_id() == loop;
                    order.push_back(n);
                };
            };
        };
        ASSERT_TRUE(worker.Post(call(0)));
        while (started == 0) std::this_thread::yield();   // the first is under way, stuck
        for (int n = 1; n <= 4; ++n) EXPECT_TRUE(worker.Post(call(n))) << n;
        EXPECT_FALSE(worker.Post(call(5))) << "a fifth waiting call is refused, not queued";
        worker.Deliver();
        EXPECT_TRUE(order.empty()) << "nothing is done while the call is stuck";
        gate.Open();
        while (order.size() < 5) worker.Deliver();
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_TRUE(onLoop) << "the replies run on the thread that delivers them";
    }
}

TEST(DirectoryWorker, TheLastCallOfAStopDropsTheWaitingOnesAndIsMadeBeforeItReturns) {
    RedisDirectory directory;
    Gate gate;
    std::atomic<int> started{0}, made{0};
    bool last = false;
    DirectoryWorker worker(directory);
    worker.Post([&](RedisDirectory&) -> std::function<void()> {
        ++started;
        gate.Wait();
        return {};
    });
    while (started == 0) std::this_thread::yield();
    for (int n = 0; n < 10; ++n)
        worker.Post([&](RedisDirectory&) -> std::function<void()> {
            ++made;
            return {};
        });
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    worker.RunLast([&](RedisDirectory&) -> std::function<void()> {
        last = true;
        return {};
    });
    opener.join();
    EXPECT_TRUE(last);
    EXPECT_EQ(made.load(), 0) << "the calls still waiting at the stop were dropped";
}

} // namespace
} // namespace sk::rooms
