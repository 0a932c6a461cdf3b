#pragma once
// The character's pickups that work in both modes: life pickups, and the fruit inside the
// character's reach that the destroy-fruit button can smash (the button shows while any is near).

#include <vector>

#include "engine/core/Component.h"

namespace sk {
class Collider;
}

namespace skarvel {

class Fruit;
class GestionGame;
class GestionneurBonus;
class GestionSon;
class GestionneurOnePlayer;

class ColliderPlayer : public sk::Component {
public:
    ColliderPlayer();

    std::vector<sk::Ref<Fruit>> GO;               // fruit inside the reach
    sk::Ref<GestionGame> gestion;
    sk::Ref<GestionneurBonus> gestionBonus;
    sk::Ref<sk::GameObject> BtnDestructFruit;
    sk::Ref<GestionSon> soundManager;
    sk::Ref<sk::Collider> colliderPlayer;         // the volume a car's horn zone reacts to
    // False on the copies of other racers: only the local player's character picks up and smashes.
    bool localOwner = true;

    // Smashes every fruit in reach (the destroy-fruit button).
    void DestroyFruit();

    void Start() override;
    void OnTriggerEnter(sk::Collider& other) override;
    void OnTriggerStay(sk::Collider& other) override;
    void OnTriggerExit(sk::Collider& other) override;
    void LateUpdate() override;

private:
    bool Acts() const;
    void FindCollaborators();
};

}  // namespace skarvel
