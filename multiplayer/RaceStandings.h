#pragma once
// Who came where in an online race. Every racer publishes its own outcome as player properties
// (when it finished or went out on the room's shared clock, what it had collected, how far from
// the flag it stood when the race ended, how long it raced and the keys the race paid it), so
// every device orders the same numbers the same way:
//   1. the racers who reached the arrival (or completed the goal), the first to do so first;
//   2. the racers still running when the race ended, by what they collected (stars and fruit),
//      then by how near the flag they stood;
//   3. the racers who went out or left, the last to go out first.
// Ties fall to the lower player number. A racer who leaves the room keeps its row, as it stood.
//
//   RaceStandings standings;
//   standings.Capture(net);                       // every player-properties change
//   int place = standings.PlaceOf(net.LocalPlayer().actorNumber);

#include <string>
#include <vector>

#include "engine/data/FieldCodec.h"

namespace sk::net {
class NetworkService;
struct NetPlayer;
}  // namespace sk::net

namespace sk {
class World;
}

namespace skarvel {

struct RacerStanding {
    int actor = 0;
    std::string name;
    bool finished = false;
    float finishAt = 0.0f;   // shared clock seconds
    bool out = false;        // disqualified, or left the room
    float outAt = 0.0f;
    int stars = 0, pommes = 0, bananes = 0;
    float distance = -1.0f;  // to the flag when the race ended for it; negative: not known
    float time = -1.0f;      // seconds raced; negative: still racing
    int keys = 0;            // keys the race paid (negative: taken)
    bool keysKnown = false;  // published by the racer; otherwise the race's rule
    int place = 0;           // 1-based once ordered
    int seat = 0;            // 0-based by player number: the racer's colour

    int taken() const { return stars + pommes + bananes; }
};

class RaceStandings {
public:
    // Property keys each racer writes for itself.
    static constexpr const char* kFinishAt = "FinishAt";
    static constexpr const char* kOutAt = "OutAt";
    static constexpr const char* kDistance = "Distance";
    static constexpr const char* kRaceTime = "RaceTime";
    static constexpr const char* kKeysWon = "KeysWon";
    static constexpr int kKeysUnknown = -99;   // "KeysWon" before the race has paid anything

    // Sorts the rows into race order and numbers their places.
    static void Order(std::vector<RacerStanding>& rows);

    // Reads every player of the room from its properties; racers who left since keep their last
    // row, counted as out.
    void Capture(const sk::net::NetworkService& net);
    // A new race: no rows.
    void Reset();
    // The race is over: a racer who leaves the room from now on keeps the place it had.
    void Close() { over_ = true; }
    bool over() const { return over_; }

    const std::vector<RacerStanding>& rows() const { return rows_; }
    const RacerStanding* Find(int actor) const;
    // 0 when the racer is not in the standings.
    int PlaceOf(int actor) const;

    // The keys the race pays a racer by its outcome and the room's size: one taken from a racer
    // out, 2 to the others in a room of 2 or 3, 3 in a room of 4.
    static int KeysFor(bool out, int roomSize);
    // "1st", "2nd", "3rd", "4th", ...
    static std::string Ordinal(int place);
    // A racer's own colour, by seat: the same on every screen of the race.
    static sk::Color RacerColor(int seat);
    // The seat of a player of the room: its rank by player number among the racers of the race
    // (those still in the room and those who left it).
    int SeatOf(int actor, const sk::net::NetworkService& net) const;
    // The colour of a player of the room, through the world's standings when there are any.
    static sk::Color ColorOf(const sk::World& world, int actor);
    // The result's headline for a racer still in at the end: the first place's own words, or
    // "You finish 2nd ! You win 2 Keys." for the others.
    static std::string ResultLine(int place, int keysWon);
    // "m:ss.d", or "-" for a negative time.
    static std::string Clock(float seconds);

    // The standings of this run's race: kept by the connection manager, which outlives the race
    // scenes; null without one.
    static RaceStandings* Of(const sk::World& world);

private:
    RacerStanding Read(const sk::net::NetPlayer& player) const;

    std::vector<RacerStanding> rows_;
    int roomSize_ = 0;
    bool over_ = false;
};

}  // namespace skarvel
