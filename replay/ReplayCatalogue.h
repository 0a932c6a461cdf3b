#pragma once
// The level's record in the shipped catalogue, as a recording keeps it: a run is played back only
// against the same countdowns, lives and goals it was played with.

#include <string>

namespace sk {
class AssetLibrary;
}

namespace skarvel {

class ReplayCatalogue {
public:
    // The level's catalogue record as compact JSON text ("" when the catalogue has no such level).
    static std::string Record(const sk::AssetLibrary& assets, const std::string& level);
    // "" when `recorded` is what the catalogue holds now; else which value changed, and how.
    static std::string Difference(const std::string& recorded, const std::string& now);
};

}  // namespace skarvel
