#pragma once
// The first result screen's two ways on: back to the menu, or the same level again (an attempt
// is spent). The full result screen with stars and rewards takes over these buttons later.

#include "engine/core/Component.h"

namespace skarvel {

class FinishLevelActions : public sk::Component {
public:
    FinishLevelActions();

    void Menu();
    void Replay();
};

}  // namespace skarvel
