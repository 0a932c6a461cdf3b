/*
 * Measures the CPU time of other processes on this Linux machine that hold UDP sockets on given
 * ports. The constructor does the search once: it turns the ports into socket inodes, then looks
 * for those inodes among the open descriptors of each process it can read. Seconds() then reads
 * the kernel's counters for the processes found, so one that starts later is not included. The
 * result is a running total, and a rate needs the difference of two readings.
 */
#include "ServerProcessCpu.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace sk::bench {

namespace {

// The inodes of the UDP sockets bound to `ports`, from /proc/net/udp and udp6.
std::set<std::string> SocketInodes(const std::vector<int>& ports) {
    std::set<std::string> inodes;
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);   // the header
        while (std::getline(in, line)) {
            std::istringstream f(line);
            std::string slot, local, remote, state, queues, timer, retr, uid, timeout, inode;
            f >> slot >> local >> remote >> state >> queues >> timer >> retr >> uid >> timeout >> inode;
            // The kernel writes the local address as hexadecimal ADDRESS:PORT, so port 27961
            // appears as 6D39.
            const size_t colon = local.rfind(':');
            if (colon == std::string::npos) continue;
            const int port = static_cast<int>(std::stoul(local.substr(colon + 1), nullptr, 16));
            if (std::find(ports.begin(), ports.end(), port) != ports.end()) inodes.insert(inode);
        }
    }
    return inodes;
}

} // namespace

ServerProcessCpu::ServerProcessCpu(const std::vector<int>& ports) {
    const std::set<std::string> inodes = SocketInodes(ports);
    if (inodes.empty()) return;
    const pid_t self = getpid();
    DIR* proc = opendir("/proc");
    if (!proc) return;
    while (dirent* e = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(e->d_name));
        // Names that are not numbers give 0 from atoi and are skipped. This process is left out so
        // that its own work is not counted as the server's.
        if (pid <= 0 || pid == self) continue;
        const std::string fdDir = std::string("/proc/") + e->d_name + "/fd";
        DIR* fds = opendir(fdDir.c_str());
        // Fails for a process that has exited or whose descriptors this user may not read; it is
        // passed over.
        if (!fds) continue;
        bool holds = false;
        while (dirent* fd = readdir(fds)) {
            char target[128] = {};
            const std::string link = fdDir + "/" + fd->d_name;
            const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            const std::string t(target, static_cast<size_t>(n));
            // For "socket:[12345]", 14 characters long, this takes 5 characters from position 8:
            // "12345".
            if (t.rfind("socket:[", 0) == 0 && inodes.contains(t.substr(8, t.size() - 9))) holds = true;
        }
        closedir(fds);
        if (holds) pids_.push_back(pid);
    }
    closedir(proc);
}

double ServerProcessCpu::Seconds() const {
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    double total = 0;
    for (pid_t pid : pids_) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = all.rfind(')');   // the name may hold spaces
        if (close == std::string::npos) continue;
        // Skips the parenthesis and the space after it, so reading resumes at field 3, the state.
        std::istringstream f(all.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        // Discards fields 3 to 13, which leaves the stream at 14 and 15, user and system time in
        // clock ticks.
        for (int i = 3; i <= 13 && f >> field; ++i) {}
        f >> utime >> stime;
        total += static_cast<double>(utime + stime) / tick;
    }
    return total;
}

} // namespace sk::bench
