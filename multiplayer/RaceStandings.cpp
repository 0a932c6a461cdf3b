/*
 * Turns the properties each player publishes into a ranked table of racers. Capture reads the
 * players now in the room, carries over the rows of those who left and has Order number seats and
 * places before it replaces rows_. The rows, the room size and the over_ flag last from one
 * capture to the next, which keeps departed racers in the table and the key rewards steady once
 * the race is over. The remaining functions look racers up or turn places, seats and times into
 * text and colours.
 */
#include "multiplayer/RaceStandings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "multiplayer/PunManager.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {

bool Number(const sk::net::Properties& props, const char* key, float& out) {
    auto it = props.find(key);
    if (it == props.end()) return false;
    if (const float* f = std::get_if<float>(&it->second)) out = *f;
    else if (const int* i = std::get_if<int>(&it->second)) out = static_cast<float>(*i);
    else return false;
    // On a false return `out` may already hold a NaN or an infinity, so Read puts -1 back into the
    // distance and the time.
    return std::isfinite(out);
}

// Missing, unreadable and negative counts all become 0, and fractions are cut: 2.9 gives 2.
int Count(const sk::net::Properties& props, const char* key) {
    float v = 0.0f;
    return Number(props, key, v) ? std::max(0, static_cast<int>(v)) : 0;
}

bool Flag(const sk::net::Properties& props, const char* key) {
    auto it = props.find(key);
    if (it == props.end()) return false;
    // Only a true bool counts; a number 1 reads as false.
    const bool* b = std::get_if<bool>(&it->second);
    return b && *b;
}

// Race order: finishers by when, then the running by progress, then the out by when (last first).
bool Ahead(const RacerStanding& a, const RacerStanding& b) {
    // Group 0 has finished, 1 is still running, 2 is out; a lower group is ahead whatever the
    // other figures say.
    const int ga = a.finished ? 0 : a.out ? 2 : 1;
    const int gb = b.finished ? 0 : b.out ? 2 : 1;
    if (ga != gb) return ga < gb;
    if (ga == 0 && a.finishAt != b.finishAt) return a.finishAt < b.finishAt;
    // The longer a racer lasted the better: out at 50 ranks ahead of out at 30.
    if (ga == 2 && a.outAt != b.outAt) return a.outAt > b.outAt;
    if (ga == 1) {
        if (a.taken() != b.taken()) return a.taken() > b.taken();
        // A distance nobody published counts as the farthest.
        const bool ka = a.distance >= 0.0f, kb = b.distance >= 0.0f;
        if (ka != kb) return ka;
        if (ka && a.distance != b.distance) return a.distance < b.distance;
    }
    // The actor number settles what is still equal, so distinct racers never tie and the same data
    // gives the same order on every device.
    return a.actor < b.actor;
}

}  // namespace

void RaceStandings::Order(std::vector<RacerStanding>& rows) {
    // Seats follow the actor numbers and are set before the race order is applied: actors 5, 2 and
    // 9 get seats 1, 0 and 2 whatever their places. Places count from 1.
    std::sort(rows.begin(), rows.end(), [](const RacerStanding& a, const RacerStanding& b) { return a.actor < b.actor; });
    for (size_t i = 0; i < rows.size(); ++i) rows[i].seat = static_cast<int>(i);
    std::stable_sort(rows.begin(), rows.end(), Ahead);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].place = static_cast<int>(i) + 1;
}

RacerStanding RaceStandings::Read(const sk::net::NetPlayer& player) const {
    const sk::net::Properties& p = player.properties;
    RacerStanding r;
    r.actor = player.actorNumber;
    r.name = player.nickname;
    float at = -1.0f;
    // A negative arrival time means not finished; 0 is a valid one.
    r.finished = Number(p, kFinishAt, at) && at >= 0.0f;
    if (r.finished) r.finishAt = at;
    at = -1.0f;
    r.out = Flag(p, "PlayerOut");
    if (r.out && Number(p, kOutAt, at)) r.outAt = at;
    // A racer out after it finished (a late hit) keeps its arrival.
    if (r.finished) r.out = false;
    r.stars = Count(p, "Stars");
    r.pommes = Count(p, "Pomme");
    r.bananes = Count(p, "Banane");
    if (!Number(p, kDistance, r.distance)) r.distance = -1.0f;
    if (!Number(p, kRaceTime, r.time)) r.time = -1.0f;
    float keys = 0.0f;
    r.keysKnown = Number(p, kKeysWon, keys) && static_cast<int>(keys) != kKeysUnknown;
    // Without a published figure the reward comes from the rule. This must follow the clearing of
    // `out` above, or a finisher hit late would be given the loser's -1.
    r.keys = r.keysKnown ? static_cast<int>(keys) : KeysFor(r.out, roomSize_);
    return r;
}

