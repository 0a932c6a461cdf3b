#pragma once
// The stage set-up of "MainGame" and the hub through which the level frame's components reach
// the shared stage objects. On creation it switches on exactly one play manager (single player or
// race); that manager asks it, once, to build the challenge HUD and add the floor scene named by
// the level's first letter.
//
// HUD items are templates found by their children's names: a fruit item has "ImgFruit" (its
// picture) and "TxtFruit" (its counter); the star item contains "ImgStars"; the HUD itself has
// "ImgChrono" and "ImgVie".
//
// What it hands the active play manager: LevelActuel (LevelPtr), TxtPiece, TxtStars, TxtBanane,
// TxtPomme (Ref<Text>), PanelStarsColor, PanelBananeColor, PanelPommeColor (Ref<Image>),
// decompte and decompteGeneral (float) and the lives (Vie; vie in a race); then LoadJoueur() once
// the floor is in and Lancement() 3 s later. Until a play manager asks for the stage during the
// first frame, the set-up asks itself, so the floor and the HUD are there in any case.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/PictureRef.h"
#include "levels/ParametreLevels.h"

namespace sk {
class Image;
class Text;
class Animator;
class AsyncOperation;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionneurMultiplayer;
class GestionneurOnePlayer;
class Pause;
class GestionneurBooster;
class AnimationIcon;
class GestionneurBonus;

class GestionCamera : public sk::Component {
public:
    GestionCamera();

    sk::Ref<GestionneurMultiplayer> GestionneurMulti;
    sk::Ref<GestionneurOnePlayer> GestionneurOneplayer;
    sk::Ref<Pause> GestionPause;
    sk::Ref<GestionneurBooster> boosters;
    sk::Ref<AnimationIcon> AnimationIconMainGame;
    sk::Ref<GestionneurBonus> gestionneurBonus;      // set by SetParametre
    sk::Ref<GestionGame> gestionneur;                // looked up on creation
    std::vector<glm::vec3> RespawnPlayerPosition;    // set by SetParametre
    std::vector<glm::vec3> SpawnPiecesPosition;      // set by SetParametre
    std::vector<sk::Ref<sk::GameObject>> Camera;
    glm::vec3 target{0.0f};                          // the local character, set by its camera binding
    sk::Ref<sk::GameObject> CanvasControl;
    std::vector<sk::TemplateRef> SpawnAfterCollisionCar;
    sk::PictureRef ImgBanane;
    sk::PictureRef ImgPomme;
    sk::Ref<sk::Image> FlecheFinder;
    sk::Ref<sk::Image> ImgGOTO;
    sk::TemplateRef Prefab_Piece;
    sk::TemplateRef Prefab_Stars;
    sk::TemplateRef Prefab_Finish;
    sk::TemplateRef Prefab_Fruit;
    sk::Ref<sk::GameObject> Content_PrefabDefis;     // receives the challenge items in spawn order
    LevelPtr level;                                  // single player: copy of Actuel_Level
    sk::Ref<sk::GameObject> signalisation;
    sk::Ref<sk::GameObject> vignette;

    // Starts loading the level's floor and builds its challenge HUD; returns the level's name.
    std::string GetParametreStage(const LevelPtr& Level);
    // Selects the catalogue entry named `stage` and runs GetParametreStage on it (races).
    std::string GetParametreStageMulti(const std::string& stage);
    // The floor's bonus manager reports in: keeps it, its respawn and coin spawn points.
    void SetParametre(GestionneurBonus* gestion);
    // Drops one random object 1 unit above `positionPoint` unless a drop happened less than the
    // last drop's `time` seconds ago.
    void BalanceObjectCarCollision(const glm::vec3& positionPoint, float time);

    // The loading bar's value for a load progress: progress / 0.9 clamped to 0..1.
    static float LoadBarValue(float progress);
    bool objectBalanced() const { return ObjectBalanced; }
    bool floorLoaded() const { return floorLoaded_; }
    // The play manager asked for the stage (or the set-up did it itself, see Start).
    bool stageAsked() const { return stageAsked_; }

    void Awake() override;
    void Start() override;

private:
    sk::Sequence LoadAdditiveScene(std::string lvl);
    // Until a play manager exists to ask for the stage, the set-up asks itself once the first
    // frame has passed, so "MainGame" always gets its floor and HUD.
    sk::Sequence SetUpWhenNobodyAsked();
    sk::Sequence ReleaseBalance(float time);
    sk::GameObject* SpawnHudItem(const sk::TemplateRef& tpl);
    void BindPlayManager(const LevelPtr& Level);
    void BindFruit(sk::GameObject* item, bool banane);
    void BindHudIcons();
    bool IsMultiplayer() const;
    void ShowLoadScreen(bool on);
    void SetLoadBar(float value);

    bool ObjectBalanced = false;
    bool stageAsked_ = false;
    bool floorLoaded_ = false;
};

}  // namespace skarvel
