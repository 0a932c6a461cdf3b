/*
 * Runs races between real game processes and a room server, and reads the results back from their
 * output, logs and saved settings. The bench makes a temporary folder, starts the server and
 * learns its port from the log; then racers are added, which writes their saves, and launched by
 * index. Parents and children share nothing but files and exit codes, so each wait polls these
 * every 20 ms until a deadline. The parsers turn a racer's standard output into race lines.
 * Destroying the bench stops the processes before the folder is deleted.
 */
#include "race/RaceBench.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "engine/store/SettingsStore.h"

// Handed to posix_spawn so that a child gets the environment of the test.
extern char** environ;

namespace fs = std::filesystem;

namespace skarvel::test {

namespace {

// A file that does not exist yet reads as an empty string, so the polling loops need no separate
// case for it.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double seconds) {
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

}  // namespace

// --- child process

ChildProcess::~ChildProcess() {
    // A child still running is killed and then waited for, so that it does not stay behind as a
    // zombie.
    if (pid_ > 0 && !Exited()) {
        Kill();
        Wait(10.0);
    }
}

// argv[0] must be a path, as posix_spawn does not search PATH. Both output files are emptied at
// each start, so a second launch does not mix with the text of the first.
bool ChildProcess::Start(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err) {
    code_ = -1;   // a racer launched again is running until it exits again
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    // The pointers lead into argv's own strings, which outlive the call; the null at the end
    // closes the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int r = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn leaves pid_ undefined, and -1 makes Exited and Kill treat the child as never
    // started.
    if (r != 0) pid_ = -1;
    return pid_ > 0;
}

// A child can be reaped only once, so the first success is kept in code_ and later calls answer
// from it. A child that never started counts as exited.
bool ChildProcess::Exited() {
    if (pid_ <= 0) return true;
    if (code_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    // Death by a signal is given as the shell does it: SIGKILL, 9, becomes 137.
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

// Exited is asked before the clock, so a child that is already done gives true even with 0
// seconds.
bool ChildProcess::Wait(double seconds) {
    const auto end = Deadline(seconds);
    while (!Exited()) {
        if (Clock::now() > end) return false;
        Nap();
    }
    return true;
}

void ChildProcess::Kill() {
    // Once the child is reaped its number may belong to another process, so no signal is sent
    // then. Kill does not reap; a Wait has to follow.
    if (pid_ > 0 && code_ < 0) kill(pid_, SIGKILL);
}

// --- racer

std::string Racer::Out() const { return ReadFile(outFile); }
std::string Racer::Err() const { return ReadFile(errFile); }

bool Racer::Master() const {
    const std::string err = Err();
    // The last room entry in the log counts, and only the rest of its line is searched.
    const size_t at = err.rfind("in room ");
    if (at == std::string::npos) return false;
    const size_t end = err.find('\n', at);
    return err.substr(at, end == std::string::npos ? std::string::npos : end - at).find("as master client") != std::string::npos;
}

std::optional<int> Racer::Saved(const std::string& key) const {
    sk::SettingsStore store;
    std::string error;
    if (!store.Open((saveDir / "settings.db").string(), error)) return std::nullopt;
    return store.GetInt(key);
}

namespace {
// The widths 31 and 7 leave room for the closing zero. sscanf alone is too lenient: it would take
// "place=01" or text after the last number, which the comparison at the end refuses.
bool ParseFirstLine(const std::string& first, RaceLine& line) {
    char level[32] = {}, outcome[8] = {};
    if (std::sscanf(first.c_str(), "RACE %31s %7s place=%d keys_won=%d keys=%d", level, outcome, &line.place, &line.keysWon,
                    &line.keys) != 5)
        return false;
    line.level = level;
    line.outcome = outcome;
    if (line.outcome != "won" && line.outcome != "placed" && line.outcome != "lost") return false;
    // Written back the way the game writes it, the line must come out the same.
    return first == "RACE " + line.level + " " + line.outcome + " place=" + std::to_string(line.place) +
                        " keys_won=" + std::to_string(line.keysWon) + " keys=" + std::to_string(line.keys);
}
}  // namespace

// The text must end in a newline, so output cut off in mid-line is refused. STANDING rows belong
// to the RACE row before them, and any other row fails the whole text. After a false, lines may
// hold what was read up to there.
bool ParseRaceLines(const std::string& output, std::vector<RaceLine>& lines) {
    lines.clear();
    if (output.empty() || output.back() != '\n') return false;
    std::istringstream in(output);
    for (std::string row; std::getline(in, row);) {
        if (row.rfind("RACE ", 0) == 0) {
            lines.emplace_back();
            if (!ParseFirstLine(row, lines.back())) return false;
        } else if (row.rfind("STANDING ", 0) == 0 && !lines.empty()) {
            lines.back().standings.push_back(row.substr(9));
        } else {
            return false;
        }
    }
    return !lines.empty();
}

bool ParseRaceLine(const std::string& output, RaceLine& line) {
    std::vector<RaceLine> lines;
    if (!ParseRaceLines(output, lines) || lines.size() != 1) return false;
    line = lines.front();
    return true;
}

// --- bench

int KeysAfterRace(int startKeys, bool master, bool in, int players) {
    // Being master costs one key; getting in pays 3 with four players and otherwise 2, and missing
    // out costs one more. From 5 keys, a master who gets in among four ends with 5 - 1 + 3 = 7; a
    // non-master who misses out ends with 4.
    return startKeys - (master ? 1 : 0) + (in ? (players == 4 ? 3 : 2) : -1);
}

RaceBench::RaceBench(const std::string& name, const std::vector<std::string>& serverArgs, bool serve) {
    // Process number and name keep benches that run at the same time apart; a folder left under
    // the same name is cleared first.
    dir_ = fs::temp_directory_path() / ("skarvel-race-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (!serve) return;
    // Port 0 lets the system pick a free one, so parallel tests don't collide.
    std::vector<std::string> argv = {SKARVEL_ROOMS_BINARY, "--port", "0"};
    argv.insert(argv.end(), serverArgs.begin(), serverArgs.end());
    const fs::path log = dir_ / "server.log";
    if (!server_.Start(argv, dir_ / "server.out", log)) return;
    // The server names the port it took once it serves.
    const std::string marker = "serving on 127.0.0.1:";
    // Ends early if the server exits; port_ is then not set here. The continue statements still
    // pass through Nap.
    for (const auto end = Deadline(10.0); Clock::now() < end && !server_.Exited(); Nap()) {
        const std::string text = ReadFile(log);
        const size_t at = text.find(marker);
        if (at == std::string::npos) continue;
        // A character after the digits proves that the number is complete; "4" could be the start
        // of "43121".
        const size_t from = at + marker.size(), to = text.find_first_not_of("0123456789", from);
        if (to == std::string::npos) continue;   // the line is still being written
        port_ = std::stoi(text.substr(from, to - from));
        break;
    }
}

RaceBench::~RaceBench() {
    for (auto& r : racers_) {
        r->process.Kill();
        r->process.Wait(10.0);
    }
    // The server is asked to end by SIGTERM and killed only if it is still there after 5 seconds.
    if (server_.started() && !server_.Exited()) {
        kill(server_.pid(), SIGTERM);
        if (!server_.Wait(5.0)) server_.Kill();
    }
    racers_.clear();
    fs::remove_all(dir_);
}

Racer& RaceBench::AddRacer(const std::string& nickname, int keys) {
    auto r = std::make_unique<Racer>();
    r->nickname = nickname;
    r->saveDir = dir_ / nickname;
    fs::create_directories(r->saveDir);
    r->outFile = dir_ / (nickname + ".out");
    r->errFile = dir_ / (nickname + ".err");
    sk::SettingsStore store;
    std::string error;
    // The save is written before the racer is launched, because the game reads it from this folder
    // through --data-dir.
    if (store.Open((r->saveDir / "settings.db").string(), error)) {
        store.SetInt("Keys", keys);
        store.SetInt("Level", 40);   // every floor open: the race levels are on offer
        store.Save();
    }
    racers_.push_back(std::move(r));
    return *racers_.back();
}

// The racer's launcher words come first, so another command can wrap the game. Seeds are i + 1,
// giving each racer its own: 1, 2 and so on.
bool RaceBench::Launch(size_t i, const std::string& level, int players, const std::vector<std::string>& extra) {
    Racer& r = *racers_[i];
    std::vector<std::string> argv = r.launcher;
    const std::vector<std::string> game = {SKARVEL_BINARY, "--headless", "--online", "--bot", "--ads", "never",
                                     "--server", r.server.empty() ? "127.0.0.1:" + std::to_string(port_) : r.server, "--room", level,
                                     "--players", std::to_string(players), "--nickname", r.nickname,
                                     "--data-dir", r.saveDir.string(), "--seed", std::to_string(i + 1)};
    argv.insert(argv.end(), game.begin(), game.end());
    // A race that goes wrong ends by itself, long before the test would give up on it.
    if (std::find(extra.begin(), extra.end(), "--timeout") == extra.end()) argv.insert(argv.end(), {"--timeout", "150"});
    argv.insert(argv.end(), extra.begin(), extra.end());
    return r.process.Start(argv, r.outFile, r.errFile);
}

// The log is read before the exit check, so a message already written counts even if the racer has
// ended.
bool RaceBench::WaitForMessage(size_t i, const std::string& text, double seconds) {
    for (const auto end = Deadline(seconds); Clock::now() < end; Nap()) {
        if (racers_[i]->Err().find(text) != std::string::npos) return true;
        if (racers_[i]->process.Exited()) return false;
    }
    return false;
}

// All racers share one deadline: with 60 seconds, if the first takes 45, the second has 15 left.
// Racers never launched are skipped, and if one runs over, all are killed.
bool RaceBench::WaitAll(double seconds) {
    const auto end = Deadline(seconds);
    bool all = true;
    for (auto& r : racers_) {
        if (!r->process.started()) continue;
        const double left = std::chrono::duration<double>(end - Clock::now()).count();
        if (!r->process.Wait(std::max(left, 0.0))) all = false;
    }
    if (!all)
        for (auto& r : racers_) r->process.Kill();
    return all;
}

// An exit code of -1 in the report means that the racer has not been seen to exit.
std::string RaceBench::Report() const {
    std::string s;
    for (const auto& r : racers_)
        s += "--- " + r->nickname + " (exit " + std::to_string(r->process.code()) + ")\n" + r->Out() + r->Err();
    return s;
}

}  // namespace skarvel::test
