#pragma once
// A solo/multi toggle pair ("TogSolo", "TogMulti") writing the game state's multiplayer flag, and
// the game-info panel ("PanelInfoGame") shown only in multiplayer.

#include "engine/core/Component.h"

namespace sk {
class Toggle;
}

namespace skarvel {

class MultiJ : public sk::Component {
public:
    MultiJ();

    sk::Ref<sk::Toggle> solo;
    sk::Ref<sk::Toggle> multi;

    void Multi();
    void Solo();

    void Awake() override;
    void Start() override;

private:
    void SetMultijoueur(bool on);
};

}  // namespace skarvel
