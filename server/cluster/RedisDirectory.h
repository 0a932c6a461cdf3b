#pragma once
// The cluster's shared directory in Redis: every process and every room it holds, under keys that
// expire unless their process renews them, so a process that dies leaves nothing behind for long.
//   skarvel:proc:<id>    "<public address>|<load>|<rooms>"
//   skarvel:rooms:<id>   hash: room name -> "<open>|<visible>|<players>|<max>"
//   skarvel:name:<room>  the id of the process that holds the name (reserved with SET NX)
// Every call waits for Redis at most the timeout given to Connect; a call that fails says so and
// the next one connects again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace sk::rooms {

class RedisDirectory {
public:
    struct Process {
        std::string id, address;
        uint32_t load = 0;
    };
    struct RoomRecord {
        std::string name, holder;
        bool open = true, visible = true;
        uint8_t players = 0, maxPlayers = 0;
    };
    struct Snapshot {
        std::vector<Process> processes;
        std::vector<RoomRecord> rooms;
    };

    RedisDirectory() = default;
    ~RedisDirectory();
    RedisDirectory(const RedisDirectory&) = delete;
    RedisDirectory& operator=(const RedisDirectory&) = delete;

    // Reads "redis://HOST:PORT[/DB]"; false, with the reason in `error`, when it is not one.
    bool SetUrl(const std::string& url, std::string* error);
    // Connects when not connected; false, with the reason, when Redis does not answer.
    bool Connect(std::string* error = nullptr);
    const std::string& Url() const { return url_; }

    // Publishes this process and its rooms for `ttlMs`, renewing the names it holds.
    bool Publish(const Process& self, const std::vector<RoomRecord>& rooms, uint32_t ttlMs);
    // Every live process and the rooms each holds.
    std::optional<Snapshot> Read();
    // Reserves a room name for `holder` for `ttlMs`, atomically: false when someone holds it (or
    // Redis is away; `reachable` tells the two apart).
    bool Reserve(const std::string& room, const std::string& holder, uint32_t ttlMs, bool* reachable = nullptr);
    // The process holding a name, if any.
    std::optional<std::string> Holder(const std::string& room, bool* reachable = nullptr);
    // Frees a name, only when `holder` still holds it.
    void Release(const std::string& room, const std::string& holder);
    // Takes this process and its names out at once (on a clean stop).
    void Withdraw(const std::string& self, const std::vector<std::string>& names);

private:
    struct Reply;
    Reply Command(const std::vector<std::string>& args);
    void Drop();

    std::string url_, host_;
    int port_ = 6379, db_ = 0;
    redisContext* ctx_ = nullptr;
};

} // namespace sk::rooms
