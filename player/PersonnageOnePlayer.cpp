/*
 * Turns the character's contacts into a win, a lost life or nothing. Awake reads the mode, Start
 * copies the level's flag rules, and from then on the collision and trigger callbacks decide. Hits
 * end in LifeLoss, which asks the level manager for a respawn or the lose panel, while the flag
 * goes through FlagContact. Intouchable is the shared guard that keeps one accident from costing
 * several lives.
 */
#include "player/PersonnageOnePlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "player/ButtonEvent.h"
#include "player/ColliderPlayer.h"
#include "player/GestionneurOnePlayer.h"
#include "services/GestionSon.h"

#include "player/Deplacement.h"

namespace skarvel {

PersonnageOnePlayer::PersonnageOnePlayer() {
    OfferCall("PerdreVie", &PersonnageOnePlayer::PerdreVie);
}

void PersonnageOnePlayer::Awake() {
    // Without a game state the character counts as single-player. This must be settled in Awake
    // because Start already depends on it.
    GestionGame* g = GestionGame::Instance(world());
    multijoueur = g && g->Multijoueur;
}

void PersonnageOnePlayer::FindManager() {
    if (!gestionneur) gestionneur.Reset(world().FindObjectOfType<GestionneurOnePlayer>(true));
}

void PersonnageOnePlayer::Start() {
    if (multijoueur) return;
    if (CanvasName) CanvasName->SetActive(false);
    FindManager();
    if (gestionneur && gestionneur->LevelActuel) {
        CR_PA = gestionneur->LevelActuel->CR_PA;
        Point_arriver = gestionneur->LevelActuel->Point_arriver;
    }
    if (auto* buttons = world().FindObjectOfType<ButtonEvent>(true)) buttons->Player(&gameObject());
}

sk::Sequence PersonnageOnePlayer::ResetToucherCar(int time) {
    co_await sk::WaitForSeconds{static_cast<float>(time)};
    Intouchable = false;
}

void PersonnageOnePlayer::LifeLoss() {
    FindManager();
    if (auto* depla = GetComponent<Deplacement>()) depla->turbo = 1.0f;
    if (auto* cp = GetComponent<ColliderPlayer>(); cp && cp->soundManager) cp->soundManager->PlayCarCollision();
    if (!gestionneur) return;
    // The check comes before the cost: a hit taken with one life left still respawns, and the lose
    // panel comes from a hit taken at zero.
    if (gestionneur->Vie <= 0)
        gestionneur->PlayerLoser();
    else
        gestionneur->Vie = gestionneur->RespawnPlayer(1);
}

void PersonnageOnePlayer::PerdreVie() {
    if (!Active()) return;
    LifeLoss();
}

// The guard goes up before the life is taken, so further car or item contacts during the next two
// seconds are ignored.
void PersonnageOnePlayer::HitWithGrace() {
    Intouchable = true;
    StartCoroutine(ResetToucherCar(2));
    LifeLoss();
}

void PersonnageOnePlayer::OnCollisionEnter(sk::Collision& collision) {
    if (!Active() || !collision.gameObject) return;
    const sk::GameObject& other = *collision.gameObject;
    // The guard covers destructive items only; the sea costs a life either way.
    if ((other.CompareTag("ItemDestructeur") && !Intouchable) || other.CompareTag("Ocean")) HitWithGrace();
}

// Returning true stops the caller from testing the contact as a hit. Once Gagner is set the flag
// returns false and is treated like any other object.
bool PersonnageOnePlayer::FlagContact(sk::GameObject& other) {
    if (!(other.name == "PointArriver" || other.CompareTag("Finish")) || Gagner || !StagePointArriver) return false;
    FindManager();
    if (!gestionneur) return true;
    // With a basket level the counts must equal the target exactly: 2 bananas of 3 consume the
    // contact without a win or a message.
    if (const ParametreLevels* l = gestionneur->LevelActuel.get(); l && l->Panier) {
        if (l->Banane && gestionneur->nombre_Banane != l->Nb_Banane) return true;
        if (l->Pomme && gestionneur->nombre_Pomme != l->Nb_Pomme) return true;
    }
    // The last term is true when Compte_rebour and Point_arriver differ. All stars collected, or
    // CR_PA, wins regardless of it.
    const bool wins = etatPiece || CR_PA || (!Compte_rebour ? Point_arriver : !Point_arriver);
    if (wins) {
        Gagner = true;
        gestionneur->AfficheFinish();
    } else if (gestionneur->TxtInfoGame) {
        gestionneur->TxtInfoGame->text = "Warning.. Pickup coins and go to arrival point !";
    }
    return true;
}

void PersonnageOnePlayer::OnTriggerEnter(sk::Collider& other) {
    if (!Active()) return;
    // Must run once per contact, before any rule, or the second report of the same collider could
    // cost another life.
    if (!enters_.FirstThisStep(other, time().fixedTime)) return;
    sk::GameObject& go = other.gameObject();
    if (FlagContact(go)) return;
    if (go.CompareTag("Ocean")) {
        // No timer of its own: the respawn grace ends it. The sea hits even an untouchable runner.
        Intouchable = true;
        LifeLoss();
    } else if (go.CompareTag("CarCollisionPierre") && !Intouchable) {
        HitWithGrace();
    }
}

}  // namespace skarvel
