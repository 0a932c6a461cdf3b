// skarvel-race-bench: one 4-player race on loopback, measured from outside the game.
// The real skarvel-rooms and four headless skarvel racers (one races for the flag, three run into
// the lake until out, so the race ends by itself). Between each racer and the server sits a
// counting UDP relay. Reported over the race (from the moment every racer runs until the first
// result):
//   - the server's CPU time per wall second (from /proc);
//   - each client's bandwidth up and down;
//   - the delay between a character's move on its owner and its display on the other racers:
//     every racer traces each frame's character positions on the machine's monotonic clock; a
//     shown position is matched to the moment its owner had the character there.
//
//   skarvel-race-bench [--level E4] [--all-race SECONDS] [--keep DIR]
// --all-race: all four race for the flag (a race of four that arrivals alone never end), measured
// over that many seconds, then stopped. --keep: where the traces and logs are copied.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UdpMeter.h"
#include "race/RaceBench.h"

namespace {

using skarvel::bench::UdpMeter;
using skarvel::test::RaceBench;

constexpr int kPlayers = 4;

double Monotonic() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// User + system CPU seconds of a process.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Sample {
    double t;
    float x, y, z;
};

struct Trace {
    std::map<int, std::vector<Sample>> own;     // view → this racer's own character
    std::map<int, std::vector<Sample>> shown;   // view → another racer's character as shown here
};

