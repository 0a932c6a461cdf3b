#pragma once
// The timed car spawner of the courses: every `temps` seconds it may release one car from a random
// spawn point, never from the point used last, and keeps ambulances at least
// `tempsSpawnAmbulance` seconds apart. In a race nothing starts until the race calls CarsSpawn.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateRef.h"

namespace skarvel {

class GestionGame;
class GestionCamera;

class _SpwanA : public sk::Component {
public:
    std::vector<sk::Ref<sk::GameObject>> spwan1a;   // spawn points
    std::vector<sk::TemplateRef> Cars1;             // car templates
    float temps = 0.0f;                             // spawn period
    float vitesse = 0.0f;                           // speed of every car released
    float tempsSpawnAmbulance = 0.0f;
    int AncienIndex = 0;
    int ind = 0;
    int indcar = 0;
    bool StopSpawnAmbulance = false;
    bool multijoueur = false;
    sk::Ref<GestionGame> gestion;
    sk::Ref<GestionCamera> gestionDivers;

    _SpwanA();
    void Awake() override;
    void Start() override;

    void CarsSpawn();
    void SpwanCarGrp1();

private:
    sk::Sequence AmbulanceSequence(sk::GameObject* car);
};

}  // namespace skarvel
