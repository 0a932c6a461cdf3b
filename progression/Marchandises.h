#pragma once
// One article of the shop: a bundle of one inventory item sold for coins. The name picks what the
// bundle adds ("Keys", "Turbo", "Finder", "Magnet", "Life", "Magic Box").

#include <string>

#include "engine/ui/PictureRef.h"

namespace skarvel {

struct Marchandises {
    std::string Nom;      // article name, matched exactly
    int nombre = 0;       // quantity bought
    int prix = 0;         // price in coins
    sk::PictureRef image; // shown on the row
};

}  // namespace skarvel
