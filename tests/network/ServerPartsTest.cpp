// The server's small pieces: cleaning what players will read, and the flood budget.
#include <gtest/gtest.h>

#include "server/FloodGuard.h"
#include "server/TextCleaner.h"

namespace sk::rooms {
namespace {

// Checks CleanText against a table of inputs, size limits and results, and a FloodGuard against a
// run of made-up times, with no clock or network involved.
struct CleanCase { const char* name; std::string in; size_t max; std::string out; };

class CleanedText : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanedText, KeepsOnlyWhatOthersCanRead) { EXPECT_EQ(CleanText(GetParam().in, GetParam().max), GetParam().out); }

// The limit counts bytes but never splits a character: the accented word is 4 bytes long, so a
// limit of 3 drops its last letter whole.
INSTANTIATE_TEST_SUITE_P(TextCleaner, CleanedText, ::testing::Values(
    CleanCase{"plain", "Ana", 32, "Ana"},
    CleanCase{"controls", "\x01" "A\tn\na\x7f", 32, "Ana"},
    CleanCase{"c1Controls", "A\xC2\x85na", 32, "Ana"},
    CleanCase{"brokenUtf8", "A\xC3na\xE2\x82", 32, "Ana"},
    CleanCase{"cutOnACharacter", "Zo\xC3\xA9", 3, "Zo"},
    CleanCase{"keepsAccents", "Zo\xC3\xA9", 4, "Zo\xC3\xA9"},
    CleanCase{"trimmed", "  Ana  ", 32, "Ana"},
    CleanCase{"onlySpaces", "   ", 32, ""}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(FloodGuard, DropsPastTheBudgetThenDisconnectsAndForgivesTheNextSecond) {
    FloodGuard g;
    // With limits 3 and 5, calls one to three pass, the fourth is dropped and the fifth
    // disconnects; at 11.0, a second after the first, a call is accepted again.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Count(10.0, 3, 5), FloodGuard::Verdict::Accept);
    EXPECT_EQ(g.Count(10.1, 3, 5), FloodGuard::Verdict::Drop);
    EXPECT_EQ(g.Count(10.2, 3, 5), FloodGuard::Verdict::Disconnect);
    EXPECT_EQ(g.Count(11.0, 3, 5), FloodGuard::Verdict::Accept);
}

} // namespace
} // namespace sk::rooms
