/*
 * Runs coroutines on the frame loop's clock. A timed co_await stores a wait kind and its starting
 * frame in the promise and suspends; Advance later checks that record against the tick and resumes
 * the body once the wait is over. An unfinished child hangs off its parent's promise, so a tick
 * travels down the chain to the innermost wait first. Begin runs the body to its first wait, and
 * Advance takes over from there.
 */
#include "engine/core/Sequence.h"

#include <cstdio>
#include <exception>

namespace sk {

namespace {
// Waits record the frame that started them; counting starts at the end of that frame.
thread_local uint64_t g_currentFrame = 0;
// Absorbs float rounding: 0.5 s less 25 ticks of 0.02f leaves about 1.1e-8, which would otherwise
// cost a 26th frame.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

void Sequence::SetCurrentFrame(uint64_t frame) { g_currentFrame = frame; }

void Sequence::promise_type::unhandled_exception() {
    std::fputs("skarvel: an exception escaped a timed sequence\n", stderr);
    std::terminate();
}

std::suspend_always Sequence::promise_type::await_transform(WaitForSeconds w) {
    kind = WaitKind::Scaled;
    remaining = w.seconds;
    startFrame = g_currentFrame;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitForSecondsRealtime w) {
    kind = WaitKind::Unscaled;
    remaining = w.seconds;
    startFrame = g_currentFrame;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(NextFrame) {
    kind = WaitKind::Frame;
    startFrame = g_currentFrame;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitUntil w) {
    kind = WaitKind::Until;
    condition = std::move(w.condition);
    startFrame = g_currentFrame;
    return {};
}

std::suspend_always Sequence::promise_type::await_transform(WaitWhile w) {
    kind = WaitKind::While;
    condition = std::move(w.condition);
    startFrame = g_currentFrame;
    return {};
}

Sequence::promise_type::ChildAwaiter Sequence::promise_type::await_transform(Sequence&& childSeq) {
    Handle h = std::exchange(childSeq.h_, {});
    if (!h) return {true};
    // The child was created suspended, so it is started here. If it ends without waiting, its
    // frame is freed and the parent goes on without suspending.
    h.resume();
    if (h.done()) {
        h.destroy();
        return {true};
    }
    kind = WaitKind::Child;
    child = h;
    return {false};
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (!h_) return;
    // A child being awaited belongs to its parent's frame.
    for (Handle h = h_; h;) {
        // The link lives in the promise, which destroy() frees, so it is read first.
        Handle next = h.promise().child;
        h.destroy();
        h = next;
    }
}

void Sequence::Begin(uint64_t frame) {
    if (!h_) return;
    g_currentFrame = frame;
    h_.resume();
}

bool Sequence::Advance(const SequenceTick& tick) {
    if (!h_ || h_.done()) return true;
    g_currentFrame = tick.frame;
    return AdvanceHandle(h_, tick);
}

bool Sequence::AdvanceHandle(Handle h, const SequenceTick& tick) {
    auto& p = h.promise();
    bool ready = false;
    switch (p.kind) {
        case WaitKind::None:
            ready = true;
            break;
        case WaitKind::Frame:
            ready = tick.frame > p.startFrame;
            break;
        case WaitKind::Scaled:
            // With ticks of 0.1, a 0.5 s wait begun in frame 10 is reduced in frames 11 to 15 and
            // ends in 15.
            if (tick.frame > p.startFrame) p.remaining -= tick.deltaTime;
            ready = tick.frame > p.startFrame && p.remaining <= kWaitEpsilon;
            break;
        case WaitKind::Unscaled:
            if (tick.frame > p.startFrame) p.remaining -= tick.unscaledDeltaTime;
            ready = tick.frame > p.startFrame && p.remaining <= kWaitEpsilon;
            break;
        case WaitKind::Until:
            ready = tick.frame > p.startFrame && p.condition();
            break;
        case WaitKind::While:
            ready = tick.frame > p.startFrame && !p.condition();
            break;
        case WaitKind::Child: {
            // The parent resumes in the same tick in which its child ends.
            if (!AdvanceHandle(p.child, tick)) return false;
            p.child.destroy();
            p.child = {};
            ready = true;
            break;
        }
    }
    if (!ready) return false;
    // Cleared before resuming, because the body may record its next wait during resume() and a
    // later reset would wipe it.
    p.kind = WaitKind::None;
    p.condition = nullptr;
    h.resume();
    // final_suspend keeps a finished frame alive, so done() can still be asked here.
    return h.done();
}

}  // namespace sk
