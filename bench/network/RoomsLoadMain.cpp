// skarvel-rooms-load: drives a room server with bots and prints what it delivered, how fast the
// bots' own calls came back and how busy the server's one thread was.
//
//   skarvel-rooms-load --rooms 40 --clients 8 --hz 20            one relay run
//   skarvel-rooms-load --rooms 40 --clients 8 --hz 20 --ramp 2   raise the rate until saturation
//   skarvel-rooms-load --workload stream --rooms 1000 --clients 4
//   skarvel-rooms-load --stagger burst ...                        every seat of every room at once
//   skarvel-rooms-load --cluster 127.0.0.1:27961,127.0.0.1:27962   through every process of a cluster
//   skarvel-rooms-load --standard                                 the figures we track
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "LoadGenerator.h"
#include "services/network/NetworkSettings.h"

namespace {

using sk::bench::LoadResult;
using sk::bench::LoadSettings;
using sk::bench::Workload;

// The column widths here repeat those in Row, so a column changed in one has to change in the
// other or the table no longer lines up.
void Header() {
    std::printf("%-8s %5s %4s %7s %12s %12s %12s %8s %8s %8s %9s %11s %11s %10s\n", "workload", "rooms", "cli", "hz", "offered/s",
                "expected/s", "delivered/s", "p50 ms", "p99 ms", "max ms", "srv cpu/s", "datagrams/s", "srv sent/s", "srv in/s");
}

// The server's two message counts are totals, so they are divided by the measured seconds to print
// as rates; the datagram figure already is one. A failed run still gets its row, ending in "  ! "
// and the error.
void Row(const LoadSettings& s, const LoadResult& r) {
    std::printf("%-8s %5d %4d %7.0f %12.0f %12.0f %12.0f %8.3f %8.3f %8.3f %9.3f %11.0f %11.0f %10.0f%s%s\n",
                s.workload == Workload::Relay ? "relay" : "stream", s.rooms, s.clientsPerRoom, s.hz, r.offeredPerSecond,
                r.expectedPerSecond, r.deliveredPerSecond, r.rttP50Ms, r.rttP99Ms, r.rttMaxMs, r.serverCpuPerSecond,
                r.serverDatagramsOutPerSecond, static_cast<double>(r.serverMessagesOut) / r.seconds,
                static_cast<double>(r.serverMessagesIn) / r.seconds, r.ok ? "" : "  ! ", r.ok ? "" : r.error.c_str());
    // Runs take seconds each, so flushing shows a row as soon as its run ends, even when the
    // output goes to a pipe or a file.
    std::fflush(stdout);
}

// Saturated: the server thread is busy nearly all the time, or it no longer delivers what it is
// offered.
bool Saturated(const LoadResult& r) {
    // For 40 rooms of 8 in relay at 20 Hz, 6400 calls/s should cause 51200 deliveries/s, so fewer
    // than 48640 counts as saturated. An unknown CPU figure is -1 and never passes the first
    // threshold, which leaves deliveries to decide. A failed run counts as saturated so that a
    // ramp ends there.
    return !r.ok || r.serverCpuPerSecond >= 0.95 || r.deliveredPerSecond < 0.95 * r.expectedPerSecond;
}

LoadResult RunAndPrint(const LoadSettings& s) {
    LoadResult r = sk::bench::RunLoad(s);
    Row(s, r);
    return r;
}

// Works on its own copy of the settings, so the caller's rate stays as it was. The run that
// saturates is printed before the loop stops. From 40 Hz with factor 2 the rates go 40, 80, 160
// and so on, up to 20480 at the tenth step.
void Ramp(LoadSettings s, double factor, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (Saturated(RunAndPrint(s))) break;
        s.hz *= factor;
    }
}

} // namespace

