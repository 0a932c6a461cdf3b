#pragma once
// Parts of the menu that step aside for a screen opened over them: while any of `screens` is
// shown, each of `parts` is hidden, and each comes back as it was once none is. The menu's
// corner lines (the server line, the name entry, the profile) live on a canvas above the menu's
// own panels, so a panel such as the settings would otherwise draw under them and lose their
// clicks; the level selection shares their corner; the big title would peek out above the shop.

#include <vector>

#include "engine/core/Component.h"

namespace skarvel {

class StepsAside : public sk::Component {
public:
    std::vector<sk::Ref<sk::GameObject>> parts;
    std::vector<sk::Ref<sk::GameObject>> screens;

    bool stepped() const { return stepped_; }

    void Update() override;

private:
    bool stepped_ = false;
    std::vector<bool> shown_;   // which parts were shown when they stepped aside
};

}  // namespace skarvel
