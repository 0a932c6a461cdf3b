// The protocol codec: every message survives a round trip, malformed input is refused whole, and
// no mutation of a valid message can make the decoder fault or accept something it cannot
// encode back.
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "server/protocol/ProtocolCodec.h"

namespace sk::proto {
namespace {

// The order matters: DecodedFieldsKeepTheirValues picks the RemoteCall by its position, 8 counting
// from 0, so add new samples after it. The values cover a name with a two-byte UTF-8 letter, a
// negative integer, and properties of type bool, integer, float and monostate.
std::vector<ClientMessage> ClientSamples() {
    return {
        c2s::Hello{kProtocolVersion, "Zoé", "user-1"},
        c2s::CreateRoom{"A4-1234", 4, true, false},
        c2s::JoinRoom{"A4-1234"},
        c2s::LeaveRoom{},
        c2s::SetPlayerProps{2, {{"IsPlayerReady", true}, {"PlayerLives", int32_t{3}}, {"Gone", std::monostate{}}}},
        c2s::SetRoomProps{{{"StartTime", 12.5f}}},
        c2s::Spawn{200001, "Perso", {1, 2, 3}, {0.5f, 0.5f, 0.5f, 0.5f}, true},
        c2s::TransferOwnership{200001, 3},
        c2s::RemoteCall{200001, CallTarget::AllBuffered, "RpcSignalPointArriver",
                        {std::string("Zoé"), int32_t{-7}, true, glm::vec3{1, -2, 3}, ViewRef{100002}}},
        c2s::StreamStates{3.25, {{100001, {1, 2, 3}, {1, 0, 0, 0}}, {100002, {4, 5, 6}, {0, 1, 0, 0}}}},
        c2s::Ping{1.5},
    };
}

// JoinedRoom is filled field by field because it nests lists: one player carries a property and
// the other has none, so both a filled and an empty inner list are encoded.
std::vector<ServerMessage> ServerSamples() {
    s2c::JoinedRoom joined;
    joined.created = true;
    joined.name = "A4-1234";
    joined.maxPlayers = 2;
    joined.yourActor = 2;
    joined.masterActor = 1;
    joined.players = {{1, "Ana", "u1", {{"IsPlayerReady", false}}}, {2, "Bo", "u2", {}}};
    joined.roomProps = {{"StartTime", 3.0f}};
    joined.scene = "MainGame";
    return {
        s2c::Welcome{10.0, "user-3"},
        s2c::RoomList{{{"A4-1234", true, true, false, 1, 2}, {"B1-1000", false, true, true, 0, 4}}},
        s2c::OpFailed{Request::JoinRoom, Reason::RoomFull},
        joined,
        s2c::PlayerProps{1, {{"Vie", int32_t{2}}, {"Stars", std::monostate{}}}},
        s2c::Spawned{100001, 0, 1, "Fruit", {0, 1, 0}, {1, 0, 0, 0}},
        s2c::RpcEvent{1, 100001, "StartGame", {}},
        s2c::StreamEvent{{{1, 2.5, {{100001, {1, 2, 3}, {1, 0, 0, 0}}}}, {2, 2.51, {{200001, {4, 5, 6}, {0, 1, 0, 0}}}}}},
        s2c::Refused{Request::Destroy, Reason::NotAllowed},
    };
}

// V is one of the two message variants. One helper thus serves both directions, and every test
// compares messages through the bytes it returns.
template <class V>
std::vector<uint8_t> Bytes(const V& m) {
    std::vector<uint8_t> out;
    EncodeAny(m, out);
    return out;
}

TEST(ProtocolCodec, EveryMessageSurvivesARoundTrip) {
    for (const ClientMessage& m : ClientSamples()) {
        const auto bytes = Bytes(m);
        auto back = DecodeClientMessage(bytes.data(), bytes.size());
        ASSERT_TRUE(back) << "client message " << m.index();
        // A message must come back as the same alternative of the variant, not merely as something
        // that decodes.
        EXPECT_EQ(back->index(), m.index());
        // The comparison is made on re-encoded bytes, so the message types need no equality
        // operator. It cannot notice a value that the encoder leaves out both times, which is why
        // the next test looks at decoded fields directly.
        EXPECT_EQ(Bytes(*back), bytes);
    }
    for (const ServerMessage& m : ServerSamples()) {
        const auto bytes = Bytes(m);
        auto back = DecodeServerMessage(bytes.data(), bytes.size());
        ASSERT_TRUE(back) << "server message " << m.index();
        EXPECT_EQ(Bytes(*back), bytes);
    }
}

TEST(ProtocolCodec, DecodedFieldsKeepTheirValues) {
    // Sample 8 is the RemoteCall, the message whose argument list mixes the most types.
    const auto bytes = Bytes(ClientMessage{ClientSamples()[8]});
    auto back = DecodeClientMessage(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    // std::get throws if the decoded message is another type, and gtest reports that as a failure
    // of this test.
    const auto& call = std::get<c2s::RemoteCall>(*back);
    EXPECT_EQ(call.target, CallTarget::AllBuffered);
    EXPECT_EQ(call.method, "RpcSignalPointArriver");
    // This must be fatal, because the lines below index the arguments up to 4.
    ASSERT_EQ(call.args.size(), 5u);
    EXPECT_EQ(std::get<std::string>(call.args[0]), "Zoé");
    EXPECT_EQ(std::get<int32_t>(call.args[1]), -7);
    EXPECT_TRUE(std::get<bool>(call.args[2]));
    EXPECT_EQ(std::get<glm::vec3>(call.args[3]), glm::vec3(1, -2, 3));
    // A view reference has to stay a ViewRef. Decoded as a plain integer with the same number, it
    // would make std::get throw.
    EXPECT_EQ(std::get<ViewRef>(call.args[4]).id, 100002);
}

// The bytes come from a plain function pointer, which a lambda converts to only when it captures
// nothing. Each case is therefore built when its test runs. The name becomes part of the gtest
// test name, so it must be unique and made of characters allowed there.
struct MalformedCase {
    const char* name;
    std::vector<uint8_t> (*make)();
};

// Taking a ClientMessage makes a bare struct such as c2s::JoinRoom convert to the variant first.
// Calling Bytes directly would deduce the struct itself as V.
std::vector<uint8_t> Encoded(const ClientMessage& m) { return Bytes(m); }

class MalformedClientMessage : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedClientMessage, IsRefusedWhole) {
    // In the empty case the size is 0 and data() may be null, so the decoder has to check the
    // length before it reads anything.
    const std::vector<uint8_t> bytes = GetParam().make();
    EXPECT_FALSE(DecodeClientMessage(bytes.data(), bytes.size()));
}

// Most cases start from a valid encoding and spoil one thing. The patched offsets follow the wire
// layout: byte 0 is the message type, and in a RemoteCall the four bytes of the view id follow,
// which puts the target at byte 5. If the layout changes, the offsets must change too, or a case
// may be refused for some other reason than its name says.
INSTANTIATE_TEST_SUITE_P(ProtocolCodec, MalformedClientMessage, ::testing::Values(
    MalformedCase{"empty", [] { return std::vector<uint8_t>{}; }},
    MalformedCase{"unknownType", [] { return std::vector<uint8_t>{200}; }},
    MalformedCase{"truncated", [] { auto b = Encoded(c2s::JoinRoom{"A4-1234"}); b.pop_back(); return b; }},
    MalformedCase{"trailingBytes", [] { auto b = Encoded(c2s::LeaveRoom{}); b.push_back(0); return b; }},
    MalformedCase{"nameTooLong", [] { return Encoded(c2s::JoinRoom{std::string(65, 'x')}); }},
    MalformedCase{"stringLongerThanPacket", [] { auto b = Encoded(c2s::JoinRoom{"ab"}); b[1] = 60; return b; }},
    MalformedCase{"nanPosition", [] {
        // Only x is not a number. One bad component is enough for the whole message to be refused.
        return Encoded(c2s::Spawn{100001, "Perso", {std::nanf(""), 0, 0}, {1, 0, 0, 0}, false}); }},
    MalformedCase{"infiniteTime", [] { return Encoded(c2s::Ping{std::numeric_limits<double>::infinity()}); }},
    MalformedCase{"boolNotZeroOrOne", [] { auto b = Encoded(c2s::SetRoomFlags{true, true}); b[1] = 7; return b; }},
    MalformedCase{"badCallTarget", [] { auto b = Encoded(c2s::RemoteCall{1, CallTarget::All, "M", {}}); b[5] = 9; return b; }},
    MalformedCase{"tooManyArguments", [] {
        // The parentheses matter: they ask for 17 copies of one argument, where braces would make
        // a list of two.
        return Encoded(c2s::RemoteCall{1, CallTarget::All, "M", ArgList(17, int32_t{1})}); }},
    MalformedCase{"tooManyProperties", [] {
        PropList many;
        // The keys run from k0 to k32 and are all different, so the list is refused for its 33
        // entries and not for a repeated key.
        for (int i = 0; i < 33; ++i) many.push_back({"k" + std::to_string(i), int32_t{i}});
        return Encoded(c2s::SetRoomProps{many}); }},
    MalformedCase{"emptyPropertyKey", [] { return Encoded(c2s::SetRoomProps{{{"", true}}}); }},
    MalformedCase{"badPropertyTag", [] { auto b = Encoded(c2s::SetRoomProps{{{"k", true}}}); b[6] = 9; return b; }},
    MalformedCase{"tooManyStates", [] {
        return Encoded(c2s::StreamStates{0, std::vector<ObjectState>(65)}); }},
    MalformedCase{"largerThanAClientMessage", [] { return std::vector<uint8_t>(4097, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// What the decoders must hold on any input: no fault, and whatever they accept encodes back to
// exactly the bytes they were given (nothing is read that is not written).
void CheckDecoders(const std::vector<uint8_t>& bytes) {
    // Refusing the input is always an acceptable answer, so only accepted messages are checked. An
    // ASSERT returns from this function alone, so a caller in a loop has to look at
    // HasFatalFailure itself.
    if (auto m = DecodeClientMessage(bytes.data(), bytes.size())) {
        ASSERT_EQ(Bytes(*m), bytes);
    }
    // The same bytes go to both decoders, whichever side the seed came from.
    if (auto m = DecodeServerMessage(bytes.data(), bytes.size())) {
        ASSERT_EQ(Bytes(*m), bytes);
    }
}

TEST(ProtocolCodec, SeededMutationsNeverFaultTheDecoders) {
    std::vector<std::vector<uint8_t>> seeds;
    for (const auto& m : ClientSamples()) seeds.push_back(Bytes(m));
    for (const auto& m : ServerSamples()) seeds.push_back(Bytes(m));
    // The fixed seed makes a failing round repeat on the next run with the same standard library.
    // The generator's output is standardised, but the distribution's mapping is not.
    std::mt19937 rng(20240611);
    // Gives an index from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest
    // size_t.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 20000; ++round) {
        std::vector<uint8_t> b = seeds[pick(seeds.size())];
        const int edits = 1 + static_cast<int>(pick(4));
        // Truncation can leave nothing behind. The loop then stops, because most edits would call
        // pick with a size of 0.
        for (int e = 0; e < edits && !b.empty(); ++e) {
            switch (pick(5)) {
            case 0: b[pick(b.size())] ^= static_cast<uint8_t>(1u << pick(8)); break;        // flip a bit
            case 1: b[pick(b.size())] = static_cast<uint8_t>(pick(256)); break;             // new byte
            // The extra 1 lets the new length be anything from 0 up to the full size, so this edit
            // may also change nothing.
            case 2: b.resize(pick(b.size() + 1)); break;                                   // truncate
            // Here the extra 1 allows inserting behind the last byte, which gives a message with
            // trailing data.
            case 3: b.insert(b.begin() + static_cast<long>(pick(b.size() + 1)), static_cast<uint8_t>(pick(256))); break;
            case 4: b[pick(b.size())] = 0xFF; break;                                       // large length
            }
        }
        CheckDecoders(b);
        // Stops at the first bad round and names it, so that one fault does not fill the log with
        // thousands of failures.
        if (HasFatalFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

} // namespace
} // namespace sk::proto
