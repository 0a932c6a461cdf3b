#pragma once
// The player's own picture, kept by the social login as "me.png" in the data folder, for the race
// screens that show it.

#include <string>

namespace sk {
class World;
}

namespace skarvel {

struct ProfilePhoto {
    // The data folder's picture file (next to the settings store).
    static std::string Path(const sk::World& world);
    // A picture name showing the size x size corner of the file from its origin, or "" when the
    // file is missing, empty or does not decode.
    static std::string Load(const sk::World& world, int size);
};

}  // namespace skarvel
