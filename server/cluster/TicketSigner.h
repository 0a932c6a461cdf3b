#pragma once
// The tickets a process of the cluster hands a client it sends elsewhere: which room, which
// process holds it, until when, and a nonce so that each one is spent once. They are signed with
// the key every process of the cluster shares (HMAC-SHA256), so a client can neither make one up
// nor change the room or the process it names.

#include <cstdint>
#include <optional>
#include <string>

namespace sk::rooms {

struct Ticket {
    enum class Kind : uint8_t { Create, Join, JoinRandom };
    Kind kind = Kind::Join;
    std::string process;      // the id of the process that holds (or will hold) the room
    int64_t expiresMs = 0;    // wall clock, milliseconds since 1970
    std::string nonce;
    uint8_t maxPlayers = 0;   // Create only: the room's options
    bool visible = true, open = true;
    std::string room;
};

class TicketSigner {
public:
    explicit TicketSigner(std::string key) : key_(std::move(key)) {}

    // The ticket as text: the signature, then the fields (the room's name last, as it is).
    std::string Sign(const Ticket& ticket) const;
    // The ticket, when `text` is well formed and signed with our key; its expiry is the caller's.
    std::optional<Ticket> Verify(const std::string& text) const;

    // A fresh nonce from the system's random source.
    static std::string Nonce();
    // Reads the cluster's key from a file (surrounding white space dropped); empty, with the
    // reason in `error`, when it cannot be read or is too short to be a key. The key is never
    // part of the reason.
    static std::string ReadKeyFile(const std::string& path, std::string* error);
    static constexpr size_t kMinKeyBytes = 16;

private:
    std::string Mac(const std::string& payload) const;
    std::string key_;
};

} // namespace sk::rooms
