/*
 * Turns packets into message variants, with byte 0 as the tag that selects the alternative, and
 * encodes variants by visiting them. The client and server entry points share the templates and
 * differ in the variant and the decoding bounds.
 */
#include "server/protocol/ProtocolCodec.h"

#include <utility>

#include "server/protocol/WireReader.h"

namespace sk::proto {

namespace {

template <class Variant, size_t... I>
std::optional<Variant> DecodeTagged(uint8_t tag, WireReader& r, std::index_sequence<I...>) {
    std::optional<Variant> out;
    auto tryOne = [&](auto index) {
        constexpr size_t k = decltype(index)::value;
        // At most one index equals the tag: 4 selects CreateRoom among client messages, and a tag
        // past the last alternative leaves out empty.
        if (tag != k) return;
        std::variant_alternative_t<k, Variant> m;
        // Leftover bytes make the packet invalid even when all fields were read.
        if (decltype(m)::Fields(r, m) && r.Done()) out.emplace(std::in_place_index<k>, std::move(m));
    };
    (tryOne(std::integral_constant<size_t, I>{}), ...);
    return out;
}

template <class Variant>
std::optional<Variant> Decode(const uint8_t* data, size_t size, const WireBounds& bounds) {
    // Must precede the read of data[0], and keeps size - 1 from wrapping at zero.
    if (data == nullptr || size == 0 || size > bounds.maxPacket) return std::nullopt;
    WireReader r(data + 1, size - 1, bounds);
    return DecodeTagged<Variant>(data[0], r, std::make_index_sequence<std::variant_size_v<Variant>>{});
}

template <class Variant>
void EncodeVariant(const Variant& message, std::vector<uint8_t>& out) {
    std::visit([&out](const auto& m) { Encode(m, out); }, message);
}

} // namespace

void EncodeAny(const ClientMessage& message, std::vector<uint8_t>& out) { EncodeVariant(message, out); }
void EncodeAny(const ServerMessage& message, std::vector<uint8_t>& out) { EncodeVariant(message, out); }

std::optional<ClientMessage> DecodeClientMessage(const uint8_t* data, size_t size) {
    return Decode<ClientMessage>(data, size, kClientBounds);
}

std::optional<ServerMessage> DecodeServerMessage(const uint8_t* data, size_t size) {
    return Decode<ServerMessage>(data, size, kServerBounds);
}

} // namespace sk::proto
