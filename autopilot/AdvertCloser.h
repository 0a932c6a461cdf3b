#pragma once
// Closes a house advert the way a player does: it lets the advert show for a moment, then presses
// its close button. Both autopilots sit through the same adverts (result screen, rewarded videos).

namespace sk {
class World;
}

namespace skarvel {

class AdvertCloser {
public:
    // `now`: unscaled game seconds (adverts pause the game's time scale).
    void Update(const sk::World& world, double now);

private:
    double since_ = -1.0;   // when the advert on screen was first seen; -1 with none
};

} // namespace skarvel
