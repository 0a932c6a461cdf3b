/*
 * Answers questions about one room by scanning its member and object lists, and changes just two
 * things: the actor counter and the store of buffered calls. Nothing here sends; callers act on
 * the results. PlayerEntryOf and ToList turn live state into the structures that go on the wire.
 */
#include "server/Room.h"

#include <algorithm>
#include <unordered_set>

#include "server/TextCleaner.h"

namespace sk::rooms {

bool Room::HasActor(int32_t actor) const {
    return std::any_of(members.begin(), members.end(), [actor](const ClientSession* m) { return m->actor == actor; });
}

proto::RoomEntry Room::Entry(bool removed) const {
    proto::RoomEntry e;
    e.name = name;
    e.open = open;
    e.visible = visible;
    e.removed = removed;
    e.playerCount = static_cast<uint8_t>(members.size());
    e.maxPlayers = maxPlayers;
    return e;
}

int32_t Room::TakeActor(int32_t maxActor) {
    // Once the counter has passed maxActor it stays there, so later calls scan. With maxActor 3
    // and members 1 and 3, the answer is 2, unless a remaining object's id divided by
    // kViewsPerActor gives 2.
    if (nextActor <= maxActor) return nextActor++;
    std::unordered_set<int32_t> used;
    for (const ClientSession* m : members) used.insert(m->actor);
    for (const auto& [id, o] : objects) used.insert(id / proto::kViewsPerActor);
    for (int32_t a = 1; a <= maxActor; ++a)
        if (!used.contains(a)) return a;
    return 0;
}

std::string Room::UniqueNickname(const ClientSession& s, const std::string& wanted, size_t maxBytes) const {
    auto taken = [&](const std::string& name) {
        return std::any_of(members.begin(), members.end(),
                           [&](const ClientSession* m) { return m != &s && m->roomNickname == name; });
    };
    // An empty name is returned as is, even if another member has one too.
    if (wanted.empty() || !taken(wanted)) return wanted;
    for (size_t n = 2;; ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        // With maxBytes 32, the suffix " (2)" leaves 28 for the name; maxBytes must exceed the
        // suffix length.
        const std::string name = CleanText(wanted, maxBytes - suffix.size()) + suffix;
        if (!taken(name)) return name;
    }
}

namespace {
// Lowers the running total by the bytes removed, so total must be the one kept for calls.
template <class Pred>
size_t DropBuffered(std::vector<BufferedCall>& calls, size_t& total, Pred pred) {
    size_t dropped = 0;
    std::erase_if(calls, [&](const BufferedCall& c) {
        if (!pred(c)) return false;
        dropped += c.bytes.size();
        return true;
    });
    total -= dropped;
    return dropped;
}
} // namespace

size_t Room::DropBufferedOfSender(int32_t actor) {
    return DropBuffered(buffered, bufferedBytes, [actor](const BufferedCall& c) { return c.sender == actor; });
}

size_t Room::DropBufferedOfObject(int32_t viewId) {
    return DropBuffered(buffered, bufferedBytes, [viewId](const BufferedCall& c) { return c.viewId == viewId; });
}

proto::PlayerEntry PlayerEntryOf(const ClientSession& s) {
    proto::PlayerEntry e;
    e.actor = s.actor;
    e.nickname = s.room ? s.roomNickname : s.nickname;
    e.userId = s.userId;
    e.props = ToList(s.props);
    return e;
}

proto::PropList ToList(const PropMap& props) {
    proto::PropList out;
    out.reserve(props.size());
    for (const auto& [k, v] : props) out.push_back({k, v});
    return out;
}

} // namespace sk::rooms
