#pragma once
// The magic cube: whoever runs into it gets one booster chosen at random, handed over by the
// floor's bonus manager. Its going, however it goes, takes it off the count of cubes in the field.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class GestionneurBonus;

class CubeMagic : public sk::Component {
public:
    CubeMagic();

    std::vector<sk::TemplateRef> AllPrefabs;   // "Magnet_P", "Life_P", "Finder_P", "Turbo_P"
    bool Disponible = false;
    sk::Ref<GestionneurBonus> Gestionneur;     // set by the bonus manager that placed the cube

    void OnEnable() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnDestroy() override;
    // Removes the cube at once (for scene events).
    void AutoDestroy();
};

}  // namespace skarvel
