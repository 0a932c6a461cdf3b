#pragma once
// The best time of a level tile's level ("Best 19.5 s"), under its stars; empty until the level
// has been won. It follows the tile as the selection screen fills it.

#include <string>

#include "engine/core/Component.h"

namespace sk {
class Text;
}

namespace skarvel {

class Level;

class BestTimeTag : public sk::Component {
public:
    sk::Ref<Level> tile;   // the tile whose level it tells (default: the parent's)

    void Start() override;
    void Update() override;

    // "Best 19.5 s", or "" for no best.
    static std::string Label(double bestSeconds);

private:
    std::string shown_ = "\x01";   // the level last told (none yet)
};

}  // namespace skarvel
