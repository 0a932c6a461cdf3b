/*
 * Runs a coin purchase in two steps around one pending article. FillShop builds the rows from the
 * article list; a row's click reaches ConfirmeAcheterAvecCoins, which either refuses or stores the
 * name, price and quantity, sets confirming_ and opens the panel. Buy and AnnuleConfirmation
 * answer it, and both clear confirming_ before the panel closes, except that Buy leaves it set for
 * an article it does not know. The coins live in GestionGame, so what the player can afford is
 * read afresh at each step.
 */
#include "progression/Shopping.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/Menu.h"
#include "levels/PanelMotions.h"
#include "progression/prefabMarchandise.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

Shopping::Shopping() {
    OfferCall("Buy", &Shopping::Buy);
    OfferCall("AnnuleConfirmation", &Shopping::AnnuleConfirmation);
}

// Searches the world while the reference is empty and keeps what it finds. The result can still be
// null, so callers test it.
GestionGame* Shopping::Game() {
    if (!gestionneur) gestionneur.Reset(world().FindObjectOfType<GestionGame>(true));
    return gestionneur.get();
}

GestionneurMusique* Shopping::Music() {
    if (!gestionSon) gestionSon.Reset(world().FindObjectOfType<GestionneurMusique>(true));
    return gestionSon.get();
}

void Shopping::Start() {
    Game();
    Music();
    if (!menuUI) menuUI.Reset(world().FindObjectOfType<Menu>(true));
    // Copied at start, because a refusal overwrites the line and RestoreInfoLater needs the first
    // wording back.
    if (txtInfo) infoText_ = txtInfo->text;
    FillShop();
}

std::string Shopping::Question(int qte, int prix, const std::string& nom) {
    return "Buy " + std::to_string(qte) + " " + nom + "\nfor " + std::to_string(prix) + " coins?";
}

void Shopping::RepaintRows() {
    GestionGame* g = Game();
    const int coins = g ? g->PieceTotal : 0;
    for (auto& r : rows_) {
        if (!r) continue;
        auto* bg = r->gameObject().GetComponent<sk::Image>();
        const int prix = r->price();
        // A price equal to the coins counts as affordable, matching the test in
        // ConfirmeAcheterAvecCoins: 200 coins against a price of 200 gives Clrdispo, 199 gives
        // ClrNonDispo.
        if (bg) bg->color = prix <= coins ? Clrdispo : ClrNonDispo;
    }
}

void Shopping::FillShop() {
    for (auto& r : rows_)
        if (r) world().Destroy(&r->gameObject());
    rows_.clear();
    sk::Transform* parent = content ? &content->transform : &transform();
    for (const Marchandises& m : marchandises) {
        sk::GameObject* row = prefab ? world().Instantiate(prefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent)
                                     : nullptr;
        if (!row) continue;
        auto* p = row->GetComponent<prefabMarchandise>();
        if (!p) continue;
        if (p->txtNom) p->txtNom->text = m.Nom;
        if (p->txtnombre) p->txtnombre->text = std::to_string(m.nombre);
        if (p->txtprix) p->txtprix->text = std::to_string(m.prix);
        if (p->img) p->img->sprite = m.image;
        // The row's click returns at once without this link back to the shop.
        p->shop.Reset(this);
        rows_.emplace_back(p);
    }
    // Must follow the loop: price() reads the number back from the txtprix texts filled there.
    RepaintRows();
}

