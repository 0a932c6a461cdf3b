#pragma once
// Keeps the player's volume settings applied in every scene: at each scene change (and when the
// settings screen changes them) the music source takes the music volume, the effect bank takes
// the volumes derived from the music, scaled by the effects volume. Lives with the game state.

#include "engine/core/Component.h"

namespace sk {
class World;
}

namespace skarvel {

class SettingsScreenAudio : public sk::Component {
public:
    // Frames after a scene change during which an effect bank that shows up late (with an
    // additive scene) still gets the settings.
    static constexpr int kWatchFrames = 120;

    // Applies the stored volumes (1 when never set) to the world's music source and effect bank;
    // false when there was no effect bank.
    static bool Apply(sk::World& world);
    // The same with given volumes.
    static bool Apply(sk::World& world, float music, float effects);

    void Update() override;

private:
    int sceneSeen_ = -1;
    int watch_ = 0;
};

}  // namespace skarvel
