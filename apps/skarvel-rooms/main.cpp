// skarvel-rooms: the room service of the online race. Serves until SIGINT or SIGTERM, then says
// goodbye to every client and closes their rooms before it exits.
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "SkarvelVersion.h"
#include "server/DiscoveryResponder.h"
#include "server/RoomServer.h"
#include "server/cluster/TicketSigner.h"
#include "server/StatsLine.h"

namespace {

// A signal handler is given nothing but the signal number, so it reaches the server through this
// pointer. It is set before the handlers are installed and cleared after Run returns; outside that
// span OnSignal does nothing.
sk::rooms::RoomServer* gServer = nullptr;

void OnSignal(int) {
    if (gServer) gServer->Stop();   // only an atomic store: safe in a handler
}

} // namespace

// The order is flags, cluster key, Open, discovery, statistics thread, then Run, which holds this
// thread until the server stops. Returns 0 when Run reports success, 1 when the server cannot open
// or Run fails, and 2 when the cluster settings are incomplete or the key cannot be read; CLI11
// supplies the code for a bad flag.
int main(int argc, char** argv) {
    sk::rooms::RoomServerSettings settings;
    // CLI11 fills this vector, so the built-in templates are copied out to show as the default in
    // --help and written back to the settings after parsing.
    std::vector<std::string> takeover(settings.takeoverTemplates.begin(), settings.takeoverTemplates.end());

    CLI::App app{"skarvel-rooms: the room service of Skarvel's online race (ENet over UDP)"};
    app.set_version_flag("--version", "skarvel-rooms " SKARVEL_VERSION, "Print the server's version and exit");
    // The service reads its flags from a file an operator edits: "port = 27960" lines, one per flag.
    app.set_config("--config", "", "Read flags from this file (lines like: port = 27960; flags given here win)");
    app.add_option("--bind", settings.bindAddress, "IP address to listen on")->capture_default_str();
    app.add_option("--port", settings.port, "UDP port to listen on (0 picks a free one)")->capture_default_str();
    app.add_option("--max-clients", settings.maxClients, "connected clients at most (1..4095)")
        ->check(CLI::Range(1, 4095))
        ->capture_default_str();
    app.add_option("--timeout-ms", settings.peerTimeoutMs, "drop a silent client after this many milliseconds")
        ->check(CLI::Range(100, 600000))
        ->capture_default_str();
    app.add_option("--flood-budget", settings.floodBudget, "messages per second a client may send")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--per-address", settings.maxPeersPerAddress, "connections from one IP address at most")
        ->check(CLI::Range(1, 4095))
        ->capture_default_str();
    app.add_option("--handshakes-per-address", settings.maxHalfOpenPerAddress,
                   "connections from one IP address being set up at once, at most")
        ->check(CLI::Range(1, 4095))
        ->capture_default_str();
    app.add_option("--greeting-timeout", settings.greetingTimeout, "drop a client that says no hello within this many seconds")
        ->check(CLI::Range(0.1, 600.0))
        ->capture_default_str();
    // Taken in microseconds and converted to seconds after parsing, so 500 becomes 0.0005. The
    // conversion runs with or without the flag, so this 0 is the default that counts, not the one
    // in settings.
    double sendTickUs = 0;
    app.add_option("--send-tick-us", sendTickUs, "under load, gather this many microseconds of traffic before serving it (0: every turn)")
        ->check(CLI::Range(0.0, 20000.0))
        ->capture_default_str();
    app.add_option("--overload-cpu", settings.overloadCpu,
                   "share of one core over a second past which new rooms are refused (existing rooms go on)")
        ->check(CLI::Range(0.05, 1.0))
        ->capture_default_str();
    app.add_option("--takeover", takeover, "templates whose objects any member may take over")->capture_default_str();
    // Games on the local network find the server by a probe on its discovery port.
    int discoveryPort = -1;
    bool noDiscovery = false;
    std::string name;
    // The range check keeps -1 off the command line, so a negative discoveryPort later means that
    // the flag was not given, while 0 is a real request for a free port.
    app.add_option("--discovery-port", discoveryPort, "UDP port answering the games' search for servers (default: the port + 1; 0 picks a free one)")
        ->check(CLI::Range(0, 65535));
    app.add_flag("--no-discovery", noDiscovery, "Do not answer the games' search for servers");
    app.add_option("--name", name, "The name players see in their list of servers (default: the host's name)");
    std::string keyFile;
    bool stats = false;
    auto* directory = app.add_option("--directory", settings.cluster.directory,
                                     "join the cluster whose directory is this Redis (redis://HOST:PORT[/DB])");
    app.add_option("--public", settings.cluster.publicAddress,
                   "HOST:PORT the clients of the other processes reach this one at")
        ->needs(directory);
    // A file, never the key itself: a command line is visible to every user of the machine.
    app.add_option("--cluster-key-file", keyFile, "file holding the key the cluster signs its tickets with")
        ->check(CLI::ExistingFile)
        ->needs(directory);
    app.add_flag("--stats", stats, "print one line a second: clients, rooms and messages per second");
    CLI11_PARSE(app, argc, argv);
    settings.sendTick = sendTickUs * 1e-6;

    if (!settings.cluster.directory.empty()) {
        // needs() works one way: it ties the other two flags to --directory. The reverse, a
        // directory without an address or a key file, has to be caught here.
        if (settings.cluster.publicAddress.empty() || keyFile.empty()) {
            std::fprintf(stderr, "skarvel-rooms: --directory needs --public and --cluster-key-file\n");
            return 2;
        }
        std::string error;
        settings.cluster.key = sk::rooms::TicketSigner::ReadKeyFile(keyFile, &error);
        if (settings.cluster.key.empty()) {
            std::fprintf(stderr, "skarvel-rooms: %s\n", error.c_str());
            return 2;
        }
    }

    // Derived after parsing so that it stays at twice the budget whatever the operator chose: a
    // budget of 300 gives 600.
    settings.floodDisconnect = settings.floodBudget * 2;
    settings.takeoverTemplates = {takeover.begin(), takeover.end()};
    settings.log = [](const std::string& line) { std::fprintf(stderr, "skarvel-rooms: %s\n", line.c_str()); };

    sk::rooms::RoomServer server(settings);
    gServer = &server;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);

    std::string error;
    if (!server.Open(&error)) {
        std::fprintf(stderr, "skarvel-rooms: %s\n", error.c_str());
        return 1;
    }
    if (name.empty()) {
        // One byte less than the buffer is offered, so the last zero stays even if a long name is
        // cut without a terminator. A failed call or an empty name falls back to the fixed one.
        char host[256] = {};
        name = gethostname(host, sizeof host - 1) == 0 && host[0] ? host : "skarvel-rooms";
    }
    sk::rooms::DiscoveryResponder discovery({name, SKARVEL_VERSION, server.Port()}, server.Stats());
    if (!noDiscovery) {
        // With the game on 27960 and no flag given this is 27961. A game port of 65535 gives
        // 65536, so the sum is kept in an int and tested before the cast: uint16_t would wrap it
        // to 0, a request for a free port.
        const int wanted = discoveryPort >= 0 ? discoveryPort : server.Port() + 1;
        // Without discovery the rooms still serve: players can type the address.
        if (wanted > 65535 || !discovery.Open(settings.bindAddress, static_cast<uint16_t>(wanted), &error))
            std::fprintf(stderr, "skarvel-rooms: no discovery: %s\n", wanted > 65535 ? "no port above the game's" : error.c_str());
        else {
            std::fprintf(stderr, "skarvel-rooms: discovery on %s:%u as \"%s\"\n", settings.bindAddress.c_str(),
                         static_cast<unsigned>(discovery.Port()), name.c_str());
            discovery.Start();
        }
    }

    std::atomic<bool> done{false};
    std::thread statsLine;
    // Started just before Run because Run blocks. The thread holds server and done by reference,
    // so it must be joined before either goes out of scope.
    if (stats) statsLine = std::thread([&server, &done] { sk::rooms::PrintStatsEverySecond(server.Stats(), done); });
    const bool ok = server.Run();
    discovery.Stop();
    // Has to come before the join: the printer is handed this flag to learn that it should end,
    // and main would otherwise go on waiting for it.
    done = true;
    if (statsLine.joinable()) statsLine.join();
    // From here a late signal finds null instead of a server that is about to be destroyed.
    gServer = nullptr;
    if (ok) std::fprintf(stderr, "skarvel-rooms: stopped\n");
    return ok ? 0 : 1;
}
