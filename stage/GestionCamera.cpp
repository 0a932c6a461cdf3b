#include "stage/GestionCamera.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/LevelGame.h"
#include "services/network/NetworkService.h"

// The play managers, the HUD icon animations and the floor's bonus manager come with the play
// folders; until they are built the set-up still loads the floor and lays out the HUD.
#if __has_include("player/GestionneurOnePlayer.h")
#include "player/GestionneurOnePlayer.h"
#define SKARVEL_STAGE_HAS_ONE_PLAYER 1
#endif
#if __has_include("multiplayer/GestionneurMultiplayer.h")
#include "multiplayer/GestionneurMultiplayer.h"
#define SKARVEL_STAGE_HAS_MULTIPLAYER 1
#endif
#if __has_include("player/AnimationIcon.h")
#include "player/AnimationIcon.h"
#define SKARVEL_STAGE_HAS_ICONS 1
#endif
#if __has_include("items/GestionneurBonus.h")
#include "items/GestionneurBonus.h"
#define SKARVEL_STAGE_HAS_BONUS 1
#endif

namespace skarvel {

namespace {
[[maybe_unused]] sk::Animator* AnimatorOf(sk::GameObject* o) { return o ? o->GetComponent<sk::Animator>() : nullptr; }

[[maybe_unused]] sk::GameObject* ChildNamed(sk::GameObject* item, const char* name) {
    if (!item) return nullptr;
    sk::Transform* t = item->transform.Find(name);
    return t ? &t->gameObject() : nullptr;
}

[[maybe_unused]] sk::Text* FirstText(sk::GameObject* item) { return item ? item->GetComponentInChildren<sk::Text>(true) : nullptr; }
}  // namespace

GestionCamera::GestionCamera() {}

float GestionCamera::LoadBarValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

bool GestionCamera::IsMultiplayer() const { return gestionneur && gestionneur->Multijoueur; }

void GestionCamera::Awake() {
    gestionneur.Reset(GestionGame::Instance() ? GestionGame::Instance() : world().FindObjectOfType<GestionGame>(true));
    if (!gestionneur) return;
    if (gestionneur->Multijoueur) {
#if defined(SKARVEL_STAGE_HAS_MULTIPLAYER)
        if (GestionneurMulti) GestionneurMulti->gameObject().SetActive(true);
#endif
        return;
    }
    level = gestionneur->Actuel_Level;
#if defined(SKARVEL_STAGE_HAS_ONE_PLAYER)
    if (GestionneurOneplayer) GestionneurOneplayer->gameObject().SetActive(true);
#endif
}

void GestionCamera::Start() { StartCoroutine(SetUpWhenNobodyAsked()); }

sk::Sequence GestionCamera::SetUpWhenNobodyAsked() {
    co_await sk::NextFrame{};
    if (stageAsked_) co_return;
    LevelPtr l = level;
    if (!l && gestionneur) l = gestionneur->Actuel_Level;
    if (l) GetParametreStage(l);
}

sk::GameObject* GestionCamera::SpawnHudItem(const sk::TemplateRef& tpl) {
    if (!tpl || !Content_PrefabDefis) return nullptr;
    return world().Instantiate(tpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &Content_PrefabDefis->transform);
}

std::string GestionCamera::GetParametreStage(const LevelPtr& Level) {
    if (!Level) return {};
    stageAsked_ = true;
    StartCoroutine(LoadAdditiveScene(Level->Level));

    // The order of the spawns is the order of the items in the challenge container.
    if (Level->HasFlagGoal()) SpawnHudItem(Prefab_Finish);
    BindPlayManager(Level);
    if (Level->Panier) {
        if (Level->Banane) BindFruit(SpawnHudItem(Prefab_Fruit), true);
        if (Level->Pomme) BindFruit(SpawnHudItem(Prefab_Fruit), false);
    }
    BindHudIcons();
    return Level->Level;
}

void GestionCamera::BindPlayManager(const LevelPtr& Level) {
    const bool multi = IsMultiplayer();
    sk::GameObject* piece = nullptr;
    sk::GameObject* stars = nullptr;
    if (Level->piecesLvl) piece = SpawnHudItem(Prefab_Piece);
    // In a race the star counter is shared by every device's view: it is laid out once.
    if (Level->StarsLvl && (!multi || !world().Find("ImgStars"))) stars = SpawnHudItem(Prefab_Stars);

#if defined(SKARVEL_STAGE_HAS_ICONS)
    if (stars && AnimationIconMainGame)
        AnimationIconMainGame->ImgStars.Reset(AnimatorOf(ChildNamed(stars, "ImgStars")));
#endif
    if (!multi) {
#if defined(SKARVEL_STAGE_HAS_ONE_PLAYER)
        if (GestionneurOnePlayer* m = GestionneurOneplayer.get()) {
            m->LevelActuel = Level;
            if (piece) m->TxtPiece.Reset(FirstText(piece));
            if (stars) {
                m->TxtStars.Reset(FirstText(stars));
                m->PanelStarsColor.Reset(stars->GetComponent<sk::Image>());
            }
            m->decompte = Level->decompte;
            m->decompteGeneral = Level->decompteGeneral;
            m->Vie = Level->Nb_LifeLvl;
        }
#endif
    } else {
#if defined(SKARVEL_STAGE_HAS_MULTIPLAYER)
        if (GestionneurMultiplayer* m = GestionneurMulti.get()) {
            m->LevelActuel = Level;
            if (piece) m->TxtPiece.Reset(FirstText(piece));
            if (stars) {
                m->TxtStars.Reset(FirstText(stars));
                m->PanelStarsColor.Reset(stars->GetComponent<sk::Image>());
            }
            m->decompte = Level->decompte;
            m->decompteGeneral = Level->decompteGeneral;
            m->vie = Level->Nb_LifeLvl;
        }
#endif
    }
    (void)piece;
    (void)stars;
}

void GestionCamera::BindFruit(sk::GameObject* item, bool banane) {
    if (!item) return;
    sk::GameObject* img = ChildNamed(item, "ImgFruit");
    if (img)
        if (auto* i = img->GetComponent<sk::Image>()) i->sprite = banane ? ImgBanane : ImgPomme;
    sk::GameObject* txtGo = ChildNamed(item, "TxtFruit");
    sk::Text* txt = txtGo ? txtGo->GetComponent<sk::Text>() : nullptr;
    sk::Image* panel = item->GetComponent<sk::Image>();
    (void)txt;
    (void)panel;
    if (!IsMultiplayer()) {
#if defined(SKARVEL_STAGE_HAS_ONE_PLAYER)
        if (GestionneurOnePlayer* m = GestionneurOneplayer.get()) {
            if (banane) {
                m->TxtBanane.Reset(txt);
                m->PanelBananeColor.Reset(panel);
            } else {
                m->TxtPomme.Reset(txt);
                m->PanelPommeColor.Reset(panel);
            }
        }
#endif
    } else {
#if defined(SKARVEL_STAGE_HAS_MULTIPLAYER)
        if (GestionneurMultiplayer* m = GestionneurMulti.get()) {
            if (banane) {
                m->TxtBanane.Reset(txt);
                m->PanelBananeColor.Reset(panel);
            } else {
                m->TxtPomme.Reset(txt);
                m->PanelPommeColor.Reset(panel);
            }
        }
#endif
    }
}

void GestionCamera::BindHudIcons() {
#if defined(SKARVEL_STAGE_HAS_ICONS)
    if (AnimationIcon* icons = AnimationIconMainGame.get()) {
        icons->ImgChrono.Reset(AnimatorOf(world().Find("ImgChrono")));
        icons->ImgVie.Reset(AnimatorOf(world().Find("ImgVie")));
        // Using a life crystal animates the lives icon.
        icons->ImgCristal.Reset(AnimatorOf(world().Find("ImgVie")));
    }
#endif
}

std::string GestionCamera::GetParametreStageMulti(const std::string& stage) {
    LevelGame* cat = gestionneur && gestionneur->TousLesLevels ? gestionneur->TousLesLevels.get()
                                                                : world().FindObjectOfType<LevelGame>(true);
    if (!cat) return {};
    cat->SetLevelActuel(stage);
    return GetParametreStage(cat->LevelActuel);
}

void GestionCamera::ShowLoadScreen(bool on) {
    if (gestionneur && gestionneur->CanvasLoadBar) gestionneur->CanvasLoadBar->SetActive(on);
}

void GestionCamera::SetLoadBar(float value) {
    if (gestionneur && gestionneur->ProgresseBar) gestionneur->ProgresseBar->SetValue(value);
}

sk::Sequence GestionCamera::LoadAdditiveScene(std::string lvl) {
    ShowLoadScreen(true);
    auto op = world().scenes().LoadSceneAsync(lvl.substr(0, 1), sk::LoadSceneMode::Additive);
    while (op && !op->isDone()) {
        SetLoadBar(LoadBarValue(op->progress()));
        co_await sk::NextFrame{};
    }
    ShowLoadScreen(false);
    SetLoadBar(0.0f);
    floorLoaded_ = op && !op->failed();
    if (IsMultiplayer()) co_return;
#if defined(SKARVEL_STAGE_HAS_ONE_PLAYER)
    if (GestionneurOnePlayer* m = GestionneurOneplayer.get()) {
        m->LoadJoueur();
        co_await sk::WaitForSeconds{3.0f};
        if (GestionneurOneplayer) GestionneurOneplayer->Lancement();
    }
#endif
}

void GestionCamera::SetParametre(GestionneurBonus* gestion) {
#if defined(SKARVEL_STAGE_HAS_BONUS)
    gestionneurBonus.Reset(gestion);
    if (!gestion) return;
    RespawnPlayerPosition.clear();
    for (auto& p : gestion->RepawnsPlayer)
        if (p) RespawnPlayerPosition.push_back(p->transform.position());
    SpawnPiecesPosition.clear();
    for (auto& p : gestion->SpawnPiecesPosition)
        if (p) SpawnPiecesPosition.push_back(p->transform.position());
#else
    (void)gestion;
#endif
}

void GestionCamera::BalanceObjectCarCollision(const glm::vec3& positionPoint, float time) {
    if (ObjectBalanced || SpawnAfterCollisionCar.empty()) return;
    const glm::vec3 at = positionPoint + glm::vec3(0.0f, 1.0f, 0.0f);
    const int pick = random().Range(0, static_cast<int>(SpawnAfterCollisionCar.size()));
    if (IsMultiplayer()) {
        auto* net = world().Get<sk::net::NetworkService>();
        if (!net || !net->IsMasterClient()) return;
        net->SpawnRoomObject(SpawnAfterCollisionCar[pick].name, at, glm::quat(1, 0, 0, 0));
    } else {
        world().Instantiate(SpawnAfterCollisionCar[pick], at, glm::quat(1, 0, 0, 0));
    }
    // A zero lock (an ambulance hit) leaves the next crash free at once.
    if (time <= 0.0f) return;
    ObjectBalanced = true;
    StartCoroutine(ReleaseBalance(time));
}

sk::Sequence GestionCamera::ReleaseBalance(float time) {
    co_await sk::WaitForSeconds{time};
    ObjectBalanced = false;
}

}  // namespace skarvel
