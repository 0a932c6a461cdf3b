#pragma once
// Online races end to end: the real skarvel-rooms on a free loopback port and real headless
// skarvel processes racing on it, each with a save folder of its own seeded through the store.
// Used by the race tests and the race benchmark.
//
//   RaceBench bench("arrival2");                 // a temp folder and a server
//   bench.AddRacer("Ana", 5);                    // a save with 5 keys and every level open
//   bench.Launch(0, "E4", 2);                    // skarvel --headless --online --bot ...
//   bench.WaitAll(240.0);

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace skarvel::test {

// A child process whose stdout and stderr go to files.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::vector<std::string>& argv, const std::filesystem::path& out, const std::filesystem::path& err);
    // True once it has exited (its status is then in code()).
    bool Exited();
    // Waits for the exit; false when `seconds` passed first.
    bool Wait(double seconds);
    void Kill();
    bool started() const { return pid_ > 0; }
    // Exit status; 128 + signal when killed; -1 while running.
    int code() const { return code_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int code_ = -1;
};

// One racer: a nickname, a save folder and, once launched, its process.
struct Racer {
    std::string nickname;
    std::filesystem::path saveDir;
    ChildProcess process;
    std::filesystem::path outFile, errFile;
    std::string server;   // HOST:PORT to race on; "" : the bench's server
    std::vector<std::string> launcher;   // words run before the game's own (another network namespace)

    std::string Out() const;
    std::string Err() const;
    // Whether the room it raced in was its own (it said so when it entered it last).
    bool Master() const;
    // The save's integer for `key`, read through the store (nullopt when unreadable).
    std::optional<int> Saved(const std::string& key) const;
};

struct RaceLine {
    std::string level, outcome;
    int place = -1, keysWon = -1, keys = -1;
    std::vector<std::string> standings;   // "1st Ana 6/6 0:42.3 +2", top to bottom
    bool won() const { return outcome == "won"; }
    // Still in the race at its end (paid), first or not.
    bool in() const { return outcome != "lost"; }
};

// Reads "RACE LEVEL won|placed|lost place=N keys_won=N keys=N" and the "STANDING ..." lines after
// it strictly (nothing else in the output).
bool ParseRaceLine(const std::string& output, RaceLine& line);
// The same for an output of several races, one block each (a bot that races again).
bool ParseRaceLines(const std::string& output, std::vector<RaceLine>& lines);

// The keys a save holds after one race that began with `startKeys`: the master client stakes one,
// a racer still in at the end wins 2 (3 in a room of four), a racer put out loses one.
int KeysAfterRace(int startKeys, bool master, bool in, int players);

class RaceBench {
public:
    // A folder of its own under the temp folder and, with `serve`, a server on a free port.
    // `serverArgs` are added to the server's command line.
    explicit RaceBench(const std::string& name, const std::vector<std::string>& serverArgs = {}, bool serve = true);
    ~RaceBench();

    bool serving() const { return port_ > 0; }
    int port() const { return port_; }
    ChildProcess& server() { return server_; }
    const std::filesystem::path& folder() const { return dir_; }

    // A racer whose save holds `keys` keys and every level unlocked.
    Racer& AddRacer(const std::string& nickname, int keys);
    Racer& racer(size_t i) { return *racers_[i]; }
    size_t size() const { return racers_.size(); }

    // Starts racer i: --online --bot for `level` with `players`, plus `extra` flags (a racer
    // gives up after 150 s unless `extra` says otherwise).
    bool Launch(size_t i, const std::string& level, int players, const std::vector<std::string>& extra = {});
    // Waits until a line of racer i's stderr holds `text`; false after `seconds`.
    bool WaitForMessage(size_t i, const std::string& text, double seconds);
    // Waits for every launched racer; false (after killing the rest) when `seconds` pass first.
    bool WaitAll(double seconds);
    // Every racer's outputs, for failure messages.
    std::string Report() const;

private:
    std::filesystem::path dir_;
    ChildProcess server_;
    int port_ = 0;
    std::vector<std::unique_ptr<Racer>> racers_;
};

}  // namespace skarvel::test
