/*
 * Fills one selection tile from a catalogue entry and starts that level when the tile is pressed.
 * SetLevel has to run first: it stores the entry in paramettre, without which LancerLevel does
 * nothing. LancerLevel then hands the entry to the game state and to the catalogue before it asks
 * for the stage to load.
 */
#include "levels/Level.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/ContentTypeStage.h"
#include "levels/GestionNiveau.h"
#include "levels/LevelGame.h"
#include "levels/SelectionHints.h"

namespace skarvel {

Level::Level() {
    OfferCall("LancerLevel", &Level::LancerLevel);
    OfferCall("VideContent", &Level::VideContent);
    OfferCall("SetDernierlvl", &Level::SetDernierlvl);
}

void Level::SetLevel(GestionGame* gestion, const LevelPtr& paramLevels, const std::string& _nom, GestionNiveau* niv) {
    NomLevel = _nom;
    gestionneur.Reset(gestion);
    paramettre = paramLevels;
    // A catalogue already set on the tile wins over the one the selection reads.
    if (niv && !Lvl_concerner) Lvl_concerner.Reset(niv->Catalogue());
    if (TxtLvl) TxtLvl->text = _nom;
    if (!paramLevels) return;
    if (ImgBackGround) ImgBackGround->sprite = paramLevels->Illustration;

    // Has to come before Etoile is read; without a game state the value already in the entry is
    // shown.
    if (gestion) paramLevels->GetEtoile(gestion->store());
    const int etoile = paramLevels->Etoile;
    // A value outside 0 to 3 lights no star and adds nothing to the floor, while 2 lights the
    // first two and adds 2.
    const bool valid = etoile >= 0 && etoile <= 3;
    if (Etoile1) Etoile1->gameObject().SetActive(valid && etoile >= 1);
    if (Etoile2) Etoile2->gameObject().SetActive(valid && etoile >= 2);
    if (Etoile3) Etoile3->gameObject().SetActive(valid && etoile >= 3);
    // This only adds, so filling a tile twice without ClearList in between counts its stars twice.
    if (valid && niv) niv->etoileCumuler += etoile;

    const ParametreLevels& p = *paramLevels;
    if (p.ChronoLvl) AddIcon(ImgChrono, "");
    if (p.StarsLvl) AddIcon(ImgStars, "");
    if (p.piecesLvl) AddIcon(ImgCoins, "");
    if (p.Panier) AddIcon(ImgPanier, "");
    if (p.HasFlagGoal()) AddIcon(ImgFinish, "");
    AddIcon(ImgVie, std::to_string(p.Nb_LifeLvl));
}

void Level::AddIcon(const sk::PictureRef& img, const std::string& quantite) {
    if (!TemplateType || !Parent) return;
    sk::GameObject* icon = world().Instantiate(TemplateType, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                               &Parent->transform);
    if (!icon) return;
    if (auto* c = icon->GetComponent<ContentTypeStage>()) c->SetInfo(quantite, img);
}

void Level::LancerLevel() {
    GestionGame* g = gestionneur ? gestionneur.get() : GestionGame::Instance();
    if (!g || !paramettre) return;
    if (maxLevel) g->playingMaxLevel = true;
    g->Actuel_Level = paramettre;
    LevelGame* cat = Lvl_concerner ? Lvl_concerner.get() : g->TousLesLevels.get();
    if (cat) cat->LevelActuel = paramettre;
    // The game state refuses with its denied cue alone; the tile says why.
    const bool refused = g->nb_essai <= 0 && !g->PlayerWinner;
    // The refusal is worked out before this call because loading can spend an attempt: going from
    // 1 to 0 here must not be explained as a refusal.
    g->LoadStage(true);
    if (refused)
        if (auto* hints = SelectionHints::Of(world())) hints->ExplainNoAttempts();
}

void Level::VideContent() {
    if (!Parent) return;
    for (sk::Transform* ch : Parent->transform.children()) world().Destroy(&ch->gameObject());
}

void Level::SetDernierlvl() {
    if (Bordure1) Bordure1->color = clrDenierlvl;
    if (Bordure2) Bordure2->color = clrDenierlvl;
    isDernierLevel = true;
}

}  // namespace skarvel
