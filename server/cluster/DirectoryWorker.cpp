/*
 * A single thread takes calls from a bounded queue, runs each against the directory with the mutex
 * released, and queues the function it returns for Deliver to run on its caller's thread. One
 * mutex guards both queues and the two flags. RunLast is the exception: it blocks until its call
 * has ended.
 */
#include "server/cluster/DirectoryWorker.h"

namespace sk::rooms {

DirectoryWorker::DirectoryWorker(RedisDirectory& directory, size_t capacity)
    : directory_(directory), capacity_(capacity), thread_([this] { Work(); }) {}

DirectoryWorker::~DirectoryWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        calls_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

bool DirectoryWorker::Post(Call call) {
    {
        std::lock_guard lock(mutex_);
        if (stop_ || calls_.size() >= capacity_) return false;
        calls_.push_back(std::move(call));
    }
    wake_.notify_one();
    return true;
}

void DirectoryWorker::Deliver() {
    std::deque<std::function<void()>> ready;
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return;
        // Swapped out so the functions run without the mutex: one of them may Post again, which
        // takes the same lock.
        ready.swap(done_);
    }
    for (auto& f : ready)
        if (f) f();
}

void DirectoryWorker::RunLast(Call call) {
    std::unique_lock lock(mutex_);
    calls_.clear();
    calls_.push_back(std::move(call));
    wake_.notify_one();
    // An empty queue is not enough, since a call leaves it before it runs; busy_ covers that
    // stretch.
    idle_.wait(lock, [this] { return calls_.empty() && !busy_; });
    done_.clear();   // nobody is left to hear the answers
}

void DirectoryWorker::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !calls_.empty(); });
        if (stop_) return;
        Call call = std::move(calls_.front());
        calls_.pop_front();
        busy_ = true;
        lock.unlock();
        std::function<void()> then = call(directory_);
        lock.lock();
        busy_ = false;
        if (then) done_.push_back(std::move(then));
        if (calls_.empty()) idle_.notify_all();
    }
}

} // namespace sk::rooms
