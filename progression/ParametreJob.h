#pragma once
// One job: its definition (authored in the scene) and its progress on this device.

#include <string>

#include "progression/Recompenses.h"

namespace skarvel {

struct ParametreJob {
    std::string Nom;            // job name; also its settings-store key
    std::string Descrption;     // shown on the row
    int total = 0;              // deeds needed
    int compteur = 0;           // stored progress, 0..total
    bool accomplish = false;    // part of the record; nothing reads it
    bool rewarded = false;      // reward already claimed at this total
    int quantiteRecompense = 0;
    Recompenses RecompenseEnum = Recompenses::Turbo;

    // The key of the claimed flag: the name followed by the total ("Jumps100").
    std::string ClaimedKey() const { return Nom + std::to_string(total); }
};

}  // namespace skarvel
