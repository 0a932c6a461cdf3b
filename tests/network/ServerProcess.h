#pragma once
// The skarvel-rooms binary run by a test: on a loopback port of its own, its log read through a
// pipe, killed when the test ends.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"

extern char** environ;

namespace sk::net::test {

class ServerProcess {
public:
    // Starts it with `--port 0` and `args`, and reads the port it serves on from its log.
    explicit ServerProcess(std::vector<std::string> args = {}) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        args.insert(args.begin(), {SKARVEL_ROOMS_BINARY, "--port", "0"});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        log_ = fds[0];
        fcntl(log_, F_SETFL, O_NONBLOCK);
        if (pid_ > 0)
            if (auto port = WaitForLine("serving on 127.0.0.1:", 10.0)) port_ = static_cast<uint16_t>(std::stoi(*port));
    }
    ~ServerProcess() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (log_ >= 0) close(log_);
    }
    bool Serving() const { return port_ != 0; }
    uint16_t Port() const { return port_; }
    void Signal(int sig) { kill(pid_, sig); }

    // Reads the log until a line holds `text` or `seconds` pass; what follows `text` on it.
    std::optional<std::string> WaitForLine(const std::string& text, double seconds, std::initializer_list<TestClient*> pump = {}) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            for (TestClient* c : pump) c->net.Poll();
            Read();
            for (; scanned_ < lines_.size(); ++scanned_) {
                const size_t at = lines_[scanned_].find(text);
                if (at != std::string::npos) return lines_[scanned_++].substr(at + text.size());
            }
            pollfd p{log_, POLLIN, 0};
            poll(&p, 1, 5);
        }
        return std::nullopt;
    }
    // A line read so far that holds `text` (read in order or not): what follows `text` on it.
    std::optional<std::string> SeenLine(const std::string& text) {
        Read();
        for (const std::string& line : lines_)
            if (const size_t at = line.find(text); at != std::string::npos) return line.substr(at + text.size());
        return std::nullopt;
    }
    // Sends `sig` and waits for the exit; the exit status, or -1 when it did not stop in time.
    int StopWith(int sig, double seconds) {
        kill(pid_, sig);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    void Read() {
        char buf[4096];
        ssize_t n;
        while ((n = read(log_, buf, sizeof buf)) > 0) partial_.append(buf, static_cast<size_t>(n));
        for (size_t at; (at = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, at));
            partial_.erase(0, at + 1);
        }
    }

    pid_t pid_ = -1;
    uint16_t port_ = 0;
    int log_ = -1;
    bool exited_ = false;
    std::string partial_;
    std::vector<std::string> lines_;
    size_t scanned_ = 0;
};

} // namespace sk::net::test
