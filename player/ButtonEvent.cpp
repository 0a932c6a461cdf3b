/*
 * Turns each press into a call on the character's components, found afresh through the player
 * reference, and spends or checks the booster stock held by GestionGame. Presses with a lasting
 * effect only set state: the flags and timers are then run down by Update, by LateUpdate or by a
 * coroutine, which also undo the effect at the end. Start has to run before the first magnet ends,
 * because it records the full duration that Update restores. Low stock leads to a rewarded offer
 * in solo play only, and an empty one removes the button.
 */
#include "player/ButtonEvent.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "player/ColliderPlayer.h"
#include "player/GestionneurBooster.h"
#include "player/GestionneurOnePlayer.h"
#include "player/PersonnageOnePlayer.h"
#include "progression/GestionneurJobs.h"
#include "services/GestionSon.h"
#include "services/ads/AdvertisingService.h"

#include "player/Deplacement.h"
#include "items/MagnetEffect.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/GestionneurMultiplayer.h"

namespace skarvel {

namespace {
GestionGame* State(const sk::World& w) {
    return GestionGame::Instance(w);
}

void Pulse(sk::Animator* anim) {
    if (anim) anim->SetTrigger("Anim");
}

Deplacement* DeplaOf(sk::GameObject* p) { return p ? p->GetComponent<Deplacement>() : nullptr; }
}  // namespace

// Start's delayed Invoke asks for CheckForShareFacebook by this same string, so a method renamed
// here must be renamed there too.
ButtonEvent::ButtonEvent() {
    OfferCall("Jump", &ButtonEvent::Jump);
    OfferCall("SlidePlayer", &ButtonEvent::SlidePlayer);
    OfferCall("ActiveMagnet", &ButtonEvent::ActiveMagnet);
    OfferCall("DestroyFruits", &ButtonEvent::DestroyFruits);
    OfferCall("AfficheDefisStage", &ButtonEvent::AfficheDefisStage);
    OfferCall("CheckForShareFacebook", &ButtonEvent::CheckForShareFacebook);
}

// Looks only while the reference is empty, so the booster presses can call it each time and still
// pick up a GestionneurBooster that appeared after Start.
void ButtonEvent::FindCollaborators() {
    if (!Booster) Booster.Reset(world().FindObjectOfType<GestionneurBooster>(true));
}

void ButtonEvent::Start() {
    FindCollaborators();
    // Taken before any countdown has lowered TimeMagnet; Update puts this value back when a magnet
    // ends.
    saveTimeMagnet = TimeMagnet;
    GestionGame* g = State(world());
    multijoueur = g && g->Multijoueur;
    if (jaugePierre) jaugePierre->SetValue(0.0f);
    if (bouclierPanel) bouclierPanel->SetFillAmount(0.0f);
    if (!g) return;
    if (g->Magnet <= 0 && BtnMagnet) BtnMagnet->SetActive(false);
    if (g->Finder <= 0 && BtnFinder) BtnFinder->SetActive(false);
    if (g->Turbo <= 0 && BtnTurbo) BtnTurbo->SetActive(false);
    // A player low on boosters who took the welcome box is offered a share reward after 90 s.
    if (g->Turbo <= 9 && g->Finder <= 9 && g->Magnet <= 9 && g->store().GetInt("BoxWelcome") == 1 && !multijoueur)
        Invoke("CheckForShareFacebook", 90.0f);
}

// A race never offers a reward, whatever the ad service has ready.
bool ButtonEvent::CanOfferReward() const {
    AdvertisingService* ads = Ads(world());
    return !multijoueur && ads && ads->IsRewardedVideoAvailable();
}

void ButtonEvent::PlayOut(const sk::Ref<sk::GameObject>& button) {
    if (!button) return;
    if (auto* panel = button->GetComponent<sk::PanelAnimation>())
        panel->PlayOut();
    else
        button->SetActive(false);
}

// --- movement

void ButtonEvent::Jump() {
    if (auto* d = DeplaOf(player.get())) d->Jump();
}

void ButtonEvent::SlidePlayer() {
    // Counted before the character is looked up, so a request counts even when no Deplacement
    // receives it.
    ++slideRequests_;
    if (auto* d = DeplaOf(player.get())) d->SlidePlayer();
}

// --- shield

void ButtonEvent::SetUntouchable(bool on) {
    if (!player) return;
    if (multijoueur) {
        if (auto* p = player->GetComponent<PersonnageMultiplayer>())
            [on](auto* c) {
                // The lambda takes auto so that the requires test depends on the type: if
                // PersonnageMultiplayer has no such member, this compiles to nothing instead of
                // failing. Renaming the field would therefore switch the effect off without a
                // build error.
                if constexpr (requires { c->Intouchable = on; }) c->Intouchable = on;
            }(p);
        return;
    }
    if (auto* p = player->GetComponent<PersonnageOnePlayer>()) p->Intouchable = on;
}

void ButtonEvent::Bouclier(sk::Animator* anim) {
    if (bouclierActive) return;
    float d = bouclier;
    auto* depla = DeplaOf(player.get());
    // Two durations are in play: Update fills the ring at the pace of bouclier, while the
    // coroutine waits for the value ActiveBouclier returns. The ring is full at the shield's end
    // only if they agree.
    if (depla) bouclier = depla->bouclier;
    SetUntouchable(true);
    d = depla ? depla->ActiveBouclier() : bouclier;
    bouclierActive = true;
    Pulse(anim);
    if (btnBouclier) {
        btnBouclier->interactable = false;
        if (auto* img = btnBouclier->GetComponent<sk::Image>()) img->color = sk::Color::Black();
    }
    StartCoroutine(ShieldCycle(d));
}

// Runs the shield, then its cooldown. With d = 5 the shield ends after 5 s and the button comes
// back 8 s later, 13 s after the press. The character is looked up again after the wait because it
// may have gone meanwhile.
sk::Sequence ButtonEvent::ShieldCycle(float d) {
    co_await sk::WaitForSeconds{d};
    if (auto* depla = DeplaOf(player.get())) depla->HideBouclier();
    // Ending the shield clears the grace even when a respawn's grace is still running.
    SetUntouchable(false);
    bouclierActive = false;
    if (bouclierPanel) bouclierPanel->SetFillAmount(0.0f);
    // bouclierActive is already false during this wait, so it is the disabled button that holds
    // back the next press.
    co_await sk::WaitForSeconds{d + 3.0f};
    if (btnBouclier) {
        btnBouclier->interactable = true;
        if (auto* img = btnBouclier->GetComponent<sk::Image>()) img->color = sk::Color::White();
    }
}

// --- boosters

void ButtonEvent::Turbo(sk::Animator* anim) {
    FindCollaborators();
    // The press is passed on before the stock is looked at, and nothing is deducted here, unlike
    // Magnet and FindObject, which check the stock first and spend through Booster.
    if (auto* d = DeplaOf(player.get())) d->GoTurbo();
    GestionGame* g = State(world());
    const int stock = g ? g->Turbo : 0;
    if (stock <= 2 && CanOfferReward() && Booster && Booster->GestionOne) Booster->GestionOne->CheckForReward("turbo");
    if (stock <= 0) {
        PlayOut(BtnTurbo);
        return;
    }
    Pulse(anim);
}

void ButtonEvent::SetMagnetEffect(bool on) {
    if (!player) return;
    if (auto* m = player->GetComponentInChildren<MagnetEffect>(true))
        [on](auto* c) {
            if constexpr (requires { c->activeMagnet = on; }) c->activeMagnet = on;
        }(m);
}

void ButtonEvent::Magnet(sk::Animator* anim) {
    FindCollaborators();
    GestionGame* g = State(world());
    if (!g) return;
    // A press while a magnet is running spends nothing and leaves the countdown as it is.
    if (g->Magnet > 0 && !decompteMagnet) {
        if (g->jobs) g->jobs->Jb_magnet += 1;
        Pulse(anim);
        SetMagnetEffect(true);
        decompteMagnet = true;
        if (TxtDecompteMagnet) TxtDecompteMagnet->gameObject().SetActive(true);
        if (Booster) Booster->RemoveMagnet(1);
    }
    if (g->Magnet <= 2 && CanOfferReward() && Booster && Booster->GestionOne) Booster->GestionOne->CheckForReward("magnet");
    if (g->Magnet <= 0) PlayOut(BtnMagnet);
}

// Takes nothing from the stock; Update's countdown ends this magnet just as it ends a bought one.
void ButtonEvent::ActiveMagnet() {
    SetMagnetEffect(true);
    decompteMagnet = true;
}

// --- finder

std::vector<sk::GameObject*> ButtonEvent::FinderTargets() const {
    auto targets = world().FindGameObjectsWithTag("Stars");
    if (targets.empty()) targets = world().FindGameObjectsWithTag("Finish");
    return targets;
}

void ButtonEvent::FindObject(sk::Animator* anim) {
    FindCollaborators();
    if (pointer && pointer->activeSelf()) pointer->SetActive(false);
    GestionGame* g = State(world());
    if (!g) return;
    // One arrow at a time: Fleches stays set until LateUpdate removes the arrow.
    if (g->Finder > 0 && !Fleches) {
        if (g->jobs) g->jobs->Jb_finder += 1;
        Pulse(anim);
        auto targets = FinderTargets();
        ObjectToFocus.clear();
        for (auto* t : targets) ObjectToFocus.emplace_back(t);
        // With no target or no character, no arrow is made and no finder is taken from the stock.
        if (!targets.empty() && player && ImgFlecheFind) {
            const glm::vec3 at = player->transform.position() + PositionFleche;
            Fleches.Reset(world().Instantiate(ImgFlecheFind, at, glm::quat(1, 0, 0, 0)));
            if (Booster) Booster->RemoveFind(1);
            StartCoroutine(ArmFinder());
        }
    }
    if (g->Finder <= 2 && CanOfferReward() && Booster && Booster->GestionOne) Booster->GestionOne->CheckForReward("finder");
    if (g->Finder <= 0) PlayOut(BtnFinder);
}

// Until findObject is set, LateUpdate leaves the arrow alone, so it hangs where it was created for
// 2 s before it follows the character and turns to the target.
sk::Sequence ButtonEvent::ArmFinder() {
    co_await sk::WaitForSeconds{2.0f};
    findObject = true;
}

// --- others

void ButtonEvent::DestroyFruits() {
    if (auto* cp = player ? player->GetComponent<ColliderPlayer>() : nullptr) cp->DestroyFruit();
}

void ButtonEvent::AfficheDefisStage() {
    if (multijoueur) {
        if (auto* m = world().FindObjectOfType<GestionneurMultiplayer>(true))
            [](auto* c) {
                if constexpr (requires { c->MessageDefis(); }) c->MessageDefis();
            }(m);
        return;
    }
    if (auto* m = world().FindObjectOfType<GestionneurOnePlayer>(true)) m->MessageDefis();
}

void ButtonEvent::LancerPierre(sk::Animator* anim) {
    // A stone costs 0.45 of the gauge, so a full one gives two throws in a row: 1.0 falls to 0.55,
    // then to 0.10. At 8 s per fill, the third needs about 2.8 s more.
    if (!jaugePierre || jaugePierre->value() <= 0.45f) return;
    Pulse(anim);
    jaugePierre->SetValue(jaugePierre->value() - 0.45f);
    if (auto* d = DeplaOf(player.get()))
        [](auto* c) {
            if constexpr (requires { c->LanceProjectile(); }) c->LanceProjectile();
        }(d);
}

void ButtonEvent::CheckForShareFacebook() {
    if (auto* m = world().FindObjectOfType<GestionneurOnePlayer>(true)) m->BalanceRewardFB();
}

// --- clocks

void ButtonEvent::Update() {
    const float dt = time().deltaTime;
    if (jaugePierre) {
        if (jaugePierre->value() < 1.0f) {
            jaugePlein = false;
            // A recharge time of zero or less fills the gauge in one step and avoids dividing by
            // zero.
            jaugePierre->SetValue(jaugePierre->value() + (tempsRecharge > 0.0f ? dt / tempsRecharge : 1.0f));
        }
        // jaugePlein lets the sound play once per fill; it is cleared only when the gauge drops
        // below full.
        if (jaugePierre->value() >= 1.0f && !jaugePlein) {
            jaugePlein = true;
            if (auto* son = world().FindObjectOfType<GestionSon>(true)) son->PlayJaugePierre();
        }
    }

    // The countdown stops below 1, not at 0: from 15 the label shows 14 down to 1 and the magnet
    // lasts about 14 s.
    if (decompteMagnet && TimeMagnet >= 1.0f) {
        TimeMagnet -= dt;
        if (TxtDecompteMagnet) TxtDecompteMagnet->text = std::to_string(static_cast<int>(std::floor(TimeMagnet)));
    }
    if (TimeMagnet < 1.0f && decompteMagnet) {
        decompteMagnet = false;
        // Without this the next magnet would start below 1 and end in its first Update.
        TimeMagnet = saveTimeMagnet;
        SetMagnetEffect(false);
        // The seconds go with the magnet: left up, a stale "15" sat beside the magnets left.
        if (TxtDecompteMagnet) {
            TxtDecompteMagnet->text = "15";
            TxtDecompteMagnet->gameObject().SetActive(false);
        }
        return;
    }

    // The ring grows by the share of the shield's time that has passed: with bouclier at 5, a 0.02
    // s frame adds 0.004.
    if (bouclierActive && bouclierPanel && bouclierPanel->fillAmount <= 1.0f && bouclier > 0.0f)
        bouclierPanel->SetFillAmount(bouclierPanel->fillAmount + dt / bouclier);
}

void ButtonEvent::LateUpdate() {
    if (!findObject) return;
    // Only the first target is followed. Once it is gone the arrow is removed, not turned to the
    // next one, and a new press is needed.
    sk::GameObject* target = ObjectToFocus.empty() ? nullptr : ObjectToFocus[0].get();
    if (target && Fleches && player) {
        Fleches->transform.SetPosition(player->transform.position() + PositionFleche);
        Fleches->transform.LookAt(target->transform.position());
        return;
    }
    if (Fleches) world().Destroy(Fleches.get());
    Fleches.Reset();
    findObject = false;
}

}  // namespace skarvel
