// The race's place order, from what each racer published: the finishers by when they finished,
// then the racers still running by what they collected and how near the flag they stood, then the
// racers out, the last to go out first. Ties fall to the lower player number.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/RaceStandings.h"

namespace skarvel::test {
namespace {

// A racer by its outcome: 'F' finished at `at`, 'R' running with `taken` stars and `distance`
// to the flag, 'O' out at `at`.
struct Entry {
    int actor;
    char kind;
    float at = 0.0f;
    int taken = 0;
    float distance = -1.0f;
};

RacerStanding Make(const Entry& e) {
    RacerStanding r;
    r.actor = e.actor;
    r.name = "P" + std::to_string(e.actor);
    r.finished = e.kind == 'F';
    r.out = e.kind == 'O';
    if (r.finished) r.finishAt = e.at;
    if (r.out) r.outAt = e.at;
    r.stars = e.taken;
    r.distance = e.distance;
    return r;
}

struct OrderCase {
    const char* name;
    std::vector<Entry> racers;
    std::vector<int> expected;   // actors, first place first
};

class PlaceOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PlaceOrder, PlacesFollowTheRace) {
    std::vector<RacerStanding> rows;
    for (const Entry& e : GetParam().racers) rows.push_back(Make(e));
    RaceStandings::Order(rows);
    std::vector<int> order;
    for (size_t i = 0; i < rows.size(); ++i) {
        order.push_back(rows[i].actor);
        EXPECT_EQ(rows[i].place, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(order, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(RaceStandings, PlaceOrder, ::testing::Values(
    // The issue as players met it: the racer who had nothing when the other took every star.
    OrderCase{"collectorBeatsEmptyHanded", {{1, 'R', 0, 0, 5.0f}, {2, 'F', 40.0f, 6}}, {2, 1}},
    OrderCase{"finishersByTheirTime", {{1, 'F', 52.0f}, {2, 'F', 41.5f}, {3, 'F', 47.0f}}, {2, 3, 1}},
    OrderCase{"runningByWhatTheyTook", {{1, 'R', 0, 2}, {2, 'R', 0, 5}, {3, 'R', 0, 3}}, {2, 3, 1}},
    OrderCase{"equalTakeByDistanceToTheFlag", {{1, 'R', 0, 2, 30.0f}, {2, 'R', 0, 2, 12.0f}}, {2, 1}},
    OrderCase{"aKnownDistanceBeatsAnUnknownOne", {{1, 'R', 0, 0, -1.0f}, {2, 'R', 0, 0, 80.0f}}, {2, 1}},
    OrderCase{"outLastTheLastOutFirst", {{1, 'O', 10.0f}, {2, 'O', 30.0f}, {3, 'R', 0, 0}}, {3, 2, 1}},
    OrderCase{"runningNearTheFlagStillBehindAFinisher", {{1, 'R', 0, 6, 0.5f}, {2, 'F', 60.0f, 0}}, {2, 1}},
    OrderCase{"aFinisherAndAnOutRacer", {{1, 'O', 5.0f}, {2, 'F', 70.0f}}, {2, 1}},
    OrderCase{"fullTiesFallToThePlayerNumber", {{3, 'R', 0, 1, 9.0f}, {1, 'R', 0, 1, 9.0f}, {2, 'F', 1.0f}}, {2, 1, 3}},
    OrderCase{"allFourKinds", {{1, 'O', 20.0f}, {2, 'R', 0, 1, 50.0f}, {3, 'F', 33.0f}, {4, 'R', 0, 1, 20.0f}}, {3, 4, 2, 1}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(RaceStandings, SeatsFollowThePlayerNumberWhateverThePlace) {
    std::vector<RacerStanding> rows = {Make({7, 'R'}), Make({2, 'F', 3.0f}), Make({5, 'O', 1.0f})};
    RaceStandings::Order(rows);
    // Colour seats are by player number, so a racer wears the same colour on every device.
    for (const RacerStanding& r : rows) EXPECT_EQ(r.seat, r.actor == 2 ? 0 : r.actor == 5 ? 1 : 2) << r.actor;
}

TEST(RaceStandings, WordsForAPlace) {
    EXPECT_EQ(RaceStandings::ResultLine(1, 2), "You finish in 1 first place ! You win 2 Keys.");
    EXPECT_EQ(RaceStandings::ResultLine(2, 2), "You finish 2nd ! You win 2 Keys.");
    EXPECT_EQ(RaceStandings::ResultLine(3, 3), "You finish 3rd ! You win 3 Keys.");
    EXPECT_EQ(RaceStandings::Ordinal(4), "4th");
    EXPECT_EQ(RaceStandings::Ordinal(11), "11th");
    EXPECT_EQ(RaceStandings::Ordinal(21), "21st");
    EXPECT_EQ(RaceStandings::Clock(62.34f), "1:02.3");
    EXPECT_EQ(RaceStandings::Clock(-1.0f), "-");
}

}  // namespace
}  // namespace skarvel::test
