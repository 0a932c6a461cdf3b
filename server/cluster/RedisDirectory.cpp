/*
 * Keeps the cluster's processes, rooms and room names as Redis keys, over one blocking hiredis
 * connection. Publish writes what Read later gathers, while Reserve, Holder and Release each work
 * on a single name. They all go through Command, which connects on demand and drops the connection
 * when no reply comes back, so a later call starts afresh. SetUrl comes first, since it fills in
 * the host, port and database that Connect uses. The connection has no lock of its own, so calls
 * must not overlap.
 */
#include "server/cluster/RedisDirectory.h"

#include <charconv>
#include <memory>

#include <hiredis/hiredis.h>

namespace sk::rooms {

namespace {

constexpr const char* kProc = "skarvel:proc:";
constexpr const char* kRooms = "skarvel:rooms:";
constexpr const char* kName = "skarvel:name:";
// Seconds, then microseconds: half a second, used both for connecting and for each wait on the
// socket afterwards.
constexpr timeval kTimeout{0, 500000};

// Compare and delete in one step, so a name that expired and went to another process stays theirs.
constexpr const char* kReleaseScript =
    "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) end return 0";
// The same for every name of a process at once: one round trip however many rooms it held.
constexpr const char* kReleaseAllScript =
    "for _, k in ipairs(KEYS) do if redis.call('get', k) == ARGV[1] then redis.call('del', k) end end return 0";

// Empty fields are kept, so "a||b" gives three and an empty text gives one empty field; the result
// always has a first element.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t bar; (bar = text.find(sep, at)) != std::string::npos; at = bar + 1) out.push_back(text.substr(at, bar - at));
    out.push_back(text.substr(at));
    return out;
}

// The whole text must be a number that fits T: "12x" gives the fallback, and so does "300" when T
// is uint8_t.
template <class T>
T NumberOr(const std::string& text, T fallback) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() ? value : fallback;
}

struct ReplyFree {
    void operator()(redisReply* r) const { freeReplyObject(r); }
};

} // namespace

// Owns one hiredis reply. A nil answer converts to true, because Redis did respond; only a missing
// reply or an error is false. Callers that need a value ask IsString instead.
struct RedisDirectory::Reply {
    std::unique_ptr<redisReply, ReplyFree> r;
    explicit operator bool() const { return r && r->type != REDIS_REPLY_ERROR; }
    bool IsString() const { return r && r->type == REDIS_REPLY_STRING; }
    std::string Text() const { return IsString() ? std::string(r->str, r->len) : std::string{}; }
};

RedisDirectory::~RedisDirectory() { Drop(); }

void RedisDirectory::Drop() {
    if (ctx_) redisFree(ctx_);
    ctx_ = nullptr;
}

bool RedisDirectory::SetUrl(const std::string& url, std::string* error) {
    const std::string scheme = "redis://";
    auto bad = [&](const std::string& why) {
        if (error) *error = "not a directory address (" + why + "): " + url + " (expected redis://HOST:PORT[/DB])";
        return false;
    };
    if (url.rfind(scheme, 0) != 0) return bad("no redis:// in front");
    std::string rest = url.substr(scheme.size());
    db_ = 0;
    if (const size_t slash = rest.find('/'); slash != std::string::npos) {
        // "/2" selects database 2; a slash with nothing after it parses to -1 and is refused
        // below.
        db_ = NumberOr(rest.substr(slash + 1), -1);
        if (db_ < 0 || db_ > 15) return bad("database is not 0..15");
        rest.resize(slash);
    }
    // The last colon splits host from port, so a host that has colons itself stays whole:
    // "::1:6379" gives "::1" and 6379.
    const size_t colon = rest.rfind(':');
    if (colon == std::string::npos || colon == 0) return bad("no HOST:PORT");
    host_ = rest.substr(0, colon);
    port_ = NumberOr(rest.substr(colon + 1), 0);
    if (port_ <= 0 || port_ > 65535) return bad("port is not 1..65535");
    url_ = url;
    return true;
}

bool RedisDirectory::Connect(std::string* error) {
    if (ctx_) return true;
    ctx_ = redisConnectWithTimeout(host_.c_str(), port_, kTimeout);
    if (!ctx_ || ctx_->err) {
        if (error) *error = "cannot reach the directory at " + url_ + (ctx_ ? std::string(": ") + ctx_->errstr : "");
        Drop();
        return false;
    }
    redisSetTimeout(ctx_, kTimeout);
    // A new connection starts in database 0, so any other has to be selected each time. Command
    // calls Connect again, but that returns at once because ctx_ is already set.
    if (db_ != 0 && !Command({"SELECT", std::to_string(db_)})) {
        if (error) *error = "the directory at " + url_ + " refused database " + std::to_string(db_);
        Drop();
        return false;
    }
    return true;
}

RedisDirectory::Reply RedisDirectory::Command(const std::vector<std::string>& args) {
    if (!Connect()) return {};
    // Each argument goes with its length, so a room name may hold spaces or zero bytes without
    // being split or cut. The pointers look into args, which outlives the call.
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    Reply reply{std::unique_ptr<redisReply, ReplyFree>(static_cast<redisReply*>(
        redisCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), lengths.data())))};
    if (!reply.r) Drop();   // the link broke: connect again next time
    return reply;
}

