#pragma once
// What the music manager asks about the level being played: whether it brings its own music and
// which. The game state answers (it knows the current level); the music manager finds it by type,
// so the sound layer needs nothing from the game layer. Without one, levels play the default.

#include "engine/audio/ClipRef.h"

namespace skarvel {

class LevelMusicSource {
public:
    virtual ~LevelMusicSource() = default;
    // Whether the current level has music of its own (its `Music` flag), and then which in
    // `music` (a level flagged with no clip assigned plays nothing, as an empty clip field does).
    // False when no level is chosen.
    virtual bool CurrentLevelMusic(sk::ClipRef& music) const = 0;
};

}  // namespace skarvel
