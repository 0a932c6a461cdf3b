/*
 * Builds reward popups and pays out what they offer. Each offer method spawns a popup through
 * Spawn and records the offer in fields such as objetReward, rewardQuantite and Onep; AfterViewAds
 * or ShareComplete later works from those fields, so the payout follows the offer recorded last.
 * Booster grants raise the counters of GestionGame directly, then update the level's button and
 * labels when Onep leads to them. Awake keeps a single instance, which registers itself as the
 * game state's RewardManager.
 */
#include "progression/GestionReward.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/Menu.h"
#include "levels/PanelMotions.h"
#include "progression/RewardPopup.h"

#include "player/ButtonEvent.h"
#include "player/GestionneurBooster.h"
#include "player/GestionneurOnePlayer.h"

namespace skarvel {

namespace {
void SetText(const sk::Ref<sk::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void Show(const sk::Ref<sk::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

GestionReward::GestionReward() {
    OfferCall("BalanceRewardLife", &GestionReward::BalanceRewardLife);
    OfferCall("ShareComplete", &GestionReward::ShareComplete);
}

void GestionReward::Awake() {
    // The manager lives with the game state across scenes; the copy a reloaded menu brings goes.
    for (GestionReward* other : world().FindObjectsOfType<GestionReward>(true))
        if (other != this && other->Alive() && other->awake_) {
            // Returning before awake_ is set means the duplicate never registers itself as
            // RewardManager.
            world().Destroy(&gameObject());
            return;
        }
    // The loop above looks for this flag on other instances, so the first one to run Awake is the
    // one that stays.
    awake_ = true;
    if (GestionGame* g = Game()) g->RewardManager.Reset(this);
}

GestionGame* GestionReward::Game() {
    if (!GestionneurGame) GestionneurGame.Reset(world().FindObjectOfType<GestionGame>(true));
    return GestionneurGame.get();
}

// Returns null when there is no prefab or when the new object carries no RewardPopup. In the
// second case the object is destroyed again, so no popup without a controller stays on screen.
RewardPopup* GestionReward::Spawn(const sk::Ref<sk::GameObject>& parent) {
    if (!rewardPopupPrefab) return nullptr;
    sk::Transform* p = parent ? &parent->transform : nullptr;
    sk::GameObject* o = world().Instantiate(rewardPopupPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), p);
    RewardPopup* popup = o ? o->GetComponent<RewardPopup>() : nullptr;
    if (o && !popup) world().Destroy(o);
    lastPopup_.Reset(popup);
    return popup;
}

void GestionReward::MarkLevelOffer(bool on) {
    if (Onep) Onep->rewardPrefabSpawned = on;
}

void GestionReward::ClearLevelOffer() { MarkLevelOffer(false); }

// rewardQuantite is read here and not set, so it must already hold the bundle size. AfterViewAds
// adds the same field, which keeps the label and the grant equal. The offer fields change only
// after the popup exists, so a failed spawn leaves them as they were.
void GestionReward::BalanceRewardPopupOneP(const sk::PictureRef& sp, const sk::Ref<sk::GameObject>& pos,
                                           const std::string& name, GestionneurOnePlayer* onePlayer) {
    RewardPopup* popup = Spawn(pos);
    if (!popup) return;
    Show(popup->AdContentReward, true);
    Show(popup->FbContentRewards, false);
    SetText(popup->TxtQuantite, "+" + std::to_string(rewardQuantite));
    if (popup->imgReward) popup->imgReward->sprite = sp;
    popup->isAdReward = true;
    Onep.Reset(onePlayer);
    popup->gestion.Reset(this);
    objetReward = name;
    MarkLevelOffer(true);
}

void GestionReward::BalanceRewardLife() {
    // The menu's anchor, found again in each menu scene.
    if (!spawnPosition) spawnPosition.Reset(world().Find("RewardAnchor"));
    // Second choice when the scene has no "RewardAnchor". If neither is found, the popup is
    // created without a parent.
    if (!spawnPosition) spawnPosition.Reset(world().Find("centerOfScreen"));
    RewardPopup* popup = Spawn(spawnPosition);
    if (!popup) return;
    Show(popup->AdContentReward, true);
    Show(popup->FbContentRewards, false);
    // The amount is fixed at one attempt and rewardQuantite plays no part in it; AfterViewAds
    // grants it through the "Life" branch.
    SetText(popup->TxtQuantite, "+1");
    if (popup->imgReward) popup->imgReward->sprite = SpriteLife;
    popup->gestion.Reset(this);
    popup->isAdReward = true;
    // With no level attached, the offer flag and the booster display steps do nothing for a menu
    // offer.
    Onep.Reset(nullptr);
    objetReward = "Life";
}

void GestionReward::BalanceRewardFB(const sk::Ref<sk::GameObject>& pos, GestionneurOnePlayer* onePlayer) {
    // Set before the labels are built: all three read "+2", and ShareComplete adds the same 2 to
    // each booster.
    rewardQuantite = 2;
    RewardPopup* popup = Spawn(pos);
    if (!popup) return;
    Show(popup->AdContentReward, false);
    Show(popup->FbContentRewards, true);
    const std::string amount = "+" + std::to_string(rewardQuantite);
    SetText(popup->txtFBMagnet, amount);
    SetText(popup->txtFBFinder, amount);
    SetText(popup->txtFBTurbo, amount);
    popup->isAdReward = false;
    Onep.Reset(onePlayer);
    popup->gestion.Reset(this);
    // ShareComplete never reads this name; it grants all three boosters.
    objetReward = gameObject().name;
    MarkLevelOffer(true);
}

void GestionReward::AfterViewAds(bool complete) {
    if (!complete) return;
    // Cleared before the game state is looked up, so the level's flag drops even when there is
    // nothing to grant to.
    ClearLevelOffer();
    GestionGame* g = Game();
    if (!g) return;
    if (objetReward == "Life") {
        // AjoutNbEssai(n) gives n + 1 attempts, so 0 grants the single one offered.
        g->AjoutNbEssai(0);
        if (Menu* m = world().FindObjectOfType<Menu>(true)) m->AdsSpawnned = false;
        g->ActualiseAfterBack();
        return;
    }
    // Names are matched exactly and in lower case. Any other name returns without touching the
    // button or the counters.
    if (objetReward == "turbo") g->Turbo += rewardQuantite;
    else if (objetReward == "finder") g->Finder += rewardQuantite;
    else if (objetReward == "magnet") g->Magnet += rewardQuantite;
    else return;
    // Saved with the game state's next save, like every booster change inside a level.
    ShowBoosterButton(objetReward);
    RefreshBoosterCounters();
}

void GestionReward::ShareComplete() {
    GestionGame* g = Game();
    if (!g) return;
    g->Turbo += rewardQuantite;
    g->Magnet += rewardQuantite;
    g->Finder += rewardQuantite;
    ShowBoosterButton("turbo");
    ShowBoosterButton("magnet");
    ShowBoosterButton("finder");
    RefreshBoosterCounters();
}

void GestionReward::ShowBoosterButton(const std::string& which) {
    if (!Onep || !Onep->Boosters || !Onep->Boosters->GestionBtn) return;
    ButtonEvent& b = *Onep->Boosters->GestionBtn;
    // Any name other than "turbo" and "finder" selects the magnet button.
    sk::GameObject* btn = which == "turbo" ? b.BtnTurbo.get() : which == "finder" ? b.BtnFinder.get() : b.BtnMagnet.get();
    PlayPanelIn(btn);
}

// Writes the current totals rather than adding to the labels, so repeated calls give the same
// text.
void GestionReward::RefreshBoosterCounters() {
    GestionGame* g = Game();
    if (!g || !Onep || !Onep->Boosters) return;
    GestionneurBooster& b = *Onep->Boosters;
    SetText(b.TxtFind, std::to_string(g->Finder));
    SetText(b.TxtManget, std::to_string(g->Magnet));
    SetText(b.TxtTurbo, std::to_string(g->Turbo));
}

}  // namespace skarvel
