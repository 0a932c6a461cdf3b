/*
 * Switches the main menu's panels on and off and passes requests to the components that carry them
 * out: floors and tiles to GestionNiveau, the picker to GestionPlayers, online play to PunManager.
 * Awake handles the first launch, then Start finds the shared components, adds press feedback to
 * the buttons and plans the calendar. Game and Niveau search when their reference is empty and may
 * still return null, so callers test the result. Delayed steps run as coroutines that hold
 * references and test them again after the wait.
 */
#include "levels/Menu.h"

#include "engine/core/GameObject.h"
#include "engine/core/ScreenSleep.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/ControlsPage.h"
#include "levels/GestionNiveau.h"
#include "levels/GestionPlayers.h"
#include "levels/PanelMotions.h"
#include "levels/QuitPrompt.h"
#include "levels/QuitRequest.h"
#include "levels/Tutoriel.h"
#include "services/DailyCalendar.h"
#include "services/GestionneurMusique.h"
#include "services/ads/AdvertisingService.h"

#include "progression/GestionneurJobs.h"
#include "progression/GestionReward.h"
#include "multiplayer/PunManager.h"
#include "services/FBscript.h"

namespace skarvel {

namespace {
void Show(const sk::Ref<sk::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
bool Shown(const sk::Ref<sk::GameObject>& o) { return o && o->activeSelf(); }

// Calls into the online, social and reward folders, made whatever shape their headers settle on.
template <class P>
void Connect(P* pun) {
    // Decided at compile time: for a type without connection() the body is empty and the call does
    // nothing.
    if constexpr (requires { pun->connection(); }) pun->connection();
}
template <class F>
void StartSocialLogin(F* fb) {
    if constexpr (requires { fb->LancementFB(); }) fb->LancementFB();
}
template <class R>
bool OfferLifeReward(R* reward) {
    // The result tells CheckRewardLife whether an offer was really made; a type without
    // BalanceRewardLife() gives false, and AdsSpawnned then stays unset.
    if constexpr (requires { reward->BalanceRewardLife(); }) {
        reward->BalanceRewardLife();
        return true;
    }
    return false;
}
void SetCount(const sk::Ref<sk::Text>& t, int v) {
    if (t) t->text = std::to_string(v);
}
}  // namespace

Menu::Menu() {
    OfferCall("LoadOfflineMode", &Menu::LoadOfflineMode);
    OfferCall("OpenSelectionLevel", &Menu::OpenSelectionLevel);
    OfferCall("LoadMenu", &Menu::LoadMenu);
    OfferCall("GoUp", &Menu::GoUp);
    OfferCall("GoDown", &Menu::GoDown);
    OfferCall("LoadOnline", &Menu::LoadOnline);
    OfferCall("AfficheShop", &Menu::AfficheShop);
    OfferCall("AffichePanel", &Menu::AffichePanel);
    OfferCall("OpenReward", &Menu::OpenReward);
    OfferCall("ActiveSelectPersonnage", &Menu::ActiveSelectPersonnage);
    OfferCall("HideSelectPersonnage", &Menu::HideSelectPersonnage);
    OfferCall("AfficheCanvasCharacter", &Menu::AfficheCanvasCharacter);
    OfferCall("MasqueCanvasCharacter", &Menu::MasqueCanvasCharacter);
    OfferCall("NextCharacter", &Menu::NextCharacter);
    OfferCall("PreviousCharacter", &Menu::PreviousCharacter);
    OfferCall("MasquePanelAccueil", &Menu::MasquePanelAccueil);
    OfferCall("SpawnJobs", &Menu::SpawnJobs);
    OfferCall("ActiveTuto", &Menu::ActiveTuto);
    OfferCall("BienvenuBox", &Menu::BienvenuBox);
    OfferCall("CheckRewardLife", &Menu::CheckRewardLife);
    OfferCall("ExitGame", &Menu::ExitGame);
    OfferCall("AskQuit", &Menu::AskQuit);
    OfferCall("OpenControls", &Menu::OpenControls);
    OfferCall("HideTxt", &Menu::HideTxt);
    OfferCall("ClearTxt", &Menu::ClearTxt);
}

// The running instance comes first and a search of the world second. What is found is kept, so
// later calls skip both until the reference is empty again.
GestionGame* Menu::Game() {
    if (!gestionneur) {
        if (GestionGame* g = GestionGame::Instance()) gestionneur.Reset(g);
        else gestionneur.Reset(world().FindObjectOfType<GestionGame>(true));
    }
    return gestionneur.get();
}

GestionNiveau* Menu::Niveau() {
    if (!gestionNiveau) gestionNiveau.Reset(world().FindObjectOfType<GestionNiveau>(true));
    return gestionNiveau.get();
}

bool Menu::ShopShown() const { return Shown(PanelShop); }

void Menu::Awake() {
    if (tutoScript)
        for (auto& page : tutoScript->tutoTab) Show(page, false);

    GestionGame* g = Game();
    sk::SettingsStore* store = g ? &g->store() : world().Get<sk::SettingsStore>();
    if (!store) return;
    // The daily-reward button appears once the welcome box has been given. The settings are
    // there from the first launch: they list the keys, and a desk player looks for them first.
    if (store->GetInt("BoxWelcome") != 1) Show(BtnReward, false);
    // A stored 0 marks a player who has not been through here. The 1 is saved at once, so the
    // tutorial opens by itself on the first launch only, even if that run ends abruptly.
    if (store->GetInt("NewPlayer") == 0) {
        if (g)
            for (int k = 0; k < 4; ++k) g->AjoutNbEssai(0);
        ActiveTuto();
        store->SetInt("NewPlayer", 1);
        store->Save();
    }
}

void Menu::Start() {
    GestionGame* g = Game();
    // The reference can be set and still point to a game state that is no longer Alive(). Emptying
    // it forces Game() to look again instead of returning the old one.
    if (!g || !g->Alive()) {
        gestionneur.Reset(nullptr);
        g = Game();
    }
    Niveau();
    if (!punManager) punManager.Reset(world().FindObjectOfType<PunManager>(true));
    if (!GestionSon) GestionSon.Reset(g && g->MusicManager ? g->MusicManager.get()
                                        : world().FindObjectOfType<GestionneurMusique>(true));
    if (g) g->Multijoueur = false;
    // Only the clip is chosen here; this line does not start playback.
    if (GestionSon && GestionSon->As) GestionSon->As->clip = GestionSon->sonMenu;
    // The screen stays awake from here on, in the menu and in every level.
    if (auto* sleep = world().Get<sk::ScreenSleep>()) sleep->SetNeverSleep(true);

    // Press feedback on every button of the menu.
    for (sk::Button* b : world().FindObjectsOfType<sk::Button>(true)) {
        // The search covers the whole world. A button living in another scene can outlast this
        // menu and would gain one more listener each time the menu loads.
        if (b->gameObject().scene() != gameObject().scene()) continue;
        sk::Ref<sk::GameObject> go(&b->gameObject());
        // The listener holds references, not raw pointers, and tests both on a click, since the
        // menu or the button may be gone by then.
        sk::Ref<Menu> self(this);
        b->onClick.AddListener([self, go] {
            if (self && go) self->PlayBtnSoundPressed(go.get());
        });
    }

    // The calendar is offered once per app run. The flag is stored, and put back to 0 when the
    // app quits; the first menu of a run clears it too, so a run that ended without a clean quit
    // does not hide the calendar for good.
    sk::SettingsStore* store = g ? &g->store() : world().Get<sk::SettingsStore>();
    if (!store) return;
    GestionNiveau* niv = Niveau();
    // The first menu of a run resets the flag and so plans the calendar. Later menus of the same
    // run find the 1 left by the first and plan nothing.
    if (niv && niv->TakeFirstMenuOfRun()) store->SetInt("CalendarShow", 0);
    if (store->GetInt("CalendarShow") == 0) {
        // Set before the wait begins, so a menu loaded again during those 3 seconds does not plan
        // a second calendar.
        store->SetInt("CalendarShow", 1);
        StartCoroutine(ShowCalendarLater());
    }
}


sk::Sequence Menu::ShowCalendarLater() {
    co_await sk::WaitForSeconds{3.0f};
    // Not over a first launch's tutorial: the calendar waits until the tour is over.
    while (Shown(Tuto)) co_await sk::NextFrame{};
    ShowCalendar();
}

void Menu::ShowCalendar() {
    // Set even when the world has no calendar: it records that the moment of the offer was
    // reached, not that something was shown.
    calendarOffered_ = true;
    if (DailyCalendar* cal = CalendarOf(world())) cal->ShowCalendar();
}

void Menu::CloseJobsPanel() {
    GestionGame* g = Game();
    if (g && Shown(g->JobsPanel)) {
        // Its out-animation, then it goes; panels opened meanwhile draw above it.
        if (PlayPanelOut(g->JobsPanel.get())) StartCoroutine(HideLater(g->JobsPanel, 1.0f));
    }
}

// Both references are replaced even by null; a null game state makes Game() search again at its
// next use.
void Menu::FindGestionneur(GestionGame* gm, GestionneurMusique* music) {
    gestionneur.Reset(gm);
    GestionSon.Reset(music);
}

void Menu::LoadOfflineMode() {
    CloseJobsPanel();
    GestionNiveau* niv = Niveau();
    GestionGame* g = Game();
    // The order matters: Starting works out the unlocks and picks the floor, and SpawnLevel builds
    // tiles for that floor. The canvas is switched on in between, so the tiles are created in a
    // selection already shown, and enablingEffect comes last because it works on the finished
    // strip.
    if (niv) niv->Starting();
    if (g) g->Multijoueur = false;
    Show(CanvasMenu, false);
    Show(CanvasSelectLevel, true);
    if (niv) {
        niv->SpawnLevel();
        niv->enablingEffect();
    }
    if (g && g->CubeMagic > 0 && btnBoiteMagique) btnBoiteMagique->interactable = true;
}

// Swaps the canvases only: unlike LoadOfflineMode, it neither works out the unlocks nor spawns
// tiles.
void Menu::OpenSelectionLevel() {
    CloseJobsPanel();
    Show(CanvasMenu, false);
    Show(CanvasSelectLevel, true);
}

void Menu::LoadMenu() {
    Show(CanvasSelectLevel, false);
    Show(CanvasMenu, true);
    if (GestionNiveau* niv = Niveau()) niv->ClearList();
}

void Menu::GoUp() {
    if (GestionNiveau* niv = Niveau()) niv->GoUp();
}

void Menu::GoDown() {
    if (GestionNiveau* niv = Niveau()) niv->GoDown();
}

// Letters compare as strings, so from "B" a request for "D" is greater and takes two GoUp calls,
// through "C". If "D" is locked, the second call leaves "C" in place and the loop ends there. The
// limit of 26 steps stops it even when the letter is never reached.
void Menu::GoToFloor(const std::string& letter) {
    GestionNiveau* niv = Niveau();
    if (!niv || letter.empty()) return;
    // Each step is a floor arrow; one that changes nothing (a locked floor, the last one) ends it.
    for (int guard = 0; guard < 26 && niv->nomEtage != letter; ++guard) {
        // A copy, not a reference: GoUp and GoDown rewrite nomEtage, and comparing with the old
        // letter is how a step without effect is noticed.
        const std::string was = niv->nomEtage;
        if (letter > was) niv->GoUp();
        else niv->GoDown();
        if (niv->nomEtage == was) break;
    }
}

void Menu::LoadOnline() {
    CloseJobsPanel();
    if (!punManager) punManager.Reset(world().FindObjectOfType<PunManager>(true));
    if (punManager) Connect(punManager.get());
}

void Menu::AfficheShop() {
    CloseJobsPanel();
    if (!ShopShown()) {
        Show(PanelShop, true);
        Show(PanelButton, false);
    }
}

// Closes one layer per call: the shop if shown, else the selection, else it asks about quitting.
// The shop is tested first, so the selection is left alone while the shop is shown.
void Menu::AffichePanel() {
    if (ShopShown()) {
        Show(PanelButton, true);
        PlayPanelOut(PanelShop.get());
        // The main buttons are back at once, while the shop stays active one more second so that
        // its closing motion can be seen.
        StartCoroutine(HideShopLater());
    } else if (Shown(CanvasSelectLevel)) {
        // Back from the selection is the same as its own back button: the main menu comes back
        // and the strip is emptied, so the next opening does not stack a second set of tiles.
        LoadMenu();
        Show(PanelButton, true);
    } else {
        // Nothing open: the bare main menu asks before the game ends.
        AskQuit();
    }
}

// The reference is taken by value because the coroutine outlives the call that started it; it is
// tested after the wait since the object may have been destroyed meanwhile.
sk::Sequence Menu::HideLater(sk::Ref<sk::GameObject> o, float seconds) {
    co_await sk::WaitForSeconds{seconds};
    if (o) o->SetActive(false);
}

sk::Sequence Menu::HideShopLater() {
    co_await sk::WaitForSeconds{1.0f};
    Show(PanelShop, false);
}

void Menu::OpenReward() {
    CloseJobsPanel();
    if (!rewardDay)
        if (sk::GameObject* r = world().FindWithTag("Reward")) rewardDay.Reset(r);
    if (rewardDay && !rewardDay->activeSelf()) rewardDay->SetActive(true);
    if (DailyCalendar* cal = CalendarOf(world()))
        if (!cal->isShown()) cal->ShowCalendar();
}

// Switches stageCubeMagic on or off without taking anything from CubeMagic. The two scalings must
// stay inverse: a button at 1.0 grows to 1.2 and returns to 1.0, whereas unequal factors would
// make it drift with each press.
void Menu::SetCubeMagic(sk::GameObject* btn) {
    GestionGame* g = Game();
    if (!g || g->CubeMagic < 1) return;
    if (g->stageCubeMagic) {
        g->stageCubeMagic = false;
        if (PanelCubeMagic) PanelCubeMagic->color = CouleurDesactiver;
        if (btn) btn->transform.localScale /= 1.2f;
    } else {
        g->stageCubeMagic = true;
        if (PanelCubeMagic) PanelCubeMagic->color = CouleurActiver;
        if (btn) btn->transform.localScale *= 1.2f;
    }
}

void Menu::ActiveSelectPersonnage() {
    CloseJobsPanel();
    GestionGame* g = Game();
    // The picker itself hides the lock only on a switch to the second character, so an unlock won
    // since the last visit is made visible here.
    if (g && g->indexPersonnageDebloquer == 1 && gestionPlayer) Show(gestionPlayer->CadenatP2, false);
    Show(panelPlayers, true);
    Show(KitPlayers, true);
    Show(PanelButton, false);
    if (gestionPlayer) gestionPlayer->AnimeUI();
}

void Menu::HideSelectPersonnage() {
    if (GestionGame* g = Game()) {
        // The arrows change Index_joueur in memory only. Switching to 1 and back to 0 before
        // closing therefore stores a single 0.
        g->store().SetInt("Personnage", g->Index_joueur);
        g->store().Save();
    }
    Show(panelPlayers, false);
    Show(KitPlayers, false);
    Show(PanelButton, true);
}

void Menu::AfficheCanvasCharacter() {
    CloseJobsPanel();
    Show(CanvasCharacter, true);
    // Goes through the whole list, so a preview left active elsewhere is hidden too.
    // indexCharacter is kept between openings, and the last one viewed comes back.
    for (size_t k = 0; k < Character.size(); ++k) Show(Character[k], static_cast<int>(k) == indexCharacter);
}

void Menu::MasqueCanvasCharacter() { Show(CanvasCharacter, false); }

void Menu::NextCharacter() {
    if (Character.empty()) return;
    Show(Character[indexCharacter], false);
    // The remainder wraps the end to the start: with three previews, 2 becomes 3 % 3 = 0. The
    // empty list was ruled out above, since a remainder by zero is undefined.
    indexCharacter = (indexCharacter + 1) % static_cast<int>(Character.size());
    Show(Character[indexCharacter], true);
}

void Menu::PreviousCharacter() {
    if (Character.empty()) return;
    Show(Character[indexCharacter], false);
    // Zero needs its own case because -1 % 3 is -1 in C++, not 2; with three previews, 0 goes to
    // 2.
    indexCharacter = indexCharacter == 0 ? static_cast<int>(Character.size()) - 1 : indexCharacter - 1;
    Show(Character[indexCharacter], true);
}

// The button shrinks by SizeLocalScale and RestoreScale multiplies the same factor back 0.125 s
// later: at 1.1, a scale of 1.0 drops to about 0.91 and returns. Relative factors let quick
// presses overlap, each undoing its own share. A factor of 0 skips the motion, as it cannot be
// divided by, but the sound still plays.
void Menu::PlayBtnSoundPressed(sk::GameObject* go) {
    if (go && SizeLocalScale != 0.0f) {
        go->transform.localScale /= SizeLocalScale;
        StartCoroutine(RestoreScale(sk::Ref<sk::GameObject>(go), SizeLocalScale));
    }
    if (!GestionSon) GestionSon.Reset(world().FindObjectOfType<GestionneurMusique>(true));
    if (GestionSon) GestionSon->PlayBtnPresse();
}

sk::Sequence Menu::RestoreScale(sk::Ref<sk::GameObject> go, float factor) {
    co_await sk::WaitForSeconds{0.125f};
    if (go) go->transform.localScale *= factor;
}

// Starts the social login through FBscript, searched for when missing; no panel is touched here.
void Menu::MasquePanelAccueil() {
    if (!fb) fb.Reset(world().FindObjectOfType<FBscript>(true));
    if (fb) StartSocialLogin(fb.get());
}

void Menu::SpawnJobs() {
    if (auto* jobs = world().FindObjectOfType<GestionneurJobs>(true)) jobs->SpawnJobs();
}

// Awake calls this on a first launch, before Start has run, so it cannot count on references that
// Start fills.
void Menu::ActiveTuto() {
    CloseJobsPanel();
    // Always from its first page: the tour of the last opening hid the panel with the pages.
    if (tutoScript) tutoScript->Restart();
    Show(Tuto, true);
    Show(PanelButton, false);
}

void Menu::BienvenuBox() {
    GestionGame* g = Game();
    if (!g) return;
    g->AddKeys(5);
    g->ActualiseMagnet(5);
    g->ActualiseFind(5);
    g->ActualiseTurbo(5);
    // The labels are read back from the game state after the gifts, so they show its totals and
    // not just the 5 added.
    SetCount(TxtQuantiteFinder, g->Finder);
    SetCount(TxtQuantiteMagnet, g->Magnet);
    SetCount(TxtQuantiteTurbo, g->Turbo);
    SetCount(TxtKeys, g->Keys);
}

void Menu::CheckRewardLife() {
    GestionGame* g = Game();
    // An offer is made only with no attempts left and none made since AdsSpawnned was last
    // cleared. The flag is set at the very end, so a missing video or reward object leaves the
    // next call free to try again.
    if (!g || g->nb_essai > 0 || AdsSpawnned) return;
    auto* ads = world().Get<AdvertisingService>();
    if (!ads || !ads->IsRewardedVideoAvailable()) return;
    GestionReward* reward = g->RewardManager ? g->RewardManager.get() : world().FindObjectOfType<GestionReward>(true);
    if (!reward) return;
    if (OfferLifeReward(reward)) AdsSpawnned = true;
}

// Ends the game without asking; controls that should ask first go through AskQuit.
void Menu::ExitGame() { EndGame(world()); }

void Menu::AskQuit() { QuitPrompt::Ask(world()); }

void Menu::OpenControls() {
    CloseJobsPanel();
    ControlsPage::Open(world());
}

void Menu::HideTxt() {
    if (TxtInfoGame) TxtInfoGame->text.clear();
}

// Only the wording is removed; the label object stays active for the next message.
void Menu::ClearTxt() {
    if (TxtErrorMulti) TxtErrorMulti->text.clear();
}

}  // namespace skarvel
