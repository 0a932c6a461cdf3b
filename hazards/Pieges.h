#pragma once
// A trap spawner: 5 s after it is placed it releases one element picked at random from its list.
// In a race only the master client releases, through the network, so every racer meets the same
// element.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class Pieges : public sk::Component {
public:
    sk::Ref<sk::GameObject> Spawnner;        // where the element appears
    std::vector<sk::TemplateRef> Elements;
    sk::Ref<sk::GameObject> couteau;         // hidden before play
    bool multi = false;                      // placed by the network in a race

    Pieges();
    void Start() override;
    void AutoDestroy();

private:
    sk::Sequence SpawnSequence();
};

}  // namespace skarvel
