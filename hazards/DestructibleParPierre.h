#pragma once
// Marks an object that a thrown stone may aim at; `ObjetCibler` says one is on its way.

#include "engine/core/Component.h"

namespace skarvel {

class DestructibleParPierre : public sk::Component {
public:
    bool ObjetCibler = false;
};

}  // namespace skarvel
