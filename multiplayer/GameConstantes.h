#pragma once
// The player-property keys the lobby, the race and the overview agree on, and a small colour table
// for scene use (name tags, overview accents).

#include "engine/data/FieldCodec.h"

namespace skarvel {

struct GameConstantes {
    static constexpr int PLAYER_MAX_LIVES = 3;
    static constexpr const char* PLAYER_LIVES = "PlayerLives";
    static constexpr const char* PLAYER_READY = "IsPlayerReady";
    static constexpr const char* PLAYER_LOADED_LEVEL = "PlayerLoadedLevel";

    // 0 red, 1 green, 2 blue, 3 yellow, 4 cyan, 5 grey, 6 magenta, 7 white; anything else black.
    static sk::Color GetColor(int colorChoice);
};

}  // namespace skarvel
