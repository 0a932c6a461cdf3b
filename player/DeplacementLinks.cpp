// The movement controller's calls into the contact rules, the level and race managers, the
// booster manager, the in-level buttons, the animals, the sound banks, the jobs and the adverts.
// Those written in other folders are reached when they are part of the build, and what is asked
// of them is checked against their shape at compile time, so a collaborator that is not there
// yet (or not in that form) skips its step, as failures are silent in this game.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/GestionGame.h"
#include "player/Deplacement.h"
#include "progression/GestionneurJobs.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "services/ads/AdvertisingService.h"
#include "services/network/NetworkService.h"

#include "player/PersonnageOnePlayer.h"
#include "player/GestionneurOnePlayer.h"
#include "player/GestionneurBooster.h"
#include "player/ButtonEvent.h"
#include "player/ColliderPlayer.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "hazards/Animal.h"

namespace skarvel {

namespace {

// A named object's component, else the first of that type in the scene.
template <class T>
T* Named(sk::World& world, const char* name) {
    // An object of that name without a T does not end the search: the lookup falls through to the
    // type search, so the result may sit on another object, or be null when the scene has no T.
    if (sk::GameObject* obj = world.Find(name))
        if (T* c = obj->template GetComponent<T>()) return c;
    return world.FindObjectOfType<T>(true);
}

// Generic steps: each acts only when the collaborator has the member it needs.
template <class P>
void CallPerdreVie(P* p) {
    // The test must sit in a template. There the call depends on P, so a missing member makes the
    // requires false and the call is dropped; in plain code the same line would not compile. The
    // generic lambdas further down exist for the same reason.
    if constexpr (requires { p->PerdreVie(); }) p->PerdreVie();
}
template <class P>
void CallToucher(P* p) {
    if constexpr (requires { p->ToucherParElementDestructeur(); }) p->ToucherParElementDestructeur();
}
template <class P>
bool ReadIntouchable(const P* p) {
    // A script without the flag reads as false, so the character counts as touchable.
    if constexpr (requires { static_cast<bool>(p->Intouchable); }) return static_cast<bool>(p->Intouchable);
    return false;
}
template <class Z>
bool IsZone(const Z& zone, const sk::Collider& other) {
    // Zones are compared by address, whether the field is a smart reference or a raw pointer. An
    // unset zone is null and can never equal the address of a real collider, so it matches
    // nothing.
    if constexpr (requires { zone.get(); }) {
        const sk::Collider* c = zone.get();
        return c == &other;
    } else if constexpr (requires { static_cast<const sk::Collider*>(zone); }) {
        return static_cast<const sk::Collider*>(zone) == &other;
    }
    return false;
}
// The animal's attack aimed at the character, however the animal takes its target.
template <class A>
void Aim(A& a, sk::Transform& target) {
    // The forms are tried in order: reference, pointer, then object reference. The first that
    // compiles is the one built in, and if none fits the animal is simply not aimed.
    if constexpr (requires { a.AttaqueLion(target); })
        a.AttaqueLion(target);
    else if constexpr (requires { a.AttaqueLion(&target); })
        a.AttaqueLion(&target);
    else if constexpr (requires { a.AttaqueLion(sk::Ref<sk::GameObject>(&target.gameObject())); })
        a.AttaqueLion(sk::Ref<sk::GameObject>(&target.gameObject()));
}
template <class A>
sk::ClipRef ClipOf(const A& a, bool hit) {
    // Both clips must exist for either to be used. Otherwise the empty clip returned here is
    // stopped by the clip test in PlayAnimalClip.
    if constexpr (requires { sk::ClipRef(a.sonReveil); sk::ClipRef(a.sonHit); }) return hit ? a.sonHit : a.sonReveil;
    return {};
}

}  // namespace

// Doubt counts as local: a solo game, a character without a view id and a scene without a network
// service all give true. False needs a race, an id and a service that says the view is not ours.
bool Deplacement::IsLocal() const {
    if (!Multijoueur || !viewId) return true;
    auto* net = world().Get<sk::net::NetworkService>();
    return !net || net->IsMine(viewId);
}

void Deplacement::FindCollaborators() {
    // References already set are kept, so this can be called again. The enabled state is rewritten
    // on each call, however, so that the solo and race rule scripts never run together:
    // Multijoueur turns one on and the other off.
    if (!gestionneurBooster) gestionneurBooster.Reset(world().FindObjectOfType<GestionneurBooster>(true));
    if (!OnePlayerScript) OnePlayerScript.Reset(GetComponent<PersonnageOnePlayer>());
    if (OnePlayerScript) OnePlayerScript->SetEnabled(!Multijoueur);
    if (!MultiPlayerScript) MultiPlayerScript.Reset(GetComponent<PersonnageMultiplayer>());
    if (MultiPlayerScript) MultiPlayerScript->SetEnabled(Multijoueur);
}

void Deplacement::ReportIdleOver() {
    // A race returns even when its manager is not found, so the solo level's flag is never raised
    // from a race.
    if (Multijoueur) {
        if (auto* race = Named<GestionneurMultiplayer>(world(), "GestionneurMultiplayer")) {
            [](auto* r) {
                if constexpr (requires { r->LancementChrono = true; }) r->LancementChrono = true;
            }(race);
        }
        return;
    }
    if (auto* level = Named<GestionneurOnePlayer>(world(), "GestionneurOnePlayer")) {
        [](auto* l) {
            if constexpr (requires { l->paramettreIdle = true; }) l->paramettreIdle = true;
        }(level);
    }
}

void Deplacement::LoseLife() {
    if (Multijoueur) {
        // The lookup is repeated here for a script not found earlier. The mode alone picks the
        // rule: a race goes through ToucherParElementDestructeur, a solo level through PerdreVie.
        if (!MultiPlayerScript) MultiPlayerScript.Reset(GetComponent<PersonnageMultiplayer>());
        if (MultiPlayerScript) CallToucher(MultiPlayerScript.get());
        return;
    }
    if (!OnePlayerScript) OnePlayerScript.Reset(GetComponent<PersonnageOnePlayer>());
    if (OnePlayerScript) CallPerdreVie(OnePlayerScript.get());
}

bool Deplacement::Untouchable() const {
    // Being const, this does not search for a missing script as LoseLife does; until the reference
    // is filled the answer is false.
    if (Multijoueur && MultiPlayerScript) return ReadIntouchable(MultiPlayerScript.get());
    if (!Multijoueur && OnePlayerScript) return ReadIntouchable(OnePlayerScript.get());
    return false;
}

void Deplacement::CountJob(Deed deed) {
    // The jobs held by the game manager come first, then any in the scene. With neither, the deed
    // goes uncounted.
    GestionneurJobs* jobs = gestionGame_ ? gestionGame_->jobs.get() : nullptr;
    if (!jobs) jobs = world().FindObjectOfType<GestionneurJobs>(true);
    if (!jobs) return;
    switch (deed) {
        case Deed::Jump: ++jobs->Jb_jump; break;
        case Deed::Slide: ++jobs->Jb_Slide; break;
        case Deed::Turbo: ++jobs->Jb_turbo; break;
        case Deed::ArrowRouge: ++jobs->Jb_ArrowRouge; break;
        case Deed::ArrowBleu: ++jobs->Jb_ArrowBleu; break;
    }
}

bool Deplacement::TakeOneTurbo() {
    if (gestionneurBooster) {
        const bool done = [](auto* b) {
            // True means that the charge was passed on, not that a turbo was in stock: neither
            // path looks at the amount. The early return after this step keeps one boost from
            // being charged twice, once by the booster manager and once by the inventory.
            if constexpr (requires { b->ActualiseTurbo(); }) {
                b->ActualiseTurbo();
                return true;
            }
            return false;
        }(gestionneurBooster.get());
        if (done) return true;
    }
    // No booster manager to refresh the stock display: the inventory still pays for the boost.
    if (!gestionGame_) return false;
    gestionGame_->ActualiseTurbo(-1);
    return true;
}

float Deplacement::BoostSeconds() const {
    if (OnePlayerScript) {
        // The duration comes from the first source that has one: the solo rules' boosters, the
        // booster manager, then this component's own TimeTurbo. A negative value means "none
        // here", so a stored 0 is accepted as a real duration and stops the search, while a stored
        // -1 would be passed over.
        const float t = [](auto* rules) {
            if constexpr (requires { static_cast<float>(rules->gestionneur->Boosters->TimeTurbo); }) {
                // The requires only proves that the chain of members compiles. Either link can
                // still be null at run time, hence this second test before reading through it.
                if (rules->gestionneur && rules->gestionneur->Boosters)
                    return static_cast<float>(rules->gestionneur->Boosters->TimeTurbo);
            }
            return -1.0f;
        }(OnePlayerScript.get());
        if (t >= 0.0f) return t;
    }
    if (gestionneurBooster) {
        const float t = [](auto* b) {
            if constexpr (requires { static_cast<float>(b->TimeTurbo); }) return static_cast<float>(b->TimeTurbo);
            return -1.0f;
        }(gestionneurBooster.get());
        if (t >= 0.0f) return t;
    }
    return TimeTurbo;
}

namespace {
GestionSon* SoundBank(sk::World& world, const sk::Ref<GestionneurBooster>& boosters) {
    // The bank wired to the booster manager is preferred; the scene search covers a missing
    // manager, a manager without that member and an unset reference.
    if (auto* b = boosters.get()) {
        GestionSon* s = [](auto* m) -> GestionSon* {
            if constexpr (requires { m->sonManager.get(); }) return m->sonManager.get();
            return nullptr;
        }(b);
        if (s) return s;
    }
    return world.FindObjectOfType<GestionSon>(true);
}
}  // namespace

void Deplacement::PlayPlayerClip(const sk::ClipRef& clip) {
    if (GestionSon* son = SoundBank(world(), gestionneurBooster)) son->PlaySonPlayer(clip);
}

void Deplacement::PlayTurboCue() {
    if (GestionSon* son = SoundBank(world(), gestionneurBooster)) son->PlayActiveTurbo();
}

void Deplacement::PlayPropulsionCue() {
    if (auto* cp = GetComponent<ColliderPlayer>()) {
        const bool done = [](auto* c) {
            // The collider script's own sound manager is tried first, and success is reported back
            // so that the cue is not played a second time through the shared bank.
            if constexpr (requires { c->soundManager->PlayPropulsionSaut(); }) {
                if (c->soundManager) {
                    c->soundManager->PlayPropulsionSaut();
                    return true;
                }
            }
            return false;
        }(cp);
        if (done) return;
    }
    if (GestionSon* son = SoundBank(world(), gestionneurBooster)) son->PlayPropulsionSaut();
}

void Deplacement::PlayAnimalClip(const sk::ClipRef& clip) {
    GestionSon* son = SoundBank(world(), gestionneurBooster);
    // The bank, its audio source and the clip are all tested, so an animal without sounds stays
    // silent.
    if (son && son->audioSource && clip) son->audioSource->PlayOneShot(clip);
}

void Deplacement::PlayEffectTimer() {
    GestionneurMusique* music = gestionGame_ ? gestionGame_->MusicManager.get() : nullptr;
    if (!music) music = world().FindObjectOfType<GestionneurMusique>(true);
    if (music) music->PlayEffectTimer();
}

void Deplacement::AddCountdownSeconds(float s) {
    if (auto* level = Named<GestionneurOnePlayer>(world(), "GestionneurOnePlayer")) {
        [s](auto* l) {
            // The seconds are added to what is left, so 10 on a countdown at 25 gives 35. The mode
            // is not tested here: the step applies wherever a level manager is found.
            if constexpr (requires { l->decompte += s; }) l->decompte += s;
        }(level);
    }
}

void Deplacement::ActivateMagnet() {
    ButtonEvent* buttons = nullptr;
    if (auto* b = gestionneurBooster.get()) {
        // The buttons wired to the booster manager win over a scene search, as with the sound
        // bank.
        buttons = [](auto* m) -> ButtonEvent* {
            if constexpr (requires { m->GestionBtn.get(); }) return m->GestionBtn.get();
            return nullptr;
        }(b);
    }
    if (!buttons) buttons = world().FindObjectOfType<ButtonEvent>(true);
    if (buttons) {
        [](auto* e) {
            if constexpr (requires { e->ActiveMagnet(); }) e->ActiveMagnet();
        }(buttons);
    }
}

void Deplacement::CustomMessage(const char* text) {
    if (auto* level = Named<GestionneurOnePlayer>(world(), "GestionneurOnePlayer")) {
        [text](auto* l) {
            // The text must not be null, since a std::string cannot be built from a null pointer.
            if constexpr (requires { l->CustomMessage(std::string(text)); }) l->CustomMessage(std::string(text));
        }(level);
    }
}

void Deplacement::TakeAdArrow(sk::GameObject& arrow, bool rouge) {
    AdvertisingService* ads = Ads(world());
    // The callback may come after the level is gone: it acts only while this component lives.
    sk::Ref<Deplacement> self(this);
    // An interstitial is preferred and a rewarded video is the fallback. Both end in the same
    // AdClosed, and the video's result is ignored.
    if (ads && ads->IsInterstitialAvailable()) {
        ads->ShowInterstitial([self](const std::string&) {
            if (self) self->AdClosed();
        });
        // The deed is counted when the advert is requested, not when it closes, and an arrow taken
        // with no advert available is not counted.
        CountJob(rouge ? Deed::ArrowRouge : Deed::ArrowBleu);
    } else if (ads && ads->IsRewardedVideoAvailable()) {
        ads->ShowRewardedVideo([self](bool) {
            if (self) self->AdClosed();
        });
        CountJob(rouge ? Deed::ArrowRouge : Deed::ArrowBleu);
    }
    // A red arrow locks the others out until its advert's lock ends, or for good when no advert
    // could be shown; a blue one never locks.
    if (rouge) Adview = true;
    // The arrow is used up whichever branch ran, including the one without an advert.
    world().Destroy(&arrow);
}

// --- animals

void Deplacement::AnimalEnter(sk::Collider& other) {
    auto* animal = other.gameObject().GetComponentInParent<Animal>();
    if (!animal) return;
    [&](auto* a) {
        // All four zones must exist on the animal or the whole reaction is left out. They run from
        // far to near: the outer wakes it, the middle aims it, the near one launches the attack
        // and the touch zone hits.
        if constexpr (requires { a->colliderLoin; a->colliderMillieur; a->colliderProche; a->colliderToucher; }) {
            if (IsZone(a->colliderLoin, other)) {
                if constexpr (requires { a->ReveilLion(); }) a->ReveilLion();
                PlayAnimalClip(ClipOf(*a, false));
            } else if (IsZone(a->colliderMillieur, other)) {
                Aim(*a, transform());
            } else if (IsZone(a->colliderProche, other)) {
                if constexpr (requires { a->LanceAttaqueLion(); }) a->LanceAttaqueLion();
            } else if (IsZone(a->colliderToucher, other) && !attacking) {
                StartCoroutine(AnimalHit());
                if constexpr (requires { a->BalanceEffet(); }) a->BalanceEffet();
                PlayAnimalClip(ClipOf(*a, true));
            }
        }
    }(animal);
}

void Deplacement::AnimalStay(sk::Collider& other) {
    auto* animal = other.gameObject().GetComponentInParent<Animal>();
    if (!animal) return;
    [&](auto* a) {
        if constexpr (requires { a->colliderMillieur; a->colliderProche; }) {
            // Only the aim and the launch repeat while the character stays inside, so the aim can
            // follow a moving target. Waking and hitting belong to the entry alone.
            if (IsZone(a->colliderProche, other)) {
                if constexpr (requires { a->LanceAttaqueLion(); }) a->LanceAttaqueLion();
            } else if (IsZone(a->colliderMillieur, other)) {
                Aim(*a, transform());
            }
        }
    }(animal);
}

void Deplacement::AnimalExit(sk::Collider& other) {
    auto* animal = other.gameObject().GetComponentInParent<Animal>();
    if (!animal) return;
    [&](auto* a) {
        if constexpr (requires { a->colliderLoin; }) {
            // Only leaving the outer zone lays the animal down; stepping out of an inner one
            // changes nothing here.
            if (IsZone(a->colliderLoin, other)) {
                if constexpr (requires { a->CoucheLion(); }) a->CoucheLion();
            }
        }
    }(animal);
}

}  // namespace skarvel