// Exits with 2 for an address that does not parse and 1 when a single run fails. A ramp and the
// standard set return 0 whatever their rows say.
int main(int argc, char** argv) {
    LoadSettings s;
    std::string workload = "relay", server, stagger = "uniform";
    std::vector<std::string> cluster;
    double ramp = 0;
    int rampSteps = 10;
    bool standard = false;
    CLI::App app{"skarvel-rooms-load: load generator for the room server"};
    app.add_option("--workload", workload, "relay (remote calls to All) or stream (poses)")
        ->check(CLI::IsMember({"relay", "stream"}))
        ->capture_default_str();
    app.add_option("--rooms", s.rooms, "rooms")->check(CLI::Range(1, 4000))->capture_default_str();
    app.add_option("--clients", s.clientsPerRoom, "clients per room")->check(CLI::Range(1, 255))->capture_default_str();
    app.add_option("--hz", s.hz, "messages per second of each client")->check(CLI::Range(0.1, 100000.0))->capture_default_str();
    app.add_option("--seconds", s.seconds, "measured seconds")->capture_default_str();
    app.add_option("--warmup", s.warmupSeconds, "seconds of load before measuring")->capture_default_str();
    app.add_option("--ack-hold-ms", s.ackHoldMs, "milliseconds a bot holds its acknowledgements to send them together (0: each alone)")
        ->check(CLI::Range(0.0, 100.0))->capture_default_str();
    app.add_option("--threads", s.clientThreads, "client threads")->check(CLI::Range(1, 64))->capture_default_str();
    app.add_option("--server", server, "HOST:PORT of a running skarvel-rooms (default: one in this process)");
    app.add_option("--stagger", stagger, "uniform: sends spread over each period; burst: one seat of every room at once")
        ->check(CLI::IsMember({"uniform", "burst"}))
        ->capture_default_str();
    app.add_option("--cluster", cluster, "HOST:PORT of every process of a cluster; bots enter through each in turn")
        ->delimiter(',');
    app.add_option("--ramp", ramp, "multiply the rate by this after each run until the server saturates");
    app.add_option("--ramp-steps", rampSteps, "at most this many runs when ramping")->capture_default_str();
    app.add_flag("--standard", standard, "the tracked figures: relay 4x4, 10x8, 40x8 at 20 Hz, a ramp, 1000x4 streams");
    // Returns from main on a bad option or --help, so the code below sees only values that passed
    // the checks above.
    CLI11_PARSE(app, argc, argv);

    // The membership checks have already refused other words, so the fallback here can only mean
    // "relay", and below only "uniform".
    s.workload = workload == "stream" ? Workload::Stream : Workload::Relay;
    s.stagger = stagger == "burst" ? sk::bench::Stagger::Burst : sk::bench::Stagger::Uniform;
    for (const std::string& text : cluster) {
        sk::bench::Endpoint e;
        std::string error;
        if (!sk::net::ParseServerAddress(text, e.host, e.port, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        s.cluster.push_back(e);
    }
    // Without --server the port stays 0, which asks for a server inside this process.
    if (!server.empty()) {
        std::string error;
        if (!sk::net::ParseServerAddress(server, s.host, s.port, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
    }
    // Printed only once every address has parsed, so a bad one leaves standard output empty.
    Header();
    if (standard) {
        // Each run starts from the user's settings and replaces only workload, size and rate, so
        // options such as --seconds, --stagger or --server still apply. The expected deliveries
        // are 1280, 12800 and 51200 per second.
        for (auto [rooms, clients] : {std::pair{4, 4}, std::pair{10, 8}, std::pair{40, 8}}) {
            LoadSettings run = s;
            run.workload = Workload::Relay;
            run.rooms = rooms;
            run.clientsPerRoom = clients;
            run.hz = 20;
            RunAndPrint(run);
        }
        LoadSettings up = s;
        up.workload = Workload::Relay;
        up.rooms = 40;
        up.clientsPerRoom = 8;
        // Starts at twice the rate of the last fixed run, which had the same 40 rooms of 8. The
        // factor is fixed at 2 here; --ramp-steps still limits the number of runs.
        up.hz = 40;
        Ramp(up, 2.0, rampSteps);
        LoadSettings stream = s;
        stream.workload = Workload::Stream;
        // 4000 bots at 20 Hz offer 80000 messages/s, and with three other members in each room
        // 240000 deliveries/s are expected.
        stream.rooms = 1000;
        stream.clientsPerRoom = 4;
        stream.hz = 20;
        RunAndPrint(stream);
        return 0;
    }
    // A factor of 1 or less would never raise the rate, so it means a single run, as does the
    // default of 0.
    if (ramp > 1.0) Ramp(s, ramp, rampSteps);
    else return RunAndPrint(s).ok ? 0 : 1;
    return 0;
}