bool RedisDirectory::Publish(const Process& self, const std::vector<RoomRecord>& rooms, uint32_t ttlMs) {
    const std::string ttl = std::to_string(ttlMs);
    const std::string value = self.address + "|" + std::to_string(self.load) + "|" + std::to_string(rooms.size());
    if (!Command({"SET", kProc + self.id, value, "PX", ttl})) return false;
    // The room hash is written whole in one transaction, so a reader never sees it half empty.
    const std::string roomsKey = kRooms + self.id;
    if (!Command({"MULTI"})) return false;
    // Deleting first removes rooms that closed since the last publish; with no rooms left, the key
    // simply goes. Between MULTI and EXEC Redis only queues these commands.
    Command({"DEL", roomsKey});
    if (!rooms.empty()) {
        std::vector<std::string> hset{"HSET", roomsKey};
        for (const RoomRecord& r : rooms) {
            hset.push_back(r.name);
            hset.push_back(std::string(r.open ? "1" : "0") + "|" + (r.visible ? "1" : "0") + "|" +
                           std::to_string(r.players) + "|" + std::to_string(r.maxPlayers));
        }
        Command(hset);
        Command({"PEXPIRE", roomsKey, ttl});
    }
    if (!Command({"EXEC"})) return false;
    for (const RoomRecord& r : rooms) Command({"SET", kName + r.name, self.id, "PX", ttl});
    return true;
}

std::optional<RedisDirectory::Snapshot> RedisDirectory::Read() {
    Snapshot snap;
    std::vector<std::string> ids;
    std::string cursor = "0";
    do {
        // COUNT is a hint and a page may come back empty before the scan is over, so only a
        // returned cursor of "0" ends the loop.
        Reply page = Command({"SCAN", cursor, "MATCH", std::string(kProc) + "*", "COUNT", "1000"});
        if (!page || page.r->type != REDIS_REPLY_ARRAY || page.r->elements != 2) return std::nullopt;
        cursor = std::string(page.r->element[0]->str, page.r->element[0]->len);
        const redisReply* keys = page.r->element[1];
        for (size_t i = 0; i < keys->elements; ++i)
            ids.emplace_back(std::string(keys->element[i]->str, keys->element[i]->len).substr(std::string(kProc).size()));
    } while (cursor != "0");
    for (const std::string& id : ids) {
        Reply proc = Command({"GET", kProc + id});
        if (!proc.IsString()) continue;   // expired between the scan and now
        const std::vector<std::string> f = Split(proc.Text(), '|');
        // Address and load are required; the room count after them is not used here.
        if (f.size() < 2) continue;
        snap.processes.push_back({id, f[0], NumberOr<uint32_t>(f[1], 0)});
        // The process is already in the snapshot at this point, so one whose room hash is missing
        // is still listed, with no rooms.
        Reply held = Command({"HGETALL", kRooms + id});
        if (!held || held.r->type != REDIS_REPLY_ARRAY) continue;
        // The hash arrives flat, as name, value, name, value, hence the step of two. A value of
        // "1|0|3|8" reads as open, hidden, 3 players of at most 8.
        for (size_t i = 0; i + 1 < held.r->elements; i += 2) {
            RoomRecord r;
            r.name.assign(held.r->element[i]->str, held.r->element[i]->len);
            r.holder = id;
            const std::vector<std::string> v = Split(std::string(held.r->element[i + 1]->str, held.r->element[i + 1]->len), '|');
            if (v.size() != 4) continue;
            r.open = v[0] == "1";
            r.visible = v[1] == "1";
            r.players = NumberOr<uint8_t>(v[2], 0);
            r.maxPlayers = NumberOr<uint8_t>(v[3], 0);
            snap.rooms.push_back(std::move(r));
        }
    }
    return snap;
}

bool RedisDirectory::Reserve(const std::string& room, const std::string& holder, uint32_t ttlMs, bool* reachable) {
    // NX and PX in the same command make the claim and its expiry one step, so a process that dies
    // right after reserving cannot leave the name held forever.
    Reply r = Command({"SET", kName + room, holder, "NX", "PX", std::to_string(ttlMs)});
    if (reachable) *reachable = static_cast<bool>(r);
    return r && r.r->type == REDIS_REPLY_STATUS;   // a name already held answers nil
}

std::optional<std::string> RedisDirectory::Holder(const std::string& room, bool* reachable) {
    Reply r = Command({"GET", kName + room});
    // A nil answer leaves reachable true with no holder, which means the name is free; no reply or
    // an error sets it false, and the missing holder then proves nothing.
    if (reachable) *reachable = static_cast<bool>(r);
    if (!r.IsString()) return std::nullopt;
    return r.Text();
}

void RedisDirectory::Release(const std::string& room, const std::string& holder) {
    Command({"EVAL", kReleaseScript, "1", kName + room, holder});
}

void RedisDirectory::Withdraw(const std::string& self, const std::vector<std::string>& names) {
    // When this first command fails the rest is skipped, so an unresponsive Redis does not cost a
    // stop a second wait; the names then lapse with their expiry.
    if (!Command({"DEL", kProc + self, kRooms + self}) || names.empty()) return;
    // The count tells Redis how many of the following arguments are KEYS; self comes after them
    // and so becomes ARGV[1].
    std::vector<std::string> eval{"EVAL", kReleaseAllScript, std::to_string(names.size())};
    for (const std::string& n : names) eval.push_back(kName + n);
    eval.push_back(self);
    Command(eval);
}

} // namespace sk::rooms