Trace ReadTrace(const std::string& path) {
    Trace tr;
    std::ifstream in(path);
    double t;
    int view, mine;
    float x, y, z;
    while (in >> t >> view >> mine >> x >> y >> z) (mine ? tr.own : tr.shown)[view].push_back({t, x, y, z});
    return tr;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// The delays of every shown frame of a moving character: the time since its owner last had it
// at the shown place (the latest point of the owner's path over the last second that lies within
// 5 cm of it).
void Delays(const std::vector<Sample>& owner, const std::vector<Sample>& shown, double from, double to,
            std::vector<double>& out) {
    size_t first = 0, last = 0;
    for (size_t n = 1; n < shown.size(); ++n) {
        const Sample& s = shown[n];
        if (s.t < from || s.t > to) continue;
        // A character standing still on screen shows no move (and would match the moment its
        // owner came to a stop there, later and later).
        const Sample& before = shown[n - 1];
        if (std::abs(s.x - before.x) + std::abs(s.y - before.y) + std::abs(s.z - before.z) < 1e-3f) continue;
        while (first < owner.size() && owner[first].t < s.t - 1.0) ++first;
        while (last < owner.size() && owner[last].t <= s.t) ++last;
        for (size_t k = last; k-- > first + 1;) {
            const Sample& a = owner[k - 1];
            const Sample& b = owner[k];
            const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
            const float len2 = dx * dx + dy * dy + dz * dz;
            const double dt = b.t - a.t;
            // Only a running character says when it was where: standing still or a respawn's jump
            // say nothing.
            if (dt <= 0.0 || len2 > 4.0f || std::sqrt(len2) / dt < 1.0) continue;
            const float u = std::clamp(((s.x - a.x) * dx + (s.y - a.y) * dy + (s.z - a.z) * dz) / len2, 0.0f, 1.0f);
            const float ex = a.x + u * dx - s.x, ey = a.y + u * dy - s.y, ez = a.z + u * dz - s.z;
            if (std::sqrt(ex * ex + ey * ey + ez * ez) < 0.05f) {
                out.push_back(s.t - (a.t + u * dt));
                break;
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string level = "E4";
    std::string keep;
    double allRace = 0.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) level = argv[++i];
        else if (a == "--keep" && i + 1 < argc) keep = argv[++i];
        else if (a == "--all-race" && i + 1 < argc) allRace = std::stod(argv[++i]);
        else {
            std::fprintf(stderr, "usage: skarvel-race-bench [--level LEVEL] [--all-race SECONDS] [--keep DIR]\n");
            return 2;
        }
    }
    RaceBench bench("bench");
    if (!bench.serving()) {
        std::fprintf(stderr, "race bench: the room server did not start\n");
        return 1;
    }
    UdpMeter meter(kPlayers, bench.port());
    if (!meter.Start()) {
        std::fprintf(stderr, "race bench: no relay sockets\n");
        return 1;
    }
    const char* names[kPlayers] = {"Ana", "Bob", "Cid", "Dee"};
    for (int i = 0; i < kPlayers; ++i) {
        auto& r = bench.AddRacer(names[i], 5);
        r.server = "127.0.0.1:" + std::to_string(meter.Port(i));
    }
    auto traceOf = [&](int i) { return (bench.folder() / (std::string(names[i]) + ".trace")).string(); };
    auto launch = [&](int i) {
        std::vector<std::string> extra = {"--trace", traceOf(i), "--timeout", "240"};
        if (i > 0 && allRace <= 0.0) extra.push_back("--give-up");
        return bench.Launch(static_cast<size_t>(i), level, kPlayers, extra);
    };
    if (!launch(0) || !bench.WaitForMessage(0, "in room", 30.0)) {
        std::fprintf(stderr, "race bench: the first racer made no room\n%s", bench.Report().c_str());
        return 1;
    }
    for (int i = 1; i < kPlayers; ++i) launch(i);
    for (int i = 0; i < kPlayers; ++i)
        if (!bench.WaitForMessage(static_cast<size_t>(i), "racing " + level, 120.0)) {
            std::fprintf(stderr, "race bench: racer %s never raced\n%s", names[i], bench.Report().c_str());
            return 1;
        }
    const double t0 = Monotonic(), cpu0 = CpuSeconds(bench.server().pid());
    std::vector<UdpMeter::Counts> c0;
    for (int i = 0; i < kPlayers; ++i) c0.push_back(meter.Count(i));
    // The race window ends with the first result (every racer ends within a frame or two).
    bool anyDone = false;
    while (!anyDone && Monotonic() - t0 < (allRace > 0.0 ? allRace : 300.0)) {
        for (int i = 0; i < kPlayers && !anyDone; ++i)
            anyDone = bench.racer(static_cast<size_t>(i)).Out().find("RACE ") != std::string::npos ||
                      bench.racer(static_cast<size_t>(i)).process.Exited();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const double t1 = Monotonic(), cpu1 = CpuSeconds(bench.server().pid());
    std::vector<UdpMeter::Counts> c1;
    for (int i = 0; i < kPlayers; ++i) c1.push_back(meter.Count(i));
    const bool finished = allRace > 0.0 || bench.WaitAll(120.0);
    if (allRace > 0.0)
        for (int i = 0; i < kPlayers; ++i) bench.racer(static_cast<size_t>(i)).process.Kill();
    const double span = t1 - t0;

    std::printf("race bench: %d racers on %s over loopback, race window %.1f s%s\n", kPlayers, level.c_str(), span,
                finished ? "" : " (a racer did not finish)");
    std::printf("server CPU: %.2f%% of one core (%.3f s)\n", 100.0 * (cpu1 - cpu0) / span, cpu1 - cpu0);
    for (int i = 0; i < kPlayers; ++i) {
        const double up = static_cast<double>(c1[static_cast<size_t>(i)].bytesUp - c0[static_cast<size_t>(i)].bytesUp) / span;
        const double down = static_cast<double>(c1[static_cast<size_t>(i)].bytesDown - c0[static_cast<size_t>(i)].bytesDown) / span;
        const double dgUp = static_cast<double>(c1[static_cast<size_t>(i)].datagramsUp - c0[static_cast<size_t>(i)].datagramsUp) / span;
        const double dgDown =
            static_cast<double>(c1[static_cast<size_t>(i)].datagramsDown - c0[static_cast<size_t>(i)].datagramsDown) / span;
        std::printf("client %s: up %.2f kB/s (%.0f datagrams/s), down %.2f kB/s (%.0f datagrams/s)\n", names[i], up / 1000.0,
                    dgUp, down / 1000.0, dgDown);
    }
    std::vector<Trace> traces;
    for (int i = 0; i < kPlayers; ++i) traces.push_back(ReadTrace(traceOf(i)));
    std::vector<double> delays;
    for (const Trace& viewer : traces)
        for (const auto& [view, shown] : viewer.shown)
            for (const Trace& owner : traces)
                if (auto it = owner.own.find(view); it != owner.own.end()) Delays(it->second, shown, t0, t1, delays);
    if (delays.empty()) {
        std::printf("move-to-display delay: no moving character was matched\n");
    } else {
        std::printf("move-to-display delay over %zu matched frames: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n", delays.size(),
                    1000.0 * Percentile(delays, 0.5), 1000.0 * Percentile(delays, 0.99),
                    1000.0 * *std::max_element(delays.begin(), delays.end()));
    }
    for (int i = 0; i < kPlayers; ++i) {
        const std::string out = bench.racer(static_cast<size_t>(i)).Out();
        std::printf("%s: %s", names[i], out.empty() ? "no result\n" : out.c_str());
    }
    if (!keep.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(keep, ec);
        for (const auto& e : std::filesystem::directory_iterator(bench.folder(), ec))
            if (e.is_regular_file()) std::filesystem::copy_file(e.path(), std::filesystem::path(keep) / e.path().filename(),
                                                                std::filesystem::copy_options::overwrite_existing, ec);
        std::printf("traces and logs copied to %s\n", keep.c_str());
    }
    return finished ? 0 : 1;
}
