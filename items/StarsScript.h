#pragma once
// A star of a star level. In single player it reports itself to the level manager and goes; in a
// race every device that sees a racer touch it shows the burst and asks the master client, which
// alone removes network objects, to take it away everywhere.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "services/network/NetworkTypes.h"

namespace skarvel {

class GestionGame;

class StarsScript : public sk::Component {
public:
    StarsScript();

    std::vector<sk::TemplateRef> AnimationStars;   // one is chosen at random on pick-up
    sk::TemplateRef PopUPImage;
    bool multi = false;                            // copy of the game state's race flag
    bool piece_valable = false;                    // a racer clears it so the star counts once
    sk::Ref<GestionGame> gestion;
    sk::net::ViewId viewId;                        // the star's network object in a race

    void Awake() override;
    void OnTriggerEnter(sk::Collider& other) override;
    // Race, master client: removes the star on every device.
    void DestructionByMaster();

private:
    void SpawnEffects();
};

}  // namespace skarvel
