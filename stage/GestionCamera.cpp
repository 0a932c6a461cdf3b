/*
 * Sets a stage up for play: it loads the floor's scene on top of the current one, spawns the HUD
 * items the level calls for and hands their texts, pictures and limits to the play manager. Awake
 * picks the one-player or the race manager, and GetParametreStage does the set-up, either when
 * called or from Start's fallback one frame later. Once the floor is in, a one-player game loads
 * its player and is launched after a pause. The same component keeps the floor's spawn points and
 * drops objects after car crashes, with a lock between drops.
 */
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
#include "player/GestionneurOnePlayer.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "player/AnimationIcon.h"
#include "items/GestionneurBonus.h"

namespace skarvel {

namespace {
[[maybe_unused]] sk::Animator* AnimatorOf(sk::GameObject* o) { return o ? o->GetComponent<sk::Animator>() : nullptr; }

// Null goes in and comes out quietly here, so lookups can be nested without a test at each step.
[[maybe_unused]] sk::GameObject* ChildNamed(sk::GameObject* item, const char* name) {
    if (!item) return nullptr;
    sk::Transform* t = item->transform.Find(name);
    return t ? &t->gameObject() : nullptr;
}

[[maybe_unused]] sk::Text* FirstText(sk::GameObject* item) {
    return item ? item->GetComponentInChildren<sk::Text>(true) : nullptr;
}

// Hands a value to a collaborator's field whatever its exact form (a Ref, a raw pointer, a
// number), so the set-up keeps building while the play folders settle their headers.
template <class F, class V>
void Give(F& field, V value) {
    // The first form that compiles wins: a Ref takes Reset, a plain number takes the assignment. A
    // field that accepts neither still builds, and the value is dropped.
    if constexpr (requires { field.Reset(value); }) field.Reset(value);
    else if constexpr (requires { field = value; }) field = value;
}

// The bindings both play managers share (their fields carry the same names, lives aside).
template <class M>
void BindCounters(M* m, const LevelPtr& level, sk::GameObject* piece, sk::GameObject* stars) {
    // Each binding exists only if the manager type has a field of that name, so renaming a field
    // there raises no error here; it just stops being filled.
    if constexpr (requires { m->LevelActuel; }) Give(m->LevelActuel, level);
    if constexpr (requires { m->TxtPiece; })
        if (piece) Give(m->TxtPiece, FirstText(piece));
    // Without a star item the manager's star fields keep what they had.
    if (stars) {
        if constexpr (requires { m->TxtStars; }) Give(m->TxtStars, FirstText(stars));
        if constexpr (requires { m->PanelStarsColor; }) Give(m->PanelStarsColor, stars->GetComponent<sk::Image>());
    }
    if constexpr (requires { m->decompte; }) Give(m->decompte, level->decompte);
    if constexpr (requires { m->decompteGeneral; }) Give(m->decompteGeneral, level->decompteGeneral);
    // The two spellings cover managers that name their lives field differently; whichever exists
    // gets the level's life count.
    if constexpr (requires { m->Vie; }) Give(m->Vie, level->Nb_LifeLvl);
    if constexpr (requires { m->vie; }) Give(m->vie, level->Nb_LifeLvl);
}

template <class M>
void BindFruitCounter(M* m, bool banane, sk::Text* txt, sk::Image* panel) {
    if (banane) {
        if constexpr (requires { m->TxtBanane; }) Give(m->TxtBanane, txt);
        if constexpr (requires { m->PanelBananeColor; }) Give(m->PanelBananeColor, panel);
    } else {
        if constexpr (requires { m->TxtPomme; }) Give(m->TxtPomme, txt);
        if constexpr (requires { m->PanelPommeColor; }) Give(m->PanelPommeColor, panel);
    }
}

template <class M>
bool CallLoadJoueur(M* m) {
    // The result says whether the manager type has LoadJoueur at all, settled at compile time, not
    // whether the player loaded well.
    if constexpr (requires { m->LoadJoueur(); }) {
        m->LoadJoueur();
        return true;
    }
    return false;
}

template <class M>
void CallLancement(M* m) {
    if constexpr (requires { m->Lancement(); }) m->Lancement();
}

template <class I>
void BindIcons(I* icons, sk::Animator* chrono, sk::Animator* vie) {
    if constexpr (requires { icons->ImgChrono; }) Give(icons->ImgChrono, chrono);
    if constexpr (requires { icons->ImgVie; }) Give(icons->ImgVie, vie);
    // Using a life crystal pulses the crystal counter the scene binds; a HUD without one pulses
    // the lives icon instead.
    if constexpr (requires { icons->ImgCristal; })
        if (!icons->ImgCristal) Give(icons->ImgCristal, vie);
}

// The floor's points are scene objects; the set-up keeps where they stand.
template <class P>
void Positions(const P& points, std::vector<glm::vec3>& out) {
    // Emptied first, so a second call replaces the points instead of adding to them. Null points
    // are skipped, so the result can be shorter than the source list.
    out.clear();
    for (const auto& p : points) {
        if constexpr (requires { p->transform.position(); }) {
            if (p) out.push_back(p->transform.position());
        } else if constexpr (requires { glm::vec3(p); }) {
            out.push_back(glm::vec3(p));
        }
    }
}

template <class B>
void TakePoints(B* gestion, std::vector<glm::vec3>& respawns, std::vector<glm::vec3>& coins) {
    if constexpr (requires { gestion->RepawnsPlayer; }) Positions(gestion->RepawnsPlayer, respawns);
    if constexpr (requires { gestion->SpawnPiecesPosition; }) Positions(gestion->SpawnPiecesPosition, coins);
}

template <class I>
void BindStarIcon(I* icons, sk::Animator* stars) {
    if constexpr (requires { icons->ImgStars; }) Give(icons->ImgStars, stars);
}
}  // namespace

GestionCamera::GestionCamera() {}

// Stretches progress so that 0.9 already fills the bar: 0.45 gives 0.5, 0.9 gives 1, and anything
// above is held at 1.
float GestionCamera::LoadBarValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

// Without a game manager this answers false, so the set-up then takes the one-player path.
bool GestionCamera::IsMultiplayer() const { return gestionneur && gestionneur->Multijoueur; }

void GestionCamera::Awake() {
    gestionneur.Reset(GestionGame::Instance(world()));
    if (!gestionneur) return;
    if (gestionneur->Multijoueur) {
        if (GestionneurMulti) GestionneurMulti->gameObject().SetActive(true);
        return;
    }
    level = gestionneur->Actuel_Level;
    if (GestionneurOneplayer) GestionneurOneplayer->gameObject().SetActive(true);
}

void GestionCamera::Start() { StartCoroutine(SetUpWhenNobodyAsked()); }

sk::Sequence GestionCamera::SetUpWhenNobodyAsked() {
    // The frame's wait lets another caller ask for a stage first. Without it the floor could be
    // loaded and the HUD items spawned twice.
    co_await sk::NextFrame{};
    if (stageAsked_) co_return;
    LevelPtr l = level;
    if (!l && gestionneur) l = gestionneur->Actuel_Level;
    if (l) GetParametreStage(l);
}

// Returns null when the template or the container is missing; the binding code accepts that and
// leaves the item out.
sk::GameObject* GestionCamera::SpawnHudItem(const sk::TemplateRef& tpl) {
    if (!tpl || !Content_PrefabDefis) return nullptr;
    return world().Instantiate(tpl, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &Content_PrefabDefis->transform);
}

std::string GestionCamera::GetParametreStage(const LevelPtr& Level) {
    if (!Level) return {};
    // Set before anything else, so that the fallback from Start sees the request and stands down.
    stageAsked_ = true;
    StartCoroutine(LoadAdditiveScene(Level->Level));

    // The order of the spawns is the order of the items in the challenge container.
    if (Level->HasFlagGoal()) SpawnHudItem(Prefab_Finish);
    // Runs between the flag and the fruits, because the coin and star items are spawned inside it
    // and take their place in the container there.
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

    if (stars && AnimationIconMainGame) BindStarIcon(AnimationIconMainGame.get(), AnimatorOf(ChildNamed(stars, "ImgStars")));
    if (!multi) {
        if (GestionneurOneplayer) BindCounters(GestionneurOneplayer.get(), Level, piece, stars);
    } else {
        if (GestionneurMulti) BindCounters(GestionneurMulti.get(), Level, piece, stars);
    }
    (void)piece;
    (void)stars;
}

// Both fruits come from the same template; the flag chooses the picture and which pair of manager
// fields receives the text and panel.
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
        if (GestionneurOneplayer) BindFruitCounter(GestionneurOneplayer.get(), banane, txt, panel);
    } else {
        if (GestionneurMulti) BindFruitCounter(GestionneurMulti.get(), banane, txt, panel);
    }
}