void Shopping::ConfirmeAcheterAvecCoins(int qte, int prix, const std::string& nom) {
    GestionGame* g = Game();
    if (!g) return;
    if (g->PieceTotal < prix) {
        if (GestionneurMusique* s = Music()) s->PlayDenied();
        // The cue alone leaves a player wondering why nothing opened.
        if (txtInfo) {
            txtInfo->text = "Not enough coins: " + nom + " costs " + std::to_string(prix) + ", you have " +
                            std::to_string(g->PieceTotal);
            // Counts the restores still waiting. With refusals at 0 s and 1 s the count is 2; the
            // first coroutine lowers it to 1 at 3 s and leaves the text, the second reaches 0 at 4
            // s and restores it.
            ++refusals_;
            StartCoroutine(RestoreInfoLater());
        }
        return;
    }
    _nom = nom;
    _prix = prix;
    _qte = qte;
    confirming_ = true;
    if (txtQuestion) txtQuestion->text = Question(qte, prix, nom);
    PlayPanelIn(PanelConfirme.get());
}

sk::Sequence Shopping::RestoreInfoLater() {
    co_await sk::WaitForSeconds{3.0f};
    // Only the last refusal puts the line back, so a newer one stays its full time.
    if (--refusals_ == 0 && txtInfo) txtInfo->text = infoText_;
}

void Shopping::Buy() {
    GestionGame* g = Game();
    if (!g) return;
    // A second click on the confirm button (a double click, or clicks while the panel slides
    // out) finds the purchase already answered.
    if (!confirming_) return;
    // Points at the inventory counter to raise. The names must match the article's Nom exactly,
    // and PlayTextEffect repeats the same list, so a new article needs an entry in both.
    int* field = nullptr;
    if (_nom == "Keys") field = &g->Keys;
    else if (_nom == "Turbo") field = &g->Turbo;
    else if (_nom == "Finder") field = &g->Finder;
    else if (_nom == "Magnet") field = &g->Magnet;
    else if (_nom == "Life") field = &g->CristalDeVie;
    else if (_nom == "Magic Box") field = &g->CubeMagic;
    // An article that buys nothing known leaves the panel open, so the player sees nothing happened.
    if (!field) return;

    confirming_ = false;
    const bool paid = g->PieceTotal >= _prix;
    if (paid) {
        *field += _qte;
        g->RemovePieces(_prix);
        PlayTextEffect(_nom);
    }
    // Comes after the counter and the coins have both changed, so the save holds the two together.
    g->SauvegardeGame(false, true, false);
    // Coins spent elsewhere while the panel was open: the purchase did not happen, and the cue
    // must not say it did.
    if (GestionneurMusique* s = Music()) {
        if (paid) s->PlaySonSuccess();
        else s->PlayDenied();
    }
    g->ActualiseAfterBack();
    RepaintRows();
    CloseConfirmation();
}

void Shopping::AnnuleConfirmation() {
    confirming_ = false;
    CloseConfirmation();
}

void Shopping::CloseConfirmation() {
    if (!PanelConfirme) return;
    if (PlayPanelOut(PanelConfirme.get())) StartCoroutine(HideConfirmationLater());
}

sk::Sequence Shopping::HideConfirmationLater() {
    // Keeps the panel active for a second so its closing motion can be seen; confirming_ is
    // already false, so a click on confirm meanwhile buys nothing.
    co_await sk::WaitForSeconds{1.0f};
    if (PanelConfirme) PanelConfirme->SetActive(false);
}

void Shopping::PlayTextEffect(const std::string& nom) {
    if (!menuUI) menuUI.Reset(world().FindObjectOfType<Menu>(true));
    Menu* m = menuUI.get();
    if (!m) return;
    sk::Ref<sk::Text> t;
    if (nom == "Keys") t = m->TxtKeys;
    else if (nom == "Turbo") t = m->TxtQuantiteTurbo;
    else if (nom == "Finder") t = m->TxtQuantiteFinder;
    else if (nom == "Magnet") t = m->TxtQuantiteMagnet;
    else if (nom == "Life") t = m->TxtQuantiteLife;
    else if (nom == "Magic Box") t = m->TxtQuantiteCubeM;
    if (t)
        if (auto* ps = t->gameObject().GetComponentInChildren<sk::ParticleSystem>(true)) ps->Play();
}

}  // namespace skarvel
