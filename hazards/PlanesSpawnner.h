#pragma once
// Switches a stage's spawners on: the car spawner object at once, the other spawners 2 s later in
// single player (a race starts its traffic itself).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace skarvel {

class PlanesSpawnner : public sk::Component {
public:
    std::vector<sk::Ref<sk::GameObject>> Spwanner;
    sk::Ref<sk::GameObject> SpwannerCars;

    PlanesSpawnner();
    void Start() override;
    void ActiveSpwan();

private:
    bool multijoueur_ = false;
};

}  // namespace skarvel
