#pragma once
// A small bad network made of Linux network namespaces: the server's namespace and the racers'
// two, each racers' side on a link of its own. A link is a veth pair or, with a delay, a wire
// through a namespace where Debian's vde wirefilter holds every frame back (this kernel has no
// netem); nftables drops a share of the datagrams each way, or all of them for a while. Only the
// addresses inside the namespaces it makes are used, and everything it starts or makes goes when it
// does. It needs root.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sk::net::test {

class NetnsLab {
public:
    NetnsLab();
    ~NetnsLab();
    NetnsLab(const NetnsLab&) = delete;
    NetnsLab& operator=(const NetnsLab&) = delete;

    // Why this machine cannot make the lab ("" when it can); `wire`: the delayed kind too.
    static std::string Unavailable(bool wire);
    // Makes the namespaces and links; `delay` is "MS+JITTER" each way, "" for a plain veth.
    // False with `error` set when a step failed.
    bool Build(const std::string& delay = "");
    // Starts skarvel-rooms in the server's namespace on `port`, plus `args`; its log goes to `log`.
    void StartServer(int port, const std::vector<std::string>& args, const std::string& log = "/dev/null");
    // The server's address as seen from side 1 or 2.
    const std::string& ServerHost(int side) const { return server_[static_cast<size_t>(side - 1)]; }
    // The words that run a command inside side 0 (the server), 1 or 2.
    std::vector<std::string> Exec(int side) const;
    // Moves this thread into side 1 or 2 (sockets made now live there), and back home.
    void Enter(int side) const;
    void Home() const;
    // Drops `percent` of the UDP datagrams each way on a racers' side (100: a partition); 0 lifts it.
    void Loss(int side, int percent) const;
    // A child with its output in `log` and its input held open (the vde tools stop at its end).
    void Spawn(std::vector<std::string> args, const std::string& log = "/dev/null");

    std::string error;

private:
    std::string tag_;
    std::vector<std::string> ns_, server_, dirs_;
    std::vector<pid_t> pids_;
    int home_ = -1;
    int hold_[2] = {-1, -1};
};

} // namespace sk::net::test
