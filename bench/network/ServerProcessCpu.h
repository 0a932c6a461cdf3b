#pragma once
// The CPU time of the room server processes on this machine that serve the given UDP ports, found
// through /proc: the socket bound to the port, then the process holding that socket.

#include <sys/types.h>

#include <vector>

namespace sk::bench {

class ServerProcessCpu {
public:
    explicit ServerProcessCpu(const std::vector<int>& ports);
    bool Found() const { return !pids_.empty(); }
    // CPU seconds the processes have used so far, all together.
    double Seconds() const;

private:
    std::vector<pid_t> pids_;
};

} // namespace sk::bench
