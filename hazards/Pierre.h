#pragma once
// The thrown stone. It is launched upwards, waits 1.5 s while it rises (hits do not count yet),
// then homes in on its target and destroys it on impact: a car (an ambulance pays a job point and
// a reward drop) or, in a race, another racer. Its lifetime budget runs down only while it still
// has a target.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace skarvel {

class GestionGame;

class Pierre : public sk::Component {
public:
    sk::Ref<sk::GameObject> cible;        // target, set by the thrower
    sk::Ref<sk::GameObject> lanceur;      // the character that threw it: its own stone never hits it
    float vitessePlayer = 0.0f;           // homing strength against a racer
    float vitesseCar = 0.0f;              // homing strength against a car
    float vit = 0.0f;                     // strength in use
    sk::Ref<sk::Rigidbody> rb;
    bool lancer = false;
    bool lookCible = false;
    bool canTouch = false;
    bool toucher = false;
    bool bleu = false, rouge = false, vert = false;
    sk::Ref<sk::GameObject> effectBleu, effectRouge, effectVert;
    sk::TemplateRef CarColisionImpact;
    sk::TemplateRef autoExploseEffect;
    sk::Ref<sk::GameObject> flecheCibleGO;
    bool multiplayer = false;
    float timerAvantDestruct = 0.0f;      // lifetime budget, seconds
    sk::Ref<GestionGame> gestion;

    void FixedUpdate() override;
    void OnCollisionEnter(sk::Collision& collision) override;

private:
    sk::Sequence ArmAfterRise();
    void Launch(sk::GameObject& target);
    void HitPlayer(sk::GameObject& player);
    void HitCar(sk::GameObject& car);
};

}  // namespace skarvel
