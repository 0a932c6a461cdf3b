#pragma once
// The game's way to end the app: the host provides one to the world (World::Provide) and stops its
// frame loop once `requested` is set.

namespace sk {
class World;
}

namespace skarvel {

struct QuitRequest {
    bool requested = false;
};

// Ends the app now: the calendar is offered again at the next launch, the save is flushed and
// the host is asked to stop.
void EndGame(sk::World& world);

}  // namespace skarvel
