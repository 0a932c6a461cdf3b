#pragma once
// Timed sequences: C++20 coroutines that resume on the frame loop.
//
//   Sequence Blink() { while (true) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartCoroutine(Blink());
//
// A sequence runs at once until its first wait, then resumes in the frame loop's sequence pass.
// A sequence may `co_await` another Sequence: the child runs inside it and the parent goes on
// when the child ends.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace sk {

// Wait this many seconds of scaled time (stops while the time scale is 0). Counting starts at the
// end of the frame that started the wait, and the sequence resumes on the first frame after it.
struct WaitForSeconds {
    float seconds;
};
// Wait this many seconds of unscaled (wall) time.
struct WaitForSecondsRealtime {
    float seconds;
};
// Wait until the next frame's sequence pass.
struct NextFrame {};
// Wait until the condition is true (checked once a frame, from the next frame on).
struct WaitUntil {
    std::function<bool()> condition;
};
// Wait while the condition is true.
struct WaitWhile {
    std::function<bool()> condition;
};

// What the frame loop tells a sequence when it checks its wait.
struct SequenceTick {
    uint64_t frame = 0;
    double deltaTime = 0.0;          // scaled
    double unscaledDeltaTime = 0.0;
};

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frame, Scaled, Unscaled, Until, While, Child };

    struct promise_type {
        WaitKind kind = WaitKind::None;
        double remaining = 0.0;
        uint64_t startFrame = 0;
        std::function<bool()> condition;
        Handle child;                       // owned while awaited

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);

        struct ChildAwaiter {
            bool ready;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Sequence&& child);
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool Valid() const { return static_cast<bool>(h_); }
    bool Done() const { return !h_ || h_.done(); }
    // Runs the body up to its first wait (called once when the sequence is started).
    void Begin(uint64_t frame);
    // Checks the current wait and resumes when it is over; returns true once the sequence ended.
    bool Advance(const SequenceTick& tick);

    // The frame used as "now" by waits started while a sequence runs outside the loop's pass.
    static void SetCurrentFrame(uint64_t frame);

private:
    explicit Sequence(Handle h) : h_(h) {}
    static bool AdvanceHandle(Handle h, const SequenceTick& tick);
    Handle h_;
};

}  // namespace sk
