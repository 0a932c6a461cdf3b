#pragma once
// The floor's own description for the rest of the game (respawn points, coin points, star fields,
// basket, trap and animal spots) and the one that fills the stage when play begins: traps, fruit
// baskets and animals as the level asks, then, in single player, magic cubes and time pickups on
// a schedule. It also puts back broken baskets and turns a taken cube into a booster.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "levels/ParametreLevels.h"

namespace skarvel {

class ButtonEvent;
class GestionGame;
class GestionneurOnePlayer;
class GestionneurMultiplayer;
class GestionneurBooster;
class GestionCamera;

class GestionneurBonus : public sk::Component {
public:
    GestionneurBonus();

    sk::Ref<ButtonEvent> GestionBtn;
    sk::Ref<GestionGame> gestionneur;
    sk::Ref<GestionneurOnePlayer> GestionOnePlayer;
    sk::Ref<GestionneurMultiplayer> GestionMulti;
    sk::Ref<GestionneurBooster> GestionBoosters;
    sk::Ref<::skarvel::GestionCamera> GestionCamera;
    LevelPtr level;

    std::vector<sk::TemplateRef> PrefabPieges;           // entry i goes to trap point i
    std::vector<sk::Ref<sk::GameObject>> PositionSpawnPiege;
    std::vector<sk::Ref<sk::GameObject>> RepawnsPlayer;
    std::vector<sk::Ref<sk::GameObject>> SpawnPiecesPosition;
    std::vector<sk::Ref<sk::GameObject>> champsStars;    // boxes bounding where stars, cubes and time pickups drop
    sk::TemplateRef cubeMagic;
    int PourcentageRandom = 0;
    int TimeDestroy = 0;
    int TimeToSpawn = 0;
    sk::TemplateRef PanierGO;
    std::vector<sk::Ref<sk::GameObject>> SpawnPointPanier;   // first child: the point's marker
    int timeRespawnPanier = 0;
    sk::TemplateRef Lion, Tigre, petitJaguar, petitJaguar2, LionFemelle;
    std::vector<sk::Ref<sk::GameObject>> spotLion, spotTigre, spotPetitJaguar, spotPetitJaguar1, spotLionFemelle;
    bool LacLave = false;   // the floor's lake is lava

    void Awake() override;
    void Start() override;

    // Fills the stage (called by the booster manager once it has wired this manager in).
    void Lancement();
    void LancementPanier();
    void SpawnLion();
    void SpawnTigre();
    void SpawnPetitJaguar();
    void SpawnPetitJaguar1();
    void SpawnLionFemelle();
    void ReSpawnAnimal(const sk::TemplateRef& prefab, const glm::vec3& point);
    // Starts the magic-cube and time-pickup schedules (single player).
    void BalanceCube();
    void BalanceTime();
    void BalanceCubeMagique();
    void BalanceTimer();
    // Grants the booster a cube reward stands for, by the reward template's name.
    void ConfirmeGetMagicCube(const std::string& go);
    // Puts a new basket at `position` once `timeRespawnPanier` seconds have passed.
    void RemplacePanier(const glm::vec3& position, bool multi);

private:
    bool IsMultiplayer() const;
    bool IsMasterClient() const;
    void ApplyLakeLook();
    void SpawnAnimals(const sk::TemplateRef& prefab, const std::vector<sk::Ref<sk::GameObject>>& spots);
    sk::GameObject* PlaceAnimal(const sk::TemplateRef& prefab, const glm::vec3& point, sk::GameObject* spot);
    sk::GameObject* DropInStarField(const sk::TemplateRef& prefab, int gate);
    void ShowBoosterButton(const sk::Ref<sk::GameObject>& button);
    sk::Sequence Remplace(glm::vec3 position, bool multi);
};

}  // namespace skarvel
