/*
 * Turns the running totals in ServerStats into one line of rates a second on stderr. A baseline of
 * the counters and CPU time is read first; each round then waits, reads them again, prints the
 * differences over the elapsed time and makes the new values the next baseline. Clients and rooms
 * are printed as they stand, not as rates.
 */
#include "server/StatsLine.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace sk::rooms {

namespace {

// CPU time used by all threads of the process together, so the percentage printed from it can pass
// 100 on several cores.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

void PrintStatsEverySecond(const ServerStats& stats, const std::atomic<bool>& done) {
    using clock = std::chrono::steady_clock;
    // Relaxed loads are enough: each counter is read for itself, and nothing else is inferred from
    // its value.
    auto read = [&stats](const std::atomic<uint64_t>& c) { return c.load(std::memory_order_relaxed); };
    uint64_t in = read(stats.messagesIn), out = read(stats.messagesOut), refused = read(stats.refused);
    uint64_t din = read(stats.datagramsIn), dout = read(stats.datagramsOut);
    double cpu = CpuSeconds();
    auto last = clock::now();
    while (!done.load()) {
        // Twenty naps of 50 ms make up the second, so setting `done` ends the wait within about
        // one nap.
        for (int i = 0; i < 20 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done.load()) break;
        const auto now = clock::now();
        // The naps overrun a little, so rates use the measured time: 1050 messages in 1.05 s print
        // as 1000/s.
        const double dt = std::chrono::duration<double>(now - last).count();
        const uint64_t in2 = read(stats.messagesIn), out2 = read(stats.messagesOut), refused2 = read(stats.refused);
        const uint64_t din2 = read(stats.datagramsIn), dout2 = read(stats.datagramsOut);
        const double cpu2 = CpuSeconds();
        // Datagrams beside messages: what the kernel is asked to carry is what costs.
        std::fprintf(stderr,
                     "skarvel-rooms: stats: clients %u rooms %u in %.0f/s out %.0f/s refused %.0f/s cpu %.0f%% "
                     "datagrams in %.0f/s out %.0f/s\n",
                     stats.clients.load(), stats.rooms.load(), static_cast<double>(in2 - in) / dt,
                     static_cast<double>(out2 - out) / dt, static_cast<double>(refused2 - refused) / dt,
                     100.0 * (cpu2 - cpu) / dt, static_cast<double>(din2 - din) / dt, static_cast<double>(dout2 - dout) / dt);
        in = in2, out = out2, refused = refused2, cpu = cpu2, last = now, din = din2, dout = dout2;
    }
}

} // namespace sk::rooms
