#pragma once
// An apple or a banana released by a basket. It is counted while the level still asks for that
// fruit; a fruit nobody needs stays until its lifetime runs out, then fades and goes.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "services/network/NetworkTypes.h"

namespace sk {
class Collider;
}

namespace skarvel {

class GestionneurBonus;
class GestionSon;

class Fruit : public sk::Component {
public:
    Fruit();

    sk::Ref<GestionneurBonus> gestion;
    std::string nomDuFruit;          // "Pom" or "Ban": the first three letters of the object's name
    bool disponible = false;         // can still be taken
    bool AjouterAuCercle = false;    // inside the character's fruit-destroy circle
    sk::Ref<GestionSon> soundManager;
    sk::TemplateRef GetEffet;        // taken or timed out
    sk::TemplateRef DestructionEffet;  // destroyed by the player, or removed once counted
    int time = 0;                    // seconds before the fruit fades
    sk::Ref<sk::Collider> colid;
    sk::net::ViewId viewId;          // the fruit's network object in a race

    void Awake() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnDestroy() override;

    // Removes the fruit; `DetruitParplayer` when the player smashed it with the destroy button.
    void AutoDestruction(bool DetruitParplayer);
    // Race, master client: removes the fruit on every device.
    void LanceDestrct();

private:
    sk::Sequence DestructionAfterTime();
    bool IsMultiplayer() const;
    void Hide();
    void TakeSinglePlayer();
};

}  // namespace skarvel
