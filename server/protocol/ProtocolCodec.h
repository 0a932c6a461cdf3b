#pragma once
// Encoding and decoding of whole messages: one type byte (the message's position in its
// direction's variant), then its fields. Decoding returns nothing for any malformed input.

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "server/protocol/ClientMessages.h"
#include "server/protocol/ServerMessages.h"
#include "server/protocol/WireWriter.h"

namespace sk::proto {

template <class T, class V>
struct IndexIn;
template <class T, class... Ts>
struct IndexIn<T, std::variant<Ts...>> {
    static constexpr uint8_t value = [] {
        constexpr bool hits[] = {std::is_same_v<T, Ts>...};
        for (uint8_t i = 0; i < sizeof...(Ts); ++i)
            if (hits[i]) return i;
        return uint8_t{0xFF};
    }();
};

// The type byte of a message of either direction.
template <class T>
constexpr uint8_t TypeByte() {
    constexpr uint8_t c = IndexIn<T, ClientMessage>::value;
    constexpr uint8_t s = IndexIn<T, ServerMessage>::value;
    static_assert((c == 0xFF) != (s == 0xFF), "a message belongs to exactly one direction");
    return c != 0xFF ? c : s;
}

// Replaces `out` with the encoded message.
template <class T>
void Encode(const T& message, std::vector<uint8_t>& out) {
    out.clear();
    WireWriter w(out);
    w.U8(TypeByte<T>());
    T::Fields(w, message);
}

// Encodes whichever message the variant holds.
void EncodeAny(const ClientMessage& message, std::vector<uint8_t>& out);
void EncodeAny(const ServerMessage& message, std::vector<uint8_t>& out);

// A client's message, or nothing when the bytes are malformed or break the client bounds.
std::optional<ClientMessage> DecodeClientMessage(const uint8_t* data, size_t size);
// A server's message, or nothing when the bytes are malformed.
std::optional<ServerMessage> DecodeServerMessage(const uint8_t* data, size_t size);

} // namespace sk::proto
