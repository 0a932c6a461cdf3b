/*
 * Runs the level picker one floor at a time, a floor being the catalogue levels whose names begin
 * with the same letter. Starting has to come first: it unlocks levels up to the player's index,
 * lights that floor's indicator and fills levelDeLEtage, which SpawnLevel turns into tiles under
 * position. GoUp and GoDown move nomEtage to a neighbouring floor, replace the tiles and finish
 * with enablingEffect, which turns swiping on and shows the star total after a delay. The
 * indicators, the tile parent and the star images belong to the menu and are reached through it.
 */
#include "levels/GestionNiveau.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/Level.h"
#include "levels/LevelGame.h"
#include "levels/Menu.h"
#include "levels/PanelMotions.h"
#include "levels/SelectionHints.h"
#include "levels/swipe.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

GestionNiveau* GestionNiveau::instance = nullptr;

namespace {
// The alpha a passed-over floor indicator fades to.
constexpr float kFadedAlpha = 0.35f;

// Compares with a tolerance of 0.002 per channel, alpha included, so the active colour at a lower
// alpha doesn't count as active.
bool SameColor(const sk::Color& a, const sk::Color& b) {
    auto close = [](float x, float y) { return x - y < 0.002f && y - x < 0.002f; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}
}  // namespace

GestionNiveau::GestionNiveau() {
    OfferCall("Starting", &GestionNiveau::Starting);
    OfferCall("SpawnLevel", &GestionNiveau::SpawnLevel);
    OfferCall("enablingEffect", &GestionNiveau::enablingEffect);
    OfferCall("GoUp", &GestionNiveau::GoUp);
    OfferCall("GoDown", &GestionNiveau::GoDown);
    OfferCall("ClearList", &GestionNiveau::ClearList);
    OfferCall("SetEtoileEtage", &GestionNiveau::SetEtoileEtage);
}

// The first copy to wake becomes the survivor; a later one finds it, destroys itself and returns
// before touching instance.
void GestionNiveau::Awake() {
    // The surviving copy is looked for in this world only: tests and the online bench run several
    // games side by side in one process.
    for (GestionNiveau* other : world().FindObjectsOfType<GestionNiveau>(true))
        if (other != this && other->Alive() && other->survivor_) {
            world().Destroy(&gameObject());
            return;
        }
    survivor_ = true;
    instance = this;
    // Asked for on a root object only; under a parent, the object's lifetime follows that parent.
    if (!gameObject().transform.parent()) world().DontDestroyOnLoad(&gameObject());
}

void GestionNiveau::OnDestroy() {
    // A duplicate that destroyed itself in Awake never became instance, so its end must not clear
    // the survivor's pointer.
    if (instance == this) instance = nullptr;
}

GestionGame* GestionNiveau::Game() const {
    if (gestionneur) return gestionneur.get();
    if (GestionGame* g = GestionGame::Instance()) return g;
    return world().FindObjectOfType<GestionGame>(true);
}

// Tries the assigned object, then the game state's catalogue, then a search of the world. The
// result may be null, so callers test it.
LevelGame* GestionNiveau::Catalogue() const {
    if (GestionneurLevel)
        if (auto* c = GestionneurLevel->GetComponent<LevelGame>()) return c;
    if (GestionGame* g = Game())
        if (g->TousLesLevels) return g->TousLesLevels.get();
    return world().FindObjectOfType<LevelGame>(true);
}

Menu* GestionNiveau::FindMenu() {
    if (!menu) menu.Reset(world().FindObjectOfType<Menu>(true));
    return menu.get();
}

swipe* GestionNiveau::FindSwipe() {
    if (!effect && position) effect.Reset(position->GetComponent<swipe>());
    if (!effect) effect.Reset(world().FindObjectOfType<swipe>(true));
    return effect.get();
}

// Copies the menu's tile parent and indicator list into this object, which can outlive a scene.
// With no menu found, the previous values stay.
void GestionNiveau::TakeFromMenu() {
    if (Menu* m = FindMenu()) {
        position = m->position;
        indicateur = m->indicateur;
    }
}

// A text on a direct child wins over one on the indicator itself. No indicator or no text gives
// "", which FloorLevels answers with an empty list.
std::string GestionNiveau::IndicatorLetter(sk::GameObject* indicator) const {
    if (!indicator) return {};
    for (sk::Transform* ch : indicator->transform.children())
        if (auto* t = ch->gameObject().GetComponent<sk::Text>()) return t->text;
    if (auto* t = indicator->GetComponent<sk::Text>()) return t->text;
    return {};
}

// shine is 1 to show the "Shine" child, 0 to hide it and negative to leave it as it is.
void GestionNiveau::SetIndicator(sk::GameObject* indicator, const sk::Color& c, int shine) {
    if (!indicator) return;
    if (auto* img = indicator->GetComponent<sk::Image>()) img->color = c;
    if (shine < 0) return;
    if (sk::Transform* s = indicator->transform.Find("Shine")) s->gameObject().SetActive(shine == 1);
}

bool GestionNiveau::IsActiveColor(sk::GameObject* indicator) const {
    if (!indicator) return false;
    auto* img = indicator->GetComponent<sk::Image>();
    return img && SameColor(img->color, clrActive);
}

// Keeps catalogue order, which the tile numbers depend on. "B" matches "B1" and "B10"; an empty
// letter is refused first because an empty prefix would match every level.
std::vector<LevelPtr> GestionNiveau::FloorLevels(const std::string& letter) const {
    std::vector<LevelPtr> out;
    LevelGame* cat = Catalogue();
    if (!cat || letter.empty()) return out;
    for (const LevelPtr& l : cat->TousLesLevels)
        if (l && l->Level.rfind(letter, 0) == 0) out.push_back(l);
    return out;
}

void GestionNiveau::PlayDenied() {
    GestionneurMusique* music = nullptr;
    if (GestionGame* g = Game()) music = g->MusicManager.get();
    if (!music) music = world().FindObjectOfType<GestionneurMusique>(true);
    if (music) music->PlayDenied();
}

void GestionNiveau::Starting() {
    TakeFromMenu();
    etoileCumuler = 0;
    GestionGame* g = Game();
    LevelGame* cat = Catalogue();
    if (!g || !cat || cat->TousLesLevels.empty()) return;
    niveauDujoueur = g->indexLevel;
    const int last = static_cast<int>(cat->TousLesLevels.size()) - 1;
    // Clamps the saved index into the catalogue: with 20 levels, 25 becomes 19 and -3 becomes 0.
    // The empty catalogue was ruled out above, so last is at least 0.
    const int furthest = niveauDujoueur < 0 ? 0 : (niveauDujoueur > last ? last : niveauDujoueur);

    cat->SetLevelActuel(furthest);
    const LevelPtr& top = cat->TousLesLevels[furthest];
    maxLevel = top ? top->Level : std::string();

    // Unlocks everything up to the furthest level and leaves the last-level flag on that one alone
    // within this range. Entries beyond it aren't touched.
    for (int i = 0; i <= furthest; ++i) {
        if (!cat->TousLesLevels[i]) continue;
        cat->TousLesLevels[i]->disponible = true;
        cat->TousLesLevels[i]->isDernierlevel = (i == furthest);
    }

    // The floor is the first character of the level name: "B3" gives "B".
    const std::string floor = maxLevel.substr(0, 1);
    bool found = false;
    // Indicators before the player's floor are faded, the first match is lit and the loop stops,
    // so those after it keep their colours.
    for (auto& ind : indicateur) {
        if (!ind) continue;
        if (IndicatorLetter(ind.get()) != floor) {
            clrDesactive.a = kFadedAlpha;
            SetIndicator(ind.get(), clrDesactive, -1);
            continue;
        }
        SetIndicator(ind.get(), clrActive, 1);
        nomEtage = floor;
        found = true;
        break;
    }
    // A floor without an indicator is still the one shown: its tiles must not be everyone's.
    if (!found) nomEtage = floor;

    levelDeLEtage = FloorLevels(nomEtage);
}

// The label joins nomEtage and a count from 1, so index 2 on floor "B" reads "B3". nomEtage must
// therefore already name the new floor when this is called.
sk::GameObject* GestionNiveau::SpawnTile(const LevelPtr& entry, int indexOnFloor) {
    if (!position || !PrefabLevel) return nullptr;
    sk::GameObject* tile = world().Instantiate(PrefabLevel, glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                               &position->transform);
    if (!tile) return nullptr;
    if (auto* lvl = tile->GetComponent<Level>())
        lvl->SetLevel(Game(), entry, nomEtage + std::to_string(indexOnFloor + 1), this);
    // The tile presses like every other menu button.
    if (Menu* m = FindMenu())
        if (auto* b = tile->GetComponentInChildren<sk::Button>(true)) {
            // The listener holds Refs to the menu and the button and tests both, so a press after
            // either has gone is ignored.
            sk::Ref<Menu> mr(m);
            sk::Ref<sk::GameObject> go(&b->gameObject());
            b->onClick.AddListener([mr, go] {
                if (mr && go) mr->PlayBtnSoundPressed(go.get());
            });
        }
    return tile;
}

// Works on the list Starting left, and stops at the furthest level, which marks the last tile
// made. The index passed on is the place on the floor, counting entries that got no tile.
void GestionNiveau::SpawnLevel() {
    sk::GameObject* lastTile = nullptr;
    LevelPtr furthest;
    for (size_t i = 0; i < levelDeLEtage.size(); ++i) {
        const LevelPtr& entry = levelDeLEtage[i];
        if (!entry) continue;
        if (entry->disponible) {
            if (sk::GameObject* t = SpawnTile(entry, static_cast<int>(i))) lastTile = t;
        }
        if (entry->isDernierlevel) {
            furthest = entry;
            if (lastTile)
                if (auto* lvl = lastTile->GetComponent<Level>()) lvl->SetDernierlvl();
            break;
        }
    }
    // With no furthest level on this floor, its first entry decides whether the coming-soon notice
    // shows.
    if (!furthest && !levelDeLEtage.empty()) furthest = levelDeLEtage.front();
    if (furthest && furthest->isComingSoon)
        if (Menu* m = FindMenu())
            if (m->LvlComingSoon) m->LvlComingSoon->SetActive(true);
}

void GestionNiveau::GoUp() {
    // The size stands for "not found". With 4 indicators, not found gives 5 >= 4 and the last one
    // gives 4 >= 4, so one test below ends both cases.
    size_t shown = indicateur.size();
    for (size_t k = 0; k < indicateur.size(); ++k) {
        if (IsActiveColor(indicateur[k].get())) {
            shown = k;
            break;
        }
        SetIndicator(indicateur[k].get(), clrDesactive, -1);
    }
    // No floor shown, or the last floor: there is nothing above.
    if (shown + 1 >= indicateur.size()) return;

    const std::string above = IndicatorLetter(indicateur[shown + 1].get());
    std::vector<LevelPtr> levels = FloorLevels(above);
    // A floor is open when its first level is. This is checked before nomEtage, the lit indicator
    // or the tiles change, so a refusal leaves the shown floor in place.
    if (levels.empty() || !levels.front() || !levels.front()->disponible) {
        PlayDenied();
        if (auto* hints = SelectionHints::Of(world())) hints->ExplainLockedFloor(above);
        return;
    }

    nomEtage = above;
    clrDesactive.a = kFadedAlpha;
    SetIndicator(indicateur[shown].get(), clrDesactive, 0);
    SetIndicator(indicateur[shown + 1].get(), clrActive, 1);

    etoileCumuler = 0;
    // Clearing comes before spawning, since it destroys whatever is under position, and before
    // enablingEffect, since it stops coroutines and pending calls.
    ClearList();
    for (size_t j = 0; j < levels.size(); ++j) {
        if (!levels[j] || !levels[j]->disponible) continue;
        sk::GameObject* t = SpawnTile(levels[j], static_cast<int>(j));
        if (t && levels[j]->isDernierlevel)
            if (auto* lvl = t->GetComponent<Level>()) lvl->SetDernierlvl();
    }
    enablingEffect();
}

// Finds the shown floor by its letter, where GoUp goes by the active colour. Floor "A" is the
// bottom and answers with the denied sound.
void GestionNiveau::GoDown() {
    if (nomEtage == "A") {
        PlayDenied();
        return;
    }
    etoileCumuler = 0;
    size_t shown = indicateur.size();
    for (size_t k = 0; k < indicateur.size(); ++k)
        if (IndicatorLetter(indicateur[k].get()) == nomEtage) {
            shown = k;
            break;
        }
    if (shown == indicateur.size() || shown == 0) return;

    // From C in A, B, C: A and B fade to 0.35, C goes inactive at full alpha with its shine off,
    // then B is lit over its faded colour. clrDesactive is a member, so the alpha last written
    // stays for later calls.
    clrDesactive.a = kFadedAlpha;
    for (size_t k = 0; k < shown; ++k) SetIndicator(indicateur[k].get(), clrDesactive, -1);
    clrDesactive.a = 1.0f;
    SetIndicator(indicateur[shown].get(), clrDesactive, 0);
    SetIndicator(indicateur[shown - 1].get(), clrActive, 1);
    nomEtage = IndicatorLetter(indicateur[shown - 1].get());

    std::vector<LevelPtr> levels = FloorLevels(nomEtage);
    ClearList();
    for (size_t j = 0; j < levels.size(); ++j)
        if (levels[j] && levels[j]->disponible) SpawnTile(levels[j], static_cast<int>(j));
    enablingEffect();
}

void GestionNiveau::ClearList() {
    Menu* m = FindMenu();
    if (m && m->LvlComingSoon) m->LvlComingSoon->SetActive(false);
    etoileCumuler = 0;
    if (m && m->TxtNbEtoiles) {
        m->TxtNbEtoiles->text.clear();
        m->TxtNbEtoiles->color = sk::Color::White();
    }
    if (swipe* s = FindSwipe()) s->SetEnabled(false);
    // Drops a delayed swipe or star count still waiting from the previous floor, which would
    // otherwise fire among the new tiles.
    StopAllCoroutines();
    CancelInvoke();
    if (position)
        for (sk::Transform* ch : position->transform.children()) world().Destroy(&ch->gameObject());
    if (m)
        for (auto& img : m->etoileEtage)
            if (img) {
                // Hiding the stars also matters to SetEtoileEtage, which does nothing while the
                // first one is active.
                ResetPanel(&img->gameObject());
                img->gameObject().SetActive(false);
            }
}

void GestionNiveau::enablingEffect() {
    FindSwipe();
    StartCoroutine(EnablingEffect());
}

// Swiping comes on after 1 second and the stars follow half a second later, 1.5 seconds after the
// call. The string must match the name offered in the constructor.
sk::Sequence GestionNiveau::EnablingEffect() {
    co_await sk::WaitForSeconds{1.0f};
    if (swipe* s = FindSwipe()) s->SetEnabled(true);
    Invoke("SetEtoileEtage", 0.5f);
}

void GestionNiveau::SetEtoileEtage() {
    Menu* m = FindMenu();
    if (!m) return;
    // An active first star means the count is already on display.
    if (!m->etoileEtage.empty() && m->etoileEtage.front() && m->etoileEtage.front()->gameObject().activeSelf()) return;

    // Tiles being destroyed can still be children of position, so they are skipped; counting the
    // old floor's could wrongly choose two rows.
    int tiles = 0;
    if (position)
        for (sk::Transform* ch : position->transform.children())
            if (!ch->gameObject().destroying()) ++tiles;
    // Five tiles give one row and a total of 15, six give two rows and 30. With 7 tiles and 18
    // stars the text is "18/30" in white; it turns green at exactly 30.
    const bool twoRows = tiles > 5;
    const int maximum = twoRows ? 30 : 15;
    if (m->ContentEtoile2) m->ContentEtoile2->SetActive(twoRows);
    if (m->TxtNbEtoiles) {
        m->TxtNbEtoiles->text = std::to_string(etoileCumuler) + (twoRows ? "/30" : "/15");
        m->TxtNbEtoiles->color = etoileCumuler == maximum ? sk::Color::Green() : sk::Color::White();
    }
    for (int i = 0; i < etoileCumuler && i < static_cast<int>(m->etoileEtage.size()); ++i)
        if (m->etoileEtage[i]) m->etoileEtage[i]->gameObject().SetActive(true);
}

// Refreshes just the name of the furthest level. Unlike Starting it doesn't clamp: an index
// outside the catalogue, or a null entry, leaves maxLevel as it was.
void GestionNiveau::MiseAjourMaxLevel() {
    GestionGame* g = Game();
    LevelGame* cat = Catalogue();
    if (!g || !cat) return;
    if (g->indexLevel >= 0 && g->indexLevel < static_cast<int>(cat->TousLesLevels.size()) &&
        cat->TousLesLevels[g->indexLevel])
        maxLevel = cat->TousLesLevels[g->indexLevel]->Level;
}

}  // namespace skarvel
