/*
 * Builds the lab by running ip, nft and the vde tools, and keeps a record of what it made so that
 * the destructor can undo it. Build comes first: it fills ns_, whose index is the side number that
 * Exec, Enter and Loss take, with 0 the server, 1 and 2 the racers and 3 the delaying wire.
 * Commands that finish go through Shell; processes that stay go through Spawn, which notes their
 * pids. Enter changes the calling thread's own namespace, so a test pairs it with Home.
 */
#include "NetnsLab.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

extern char** environ;

namespace sk::net::test {
namespace {

// True only when the command exits with 0. Its output is thrown away, so callers report the step
// that failed and not the tool's message.
bool Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// Tries 250 times, 20 ms apart, so it gives up after about five seconds.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 250; ++i, std::this_thread::sleep_for(std::chrono::milliseconds(20)))
        if (access(path.c_str(), F_OK) == 0) return true;
    return false;
}

// A run killed before its destructor (a CTest timeout, SIGKILL) leaves its namespaces behind; they
// are named after the run's pid, so any whose run is gone and that holds no process is swept.
void SweepOrphans() {
    static const std::regex name("skv([0-9]+)[sbcw]");
    // With the error code, a missing /run/netns gives an empty loop and not an exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/run/netns", ec)) {
        const std::string n = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(n, m, name)) continue;
        const pid_t owner = static_cast<pid_t>(std::stol(m[1].str()));
        // Signal 0 only asks whether the process exists. ESRCH alone means it is gone; another
        // error, such as EPERM, means it may be alive, so its namespace is left.
        if (owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) continue;
        if (!Shell("test -z \"$(ip netns pids " + n + ")\"")) continue;
        Shell("ip netns del " + n);
    }
}

} // namespace

NetnsLab::NetnsLab() {
    if (pipe(hold_) != 0) hold_[0] = hold_[1] = -1;
    // Opened before any Enter, so it refers to the namespace the thread started in, and Home can
    // return there.
    home_ = open("/proc/self/ns/net", O_RDONLY);
}

// The order matters. The thread goes home first, and the children are killed and reaped before the
// namespaces are deleted, because a process still inside would keep a namespace alive after its
// name is gone. The wire's directories go last, when no vde_switch is using them.
NetnsLab::~NetnsLab() {
    Home();
    if (home_ >= 0) close(home_);
    for (pid_t pid : pids_) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    for (int fd : hold_)
        if (fd >= 0) close(fd);
    for (const std::string& n : ns_) Shell("ip netns del " + n);   // their links go with them
    for (const std::string& d : dirs_) Shell("rm -rf " + d);
}

std::string NetnsLab::Unavailable(bool wire) {
    if (geteuid() != 0) return "making network namespaces needs root";
    if (!Shell("command -v ip") || !Shell("command -v nft")) return "ip or nft is missing (iproute2, nftables)";
    if (wire && !Shell("command -v wirefilter")) return "vde2's wirefilter is missing";
    return "";
}