void GestionCamera::BindHudIcons() {
    if (AnimationIconMainGame)
        BindIcons(AnimationIconMainGame.get(), AnimatorOf(world().Find("ImgChrono")), AnimatorOf(world().Find("ImgVie")));
}

std::string GestionCamera::GetParametreStageMulti(const std::string& stage) {
    LevelGame* cat = gestionneur && gestionneur->TousLesLevels ? gestionneur->TousLesLevels.get()
                                                                : world().FindObjectOfType<LevelGame>(true);
    if (!cat) return {};
    // The catalogue has to be moved to the stage before LevelActuel is read on the next line.
    cat->SetLevelActuel(stage);
    return GetParametreStage(cat->LevelActuel);
}

void GestionCamera::ShowLoadScreen(bool on) {
    if (gestionneur && gestionneur->CanvasLoadBar) gestionneur->CanvasLoadBar->SetActive(on);
}

void GestionCamera::SetLoadBar(float value) {
    if (gestionneur && gestionneur->ProgresseBar) gestionneur->ProgresseBar->SetValue(value);
}

// The name is taken by value so the coroutine owns its copy while it is suspended.
sk::Sequence GestionCamera::LoadAdditiveScene(std::string lvl) {
    ShowLoadScreen(true);
    // The first letter of the level names the scene: "A10" and "A2" both load "A", "B5" loads "B".
    auto op = world().scenes().LoadSceneAsync(lvl.substr(0, 1), sk::LoadSceneMode::Additive);
    while (op && !op->isDone()) {
        SetLoadBar(LoadBarValue(op->progress()));
        co_await sk::NextFrame{};
    }
    ShowLoadScreen(false);
    SetLoadBar(0.0f);
    // A missing operation skips the loop above and counts as not loaded, just like a failed one.
    floorLoaded_ = op && !op->failed();
    // A race ends its part here; the player load and launch below are for one player.
    if (IsMultiplayer()) co_return;
    if (GestionneurOneplayer && CallLoadJoueur(GestionneurOneplayer.get())) {
        co_await sk::WaitForSeconds{3.0f};
        // Tested again because the manager may have gone during the three seconds.
        if (GestionneurOneplayer) CallLancement(GestionneurOneplayer.get());
    }
}