void RaceStandings::Capture(const sk::net::NetworkService& net) {
    // Outside a room the last table stays as it is, still readable after the room is left.
    if (!net.InRoom()) return;
    const auto& players = net.Players();
    // Set before Read, which needs it for the rewards. Once the race is over it is frozen, so
    // players leaving afterwards do not change what was won.
    if (!over_) roomSize_ = static_cast<int>(players.size());
    std::vector<RacerStanding> next;
    for (const sk::net::NetPlayer& p : players) next.push_back(Read(p));
    // Racers who left stay where they stood, out unless they had finished.
    for (const RacerStanding& old : rows_) {
        if (std::any_of(next.begin(), next.end(), [&](const RacerStanding& r) { return r.actor == old.actor; })) continue;
        RacerStanding gone = old;
        // After the end a departure changes nothing. Before it, the racer is out as of now, which
        // ranks it ahead of those who went out earlier.
        if (!over_ && !gone.finished && !gone.out) {
            gone.out = true;
            gone.outAt = static_cast<float>(net.Time());
            if (!gone.keysKnown) gone.keys = KeysFor(true, roomSize_);
        }
        next.push_back(gone);
    }
    Order(next);
    // Replaced last, because the loop above still reads the old rows.
    rows_ = std::move(next);
}

// Needed between races: Capture would otherwise carry the previous racers over as players who
// left.
void RaceStandings::Reset() {
    rows_.clear();
    roomSize_ = 0;
    over_ = false;
}

// The pointer leads into rows_, so the next Capture or Reset makes it invalid.
const RacerStanding* RaceStandings::Find(int actor) const {
    for (const RacerStanding& r : rows_)
        if (r.actor == actor) return &r;
    return nullptr;
}

// Places start at 1, so 0 means an unknown racer.
int RaceStandings::PlaceOf(int actor) const {
    const RacerStanding* r = Find(actor);
    return r ? r->place : 0;
}

// Two or three racers play for 2 keys, four for 3, and other sizes for none; being out costs one
// key at any size.
int RaceStandings::KeysFor(bool out, int roomSize) {
    if (out) return -1;
    if (roomSize == 2 || roomSize == 3) return 2;
    if (roomSize == 4) return 3;
    return 0;
}

std::string RaceStandings::Ordinal(int place) {
    const int tens = place % 100;
    const char* suffix = "th";
    // 11, 12 and 13 keep "th" in every hundred: 21 gives "21st", but 11 gives "11th" and 112 gives
    // "112th".
    if (tens < 11 || tens > 13) {
        if (place % 10 == 1) suffix = "st";
        else if (place % 10 == 2) suffix = "nd";
        else if (place % 10 == 3) suffix = "rd";
    }
    return std::to_string(place) + suffix;
}

std::string RaceStandings::ResultLine(int place, int keysWon) {
    const std::string keys = " You win " + std::to_string(keysWon) + " Keys.";
    // Place 0, an unknown racer, also takes this wording. Place 3 with 2 keys gives "You finish
    // 3rd ! You win 2 Keys."
    if (place <= 1) return "You finish in 1 first place !" + keys;
    return "You finish " + Ordinal(place) + " !" + keys;
}

sk::Color RaceStandings::RacerColor(int seat) {
    // Light enough to read on the dark panels, and none of them the winner's green or the red of
    // a loss.
    static const sk::Color kSeats[] = {
        {0.35f, 0.75f, 1.0f, 1.0f},   // sky
        {1.0f, 0.78f, 0.25f, 1.0f},   // amber
        {1.0f, 0.45f, 0.8f, 1.0f},    // pink
        {0.75f, 0.6f, 1.0f, 1.0f},    // lilac
    };
    // Negative seats take the first colour and seats past the fourth start over: seat 5 gives 5 %
    // 4 = 1, amber.
    return kSeats[static_cast<size_t>(std::max(seat, 0)) % 4];
}

// Counts racers in the table together with players in the room, so it works before the first
// Capture, and a departure does not shift colours. Rows 1 and 3 with players 3 and 4 merge to 1,
// 3, 4, which puts actor 4 in seat 2. An unknown actor gets seat 0.
int RaceStandings::SeatOf(int actor, const sk::net::NetworkService& net) const {
    std::vector<int> actors;
    for (const RacerStanding& r : rows_) actors.push_back(r.actor);
    for (const sk::net::NetPlayer& p : net.Players()) actors.push_back(p.actorNumber);
    std::sort(actors.begin(), actors.end());
    actors.erase(std::unique(actors.begin(), actors.end()), actors.end());
    const auto it = std::find(actors.begin(), actors.end(), actor);
    return it == actors.end() ? 0 : static_cast<int>(it - actors.begin());
}

sk::Color RaceStandings::ColorOf(const sk::World& world, int actor) {
    const auto* net = world.Get<sk::net::NetworkService>();
    if (!net) return RacerColor(0);
    // Stands in when there is no connection manager: with no rows, seats come from the room's
    // players alone.
    static const RaceStandings kNone;
    const RaceStandings* s = Of(world);
    return RacerColor((s ? *s : kNone).SeatOf(actor, *net));
}

std::string RaceStandings::Clock(float seconds) {
    if (seconds < 0.0f) return "-";
    // Rounded once, in tenths, before splitting, so 59.97 becomes 600 tenths and reads "1:00.0",
    // not "0:60.0". 83.46 becomes 835 tenths and reads "1:23.5".
    const int tenths = static_cast<int>(std::lround(seconds * 10.0f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%d", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return buf;
}

// The table belongs to the surviving PunManager, so the pointer must not be kept beyond it; null
// when there is no instance.
RaceStandings* RaceStandings::Of(const sk::World& world) {
    PunManager* pun = PunManager::Instance(world);
    return pun ? &pun->standings : nullptr;
}

}  // namespace skarvel