bool NetnsLab::Build(const std::string& delay) {
    // Sets the error and gives false in one expression. What was made up to then is left for the
    // destructor, which works from the same lists.
    auto fail = [this](const std::string& what) { return error = what, false; };
    SweepOrphans();
    tag_ = "skv" + std::to_string(getpid());
    const int net = 100 + getpid() % 100;
    // Stored before the namespaces are made, so a failure halfway still has the destructor delete
    // those that exist. The four letters must match the pattern in SweepOrphans.
    ns_ = {tag_ + "s", tag_ + "b", tag_ + "c", tag_ + "w"};
    for (const std::string& n : ns_)
        if (!Shell("ip netns add " + n)) return fail("ip netns add " + n);
    for (const std::string& n : ns_) Shell("ip -n " + n + " link set lo up");
    for (int i = 1; i <= 2; ++i) {
        const std::string subnet = "10." + std::to_string(net) + "." + std::to_string(i);
        const std::string id = std::to_string(i);
        // Linux allows 15 characters in an interface name. The prefix, a pid of up to seven
        // digits, a letter and the link's number make 12 at most.
        const std::string s = tag_ + "s" + id, r = tag_ + "r" + id;
        if (delay.empty()) {
            if (!Shell("ip link add " + s + " netns " + ns_[0] + " type veth peer name " + r + " netns " + ns_[i])) return fail("veth " + s);
        } else {
            // server -- bridge(ws, tap a) | vde hub -> wirefilter -> tap b | bridge(wr) -- racers
            const std::string w = "ip -n " + ns_[3] + " ";
            // Each veth has its far end in the wire's namespace: x faces the server and y the
            // racers. Nothing but the wire joins the two.
            if (!Shell("ip link add " + s + " netns " + ns_[0] + " type veth peer name " + tag_ + "x" + id + " netns " + ns_[3]) ||
                !Shell("ip link add " + r + " netns " + ns_[i] + " type veth peer name " + tag_ + "y" + id + " netns " + ns_[3]))
                return fail("veth to the wire " + id);
            for (const char* part : {"a", "b"})
                if (!Shell(w + "tuntap add " + tag_ + part + id + " mode tap")) return fail("tap " + id);
            for (const char* part : {"p", "q"})
                if (!Shell(w + "link add " + tag_ + part + id + " type bridge")) return fail("bridge " + id);
            // Bridge p joins x to tap a, and bridge q joins y to tap b. The only way from p to q
            // is through the hub and wirefilter, so no frame can get round the delay.
            Shell(w + "link set " + tag_ + "x" + id + " master " + tag_ + "p" + id);
            Shell(w + "link set " + tag_ + "a" + id + " master " + tag_ + "p" + id);
            Shell(w + "link set " + tag_ + "y" + id + " master " + tag_ + "q" + id);
            Shell(w + "link set " + tag_ + "b" + id + " master " + tag_ + "q" + id);
            for (const char* part : {"x", "y", "a", "b", "p", "q"}) Shell(w + "link set " + tag_ + part + id + " up");
            char dir[] = "/tmp/skarvel-wire-XXXXXX";
            if (!mkdtemp(dir)) return fail("mkdtemp");
            // Noted before the tools start, so the directory is removed even if vde_switch never
            // comes up.
            dirs_.push_back(dir);
            const std::string sock = std::string(dir) + "/hub";
            Spawn({"/usr/sbin/ip", "netns", "exec", ns_[3], "vde_switch", "--hub", "--tap", tag_ + "a" + id, "--sock", sock});
            // wirefilter connects to the hub's socket, so it must not start before the hub has
            // made it.
            if (!WaitForFile(sock + "/ctl")) return fail("vde_switch did not start");
            Spawn({"/usr/sbin/ip", "netns", "exec", ns_[3], "wirefilter", "-v", sock + ":tap://" + tag_ + "b" + id, "-d", delay});
        }
        if (!Shell("ip -n " + ns_[0] + " addr add " + subnet + ".1/24 dev " + s) || !Shell("ip -n " + ns_[i] + " addr add " + subnet + ".2/24 dev " + r))
            return fail("addresses " + id);
        Shell("ip -n " + ns_[0] + " link set " + s + " up");
        Shell("ip -n " + ns_[i] + " link set " + r + " up");
        // Link 1 goes to index 0 and link 2 to index 1, which is why ServerHost takes one off the
        // side.
        server_.push_back(subnet + ".1");
    }
    return true;
}

void NetnsLab::StartServer(int port, const std::vector<std::string>& args, const std::string& log) {
    std::vector<std::string> argv = Exec(0);
    argv.insert(argv.end(), {SKARVEL_ROOMS_BINARY, "--bind", "0.0.0.0", "--port", std::to_string(port)});
    argv.insert(argv.end(), args.begin(), args.end());
    Spawn(argv, log);
}

std::vector<std::string> NetnsLab::Exec(int side) const { return {"/usr/sbin/ip", "netns", "exec", ns_[static_cast<size_t>(side)]}; }

void NetnsLab::Enter(int side) const {
    const int fd = open(("/run/netns/" + ns_[static_cast<size_t>(side)]).c_str(), O_RDONLY);
    // Only the calling thread moves. Sockets it already has stay in the namespace they were made
    // in, so a client made here keeps working after Home.
    setns(fd, CLONE_NEWNET);
    close(fd);
}

void NetnsLab::Home() const {
    if (home_ >= 0) setns(home_, CLONE_NEWNET);
}

void NetnsLab::Loss(int side, int percent) const {
    const std::string nft = "ip netns exec " + ns_[static_cast<size_t>(side)] + " nft ";
    // The old table goes first, so a new share replaces the last one and isn't added to it. On the
    // first call there is no table, and that failure is ignored.
    Shell(nft + "delete table inet skarvelfault");
    if (percent <= 0) return;
    Shell(nft + "add table inet skarvelfault");
    for (const char* hook : {"input", "output"}) {
        Shell(nft + "'add chain inet skarvelfault " + hook + " { type filter hook " + hook + " priority 0 ; }'");
        // numgen gives 0 to 99, so with 30 the values 0 to 29 match and about 30 in 100 are
        // dropped. At 100 the condition is left out and every UDP datagram matches. The quotes
        // keep the shell from reading < as a redirection.
        const std::string share = percent >= 100 ? "" : "numgen random mod 100 '<' " + std::to_string(percent) + " ";
        Shell(nft + "add rule inet skarvelfault " + hook + " meta l4proto udp " + share + "counter drop");
    }
}

// Taken by value because argv points into these strings, which must be writable and live until the
// spawn. posix_spawn doesn't search PATH, so the first word must be a path. A failed spawn isn't
// reported; it only leaves no pid to kill.
void NetnsLab::Spawn(std::vector<std::string> args, const std::string& log) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: stderr copies stdout, so the log must be opened
    // first for both to end up in it. The log is emptied at each start.
    posix_spawn_file_actions_adddup2(&actions, hold_[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pids_.push_back(pid);
    posix_spawn_file_actions_destroy(&actions);
}

} // namespace sk::net::test