void GestionCamera::SetParametre(GestionneurBonus* gestion) {
    // Null clears the reference but leaves the points already taken as they were.
    gestionneurBonus.Reset(gestion);
    if (!gestion) return;
    TakePoints(gestion, RespawnPlayerPosition, SpawnPiecesPosition);
}

void GestionCamera::BalanceObjectCarCollision(const glm::vec3& positionPoint, float time) {
    // A running lock or an empty list ends the call; the list test also keeps the random pick from
    // an empty range.
    if (ObjectBalanced || SpawnAfterCollisionCar.empty()) return;
    const glm::vec3 at = positionPoint + glm::vec3(0.0f, 1.0f, 0.0f);
    const int pick = random().Range(0, static_cast<int>(SpawnAfterCollisionCar.size()));
    if (IsMultiplayer()) {
        auto* net = world().Get<sk::net::NetworkService>();
        // In a race only the master client spawns, so one crash does not drop an object per
        // device. The others leave before the lock is set.
        if (!net || !net->IsMasterClient()) return;
        net->SpawnRoomObject(SpawnAfterCollisionCar[pick].name, at, glm::quat(1, 0, 0, 0));
    } else {
        world().Instantiate(SpawnAfterCollisionCar[pick], at, glm::quat(1, 0, 0, 0));
    }
    // A zero lock (an ambulance hit) leaves the next crash free at once.
    if (time <= 0.0f) return;
    // With a time of 2, further crashes drop nothing for two seconds. No second release can start
    // while the lock holds, so a plain flag is enough.
    ObjectBalanced = true;
    StartCoroutine(ReleaseBalance(time));
}

sk::Sequence GestionCamera::ReleaseBalance(float time) {
    co_await sk::WaitForSeconds{time};
    ObjectBalanced = false;
}

}  // namespace skarvel
