#include "stage/Finish.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/LevelGame.h"
#include "progression/GestionneurJobs.h"
#include "progression/Recompense.h"
#include "services/GestionneurMusique.h"
#include "services/ads/AdvertisingService.h"
#include "services/network/NetworkService.h"

#include "items/CoinsManager.h"
#include "multiplayer/FinishLevelMulti.h"
#include "multiplayer/RaceStandings.h"
#include "stage/ResultExplanation.h"

namespace skarvel {

namespace {

// Coins counted per second of game time: 30 picked up take 1.5 seconds.
constexpr float kCountUpPerSecond = 20.0f;

// An empty reference is skipped, so a scene that lacks a part still runs the rest of the sequence.
void Show(const sk::Ref<sk::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetText(const sk::Ref<sk::Text>& txt, const std::string& s) {
    if (txt) txt->SetText(s);
}

sk::GameObject* Child(sk::GameObject* parent, const char* name) {
    if (!parent) return nullptr;
    sk::Transform* t = parent->transform.Find(name);
    return t ? &t->gameObject() : nullptr;
}

sk::Ref<sk::GameObject> ObjectOf(const sk::Ref<sk::Button>& b) {
    return b ? sk::Ref<sk::GameObject>(&b->gameObject()) : sk::Ref<sk::GameObject>();
}

// One row of the floor-end rewards: what the three slots show.
struct RewardSlot {
    const sk::PictureRef* picture;
    const char* text;
};

}  // namespace

Finish::Finish() {
    // The strings are the names by which Invoke reaches these methods, for example "AfficheLife"
    // in Update, so a rename must change both places.
    OfferCall("NextLevel", &Finish::NextLevel);
    OfferCall("Replay", &Finish::Replay);
    OfferCall("GoToMenu", &Finish::GoToMenu);
    OfferCall("AfficheLife", &Finish::AfficheLife);
    OfferCall("AfficheTotal", &Finish::AfficheTotal);
    OfferCall("SpawnEtoileCount", &Finish::SpawnEtoileCount);
    OfferCall("Recompense", &Finish::Recompense);
}

// Tries the cached reference, then the singleton, then a search of the world. It can still return
// null, which is why callers check.
GestionGame* Finish::Gestionneur() const {
    if (gestionneur) return gestionneur.get();
    if (GestionGame* g = GestionGame::Instance()) return g;
    return world().FindObjectOfType<GestionGame>(true);
}

// One settled banner is enough; with no banner at all the answer is false.
bool Finish::RaceKeysSettled() const {
    for (FinishLevelMulti* banner : world().FindObjectsOfType<FinishLevelMulti>(true))
        if (banner->settled()) return true;
    return false;
}

bool Finish::IsMultiplayer() const {
    GestionGame* g = Gestionneur();
    return g && g->Multijoueur;
}

void Finish::Awake() {
    // A screen that cannot be set up stays as the scene made it: the payout still runs.
    try {
        gestionneur.Reset(Gestionneur());
        GestionGame* g = gestionneur.get();
        if (!g) return;
        // Stops the level's music before the win or loss sound is played on the same source; the
        // other way round the stop could cut that sound off.
        if (g->MusicManager && g->MusicManager->As) g->MusicManager->As->Stop();

        Show(PanelBtn, false);
        Show(PanelKeysWin, false);
        Show(ImgFelicitation, false);

        if (g->Multijoueur) {
            if (auto* net = world().Get<sk::net::NetworkService>()) net->SetAutomaticallySyncScene(false);
            Show(PanelKeys, true);
            Show(PanelCube, false);
        } else {
            Show(PanelKeys, false);
            Show(PanelCube, true);
        }

        auto* music = g->MusicManager ? g->MusicManager->As.get() : nullptr;
        if (g->PlayerWinner) {
            if (music) music->PlayOneShot(SonGameWin);
            message(true);
            Show(BtnNext, true);
            Show(EffectVFX, true);
        } else {
            if (music) music->PlayOneShot(SonGameOver);
            message(false);
            Show(BtnNext, false);
            // A loser gets the buttons straight away; a winner's wait for Afterpub or
            // AfficheTotal.
            Show(PanelBtn, true);
            Show(EffectVFX, false);
        }
    } catch (const std::exception&) {
    }
}

void Finish::message(bool win) {
    GestionGame* g = Gestionneur();
    if (!g) return;
    if (g->Multijoueur) {
        // The race's banner above says the same in the racer's colour; this line would only show
        // through the standings that hang over it.
        if (Message && RaceStandings::Of(world())) Message->gameObject().SetActive(false);
        // Every racer still in at the end is paid and told its place; only a racer out reads the
        // loss.
        if (g->Abandonner || g->positionFinishMulti <= 0) {
            SetText(Message, "Game Over");
            return;
        }
        SetText(Message, RaceStandings::ResultLine(g->positionFinishMulti, g->KeysWin));
        Show(PanelKeysWin, true);
        SetText(txtKeysWin, std::to_string(g->KeysWin));
        StartCoroutine(HideRewardPanel());
        return;
    }
    const std::string name = g->Actuel_Level ? g->Actuel_Level->Level : std::string();
    SetText(Message, win ? name + " finished !" : "Game Over");
}

void Finish::Start() {
    // The advert comes before the payout; whatever becomes of it, the payout follows.
    AdvertisingService* ads = Ads(world());
    // The advert may answer after this screen has been destroyed, so the callbacks hold a checked
    // reference and not a bare this.
    sk::Ref<Finish> self(this);
    if (ads && ads->IsInterstitialAvailable()) {
        ads->ShowInterstitial([self](const std::string& advertiser) {
            if (self) self->InterstitialClosed(advertiser);
        });
    } else if (ads && ads->IsRewardedVideoAvailable()) {
        ads->ShowRewardedVideo([self](bool complete) {
            if (self) self->Complete(complete);
        });
    } else {
        Afterpub();
    }
}

void Finish::InterstitialClosed(const std::string&) { Afterpub(); }

// A video broken off early leads to the same payout as one watched to the end.
void Finish::Complete(bool) { Afterpub(); }

void Finish::Afterpub() {
    // An advert that answers twice must not pay twice.
    if (paid_) return;
    GestionGame* g = Gestionneur();
    if (!g) return;
    paid_ = true;

    if (g->CanvasLoadBar) g->CanvasLoadBar->SetActive(false);
    if (g->ProgresseBar) g->ProgresseBar->gameObject().SetActive(true);
    Show(NBlife, false);
    Show(ImgPiece, false);

    index = 0.0f;
    pieceTotal = static_cast<float>(g->PieceTotal);
    piecesPicked_ = g->Piece_RecolterEnjeu;
    pieceRecolter = static_cast<float>(piecesPicked_);

    // Losing the last life still pays what was picked up, once.
    if (g->viePlayerAfterStage <= 0) g->viePlayerAfterStage = 1;
    MultiplierPiece_Vie = g->viePlayerAfterStage * g->Piece_RecolterEnjeu;

    if (g->Piece_RecolterEnjeu <= 0) {
        Show(PanelBtn, true);
        Show(PiecesElements, false);
    } else {
        Addpiece = true;
        g->PieceTotal += MultiplierPiece_Vie;
        g->SauvegardeGame(false, true, false);
    }

    FillCounters();

    if (g->PlayerWinner) SpawnEtoileCount();
    Explain(*g);

    if (!g->Multijoueur) {
        if (BtnReplay) BtnReplay->interactable = g->nb_essai > 0;
    } else {
        Show(BtnNext, false);
        Show(ObjectOf(BtnReplay), false);
        Show(PanelBtn, true);
        // The race banner settled the keys before the first frame and the key lock turns this
        // second payment away; an advert that outlasted the lock must not let it through.
        if (g->keysLocked() || !RaceKeysSettled()) g->AddKeys(g->KeysWin);
        SetText(TxtKeys, std::to_string(g->Keys));
    }

    if (!g->Multijoueur) {
        if (g->PlayerWinner) Recompense();
        const std::string name = g->Actuel_Level ? g->Actuel_Level->Level : std::string();
        const bool welcomeGiven = g->store().GetInt("BoxWelcome") != 0;
        if (name == "A1" && g->PlayerWinner && !welcomeGiven) {
            // The very first win leads straight on to the second level.
            Show(ObjectOf(BtnReplay), false);
            Show(BtnMenu, false);
        }
        if (name == "A2" && !welcomeGiven) {
            g->premierAffiche = true;
            Show(PanelBtn, false);
            Invoke("GoToMenu", 5.0f);
        }
    }

    ResetJobCounters();
}

void Finish::Explain(GestionGame& g) {
    if (g.Multijoueur) return;   // a race's result tells its own story
    // The sum is written at once for an empty payout; otherwise when the total is shown.
    if (g.Piece_RecolterEnjeu <= 0) SetText(TxtSomme, ResultExplanation::PayoutSum(0, 0));
    else SetText(TxtSomme, "");
    SetText(TxtTemps, ResultExplanation::TimeLine(g.TempsNiveau, g.PlayerWinner, g.RaisonFin));
    SetText(TxtEtoiles, ResultExplanation::StarRules(g.PlayerWinner, g.CleanLife, g.CleanTime));
    // Read once: the next result hears its own story.
    g.TempsNiveau = 0.0f;
    g.RaisonFin.clear();
}

// Only copies values to the screen, so it can run at any time; Recompense calls it again after
// changing the boosters.
void Finish::FillCounters() {
    GestionGame* g = Gestionneur();
    if (!g) return;
    SetText(TxtLife, std::to_string(g->CristalDeVie));
    SetText(TxtMagnet, std::to_string(g->Magnet));
    SetText(TxtTurbo, std::to_string(g->Turbo));
    SetText(TxtVie, "x" + std::to_string(g->viePlayerAfterStage));
    SetText(TxtFinder, std::to_string(g->Finder));
    SetText(TxtCubeMagic, std::to_string(g->CubeMagic));
    SetText(TxtNbEssai, std::to_string(g->nb_essai));
}

void Finish::ResetJobCounters() {
    GestionGame* g = Gestionneur();
    GestionneurJobs* jobs = g && g->jobs ? g->jobs.get() : world().FindObjectOfType<GestionneurJobs>(true);
    if (jobs) jobs->ResetAllCompteur();
}

void Finish::Update() {
    if (!Addpiece) return;
    if (pieceRecolter > 0.0f) {
        const float step = kCountUpPerSecond * time().deltaTime;
        // What index gains pieceRecolter loses. With 12 coins and frames of 0.1 seconds the step
        // is 2, so the count is done after six frames.
        index += step;
        pieceRecolter -= step;
        // The count never shows more than was picked up, whatever the frame length.
        const float shown = std::min(index, static_cast<float>(piecesPicked_));
        // The small addition makes up for float rounding: a sum of 2.99999 would otherwise show as
        // 2 and not 3.
        SetText(TxtPiece, "+" + std::to_string(static_cast<int>(std::floor(shown + 1e-4f))));
    }
    if (pieceRecolter <= 0.0f) {
        // Cleared first so the two delayed calls are queued once and not on each later frame.
        Addpiece = false;
        SetText(TxtPiece, "+" + std::to_string(piecesPicked_));
        Invoke("AfficheLife", 0.8f);
        Invoke("AfficheTotal", 1.5f);
    }
}

void Finish::AfficheLife() { Show(NBlife, true); }

void Finish::AfficheTotal() {
    if (index > 0.0f) {
        Show(ImgPiece, true);
        if (piecesManagerObject)
            if (auto* coins = piecesManagerObject->GetComponent<CoinsManager>()) {
                // The burst took its target's place when the scene opened, before the screen
                // was laid out: it flies to where the picture is now.
                if (coins->target) coins->targetPosition = coins->target->transform.position();
                coins->Lancer = true;
            }
    }
    SetText(TxtPieceCumuler, std::to_string(MultiplierPiece_Vie + static_cast<int>(pieceTotal)));
    if (GestionGame* g = Gestionneur(); g && !g->Multijoueur)
        SetText(TxtSomme, ResultExplanation::PayoutSum(piecesPicked_, g->viePlayerAfterStage));
    Show(PanelBtn, true);
}

void Finish::SpawnEtoileCount() {
    // All three are hidden first, so a second call cannot leave a star from an earlier one.
    Show(etoile1, false);
    Show(etoile2, false);
    Show(etoile3, false);
    GestionGame* g = Gestionneur();
    if (!g || !g->PlayerWinner) return;
    // The win itself gives one star and each clean flag one more: a win with CleanLife but not
    // CleanTime gives 2.
    const int stars = 1 + (g->CleanLife ? 1 : 0) + (g->CleanTime ? 1 : 0);
    etoiles_ = stars;
    Show(etoile1, true);
    if (stars >= 2) Show(etoile2, true);
    if (stars >= 3) Show(etoile3, true);
    // Stars won in a race are shown but not stored.
    if (g->Multijoueur || !g->Actuel_Level) return;
    sk::SettingsStore& store = g->store();
    const std::string& key = g->Actuel_Level->Level;
    // The level's name is itself the settings key, and only a better result replaces the old one:
    // 2 stars after a stored 3 leave the 3.
    if (store.GetInt(key) < stars) {
        store.SetInt(key, stars);
        // A best star count is progress: it goes to disk now rather than at the next save.
        store.Save();
    }
}

// Slots run from 0 to 2; any other number, or a missing panel, is ignored.
void Finish::ShowRewardSlot(int slot, const sk::PictureRef& picture, const std::string& text) {
    if (!PanelKeysWin || slot < 0 || slot > 2) return;
    sk::Image* image = nullptr;
    sk::Text* label = nullptr;
    // The namespace is needed because inside this class the plain name finds the Recompense method
    // and not the type.
    if (auto* display = PanelKeysWin->GetComponent<skarvel::Recompense>()) {
        const sk::Ref<sk::Image>* images[] = {&display->mainImage, &display->image2, &display->image3};
        const sk::Ref<sk::Text>* texts[] = {&display->mainText, &display->txt2, &display->txt3};
        image = images[slot]->get();
        label = texts[slot]->get();
    } else {
        // A panel without its display component: the slots by their children's names.
        static constexpr const char* kImages[] = {"mainImage", "image2", "image3"};
        static constexpr const char* kTexts[] = {"mainText", "txt2", "txt3"};
        if (sk::GameObject* o = Child(PanelKeysWin.get(), kImages[slot])) image = o->GetComponent<sk::Image>();
        if (sk::GameObject* o = Child(PanelKeysWin.get(), kTexts[slot])) label = o->GetComponent<sk::Text>();
    }
    if (image) {
        image->gameObject().SetActive(true);
        image->sprite = picture;
    }
    if (label) {
        label->gameObject().SetActive(true);
        label->SetText(text);
    }
}

// Gives the one-time reward of the six levels listed in kRows. The setting named by the row's key
// marks it as given, so winning the same level again changes nothing.
void Finish::Recompense() {
    GestionGame* g = Gestionneur();
    if (!g || !g->Actuel_Level) return;
    const std::string& level = g->Actuel_Level->Level;
    struct Row {
        const char* level;
        const char* key;
    };
    static constexpr Row kRows[] = {{"A10", "BoxA10"}, {"B5", "BoxB5"}, {"C10", "BoxC10"},
                                    {"D10", "BoxD10"}, {"E5", "BoxE5"}, {"F5", "BoxF5"}};
    const Row* row = nullptr;
    for (const Row& r : kRows)
        if (level == r.level) row = &r;
    if (!row) return;
    sk::SettingsStore& store = g->store();
    if (store.GetInt(row->key) != 0) return;
    store.SetInt(row->key, 1);

    // Adds to a booster and never leaves it below zero.
    auto booster = [](int& value, int n) { value = std::max(0, value + n); };
    std::vector<RewardSlot> slots;
    if (level == "A10") {
        booster(g->Magnet, 2);
        slots = {{&Sp_Magnet, "+2"}};
    } else if (level == "B5") {
        g->AjoutNbEssai(1);
        booster(g->Turbo, 5);
        slots = {{&Sp_NbEssai, "+2"}, {&Sp_Turbo, "+5"}};
    } else if (level == "C10") {
        booster(g->CristalDeVie, 2);
        booster(g->Magnet, 5);
        booster(g->Finder, 5);
        slots = {{&Sp_Life, "+2"}, {&Sp_Magnet, "+5"}, {&Sp_Finder, "+5"}};
    } else if (level == "D10") {
        booster(g->CristalDeVie, 2);
        booster(g->Turbo, 10);
        booster(g->Finder, 5);
        slots = {{&Sp_Life, "+2"}, {&Sp_Turbo, "+10"}, {&Sp_Finder, "+5"}};
    } else if (level == "E5") {
        booster(g->Magnet, 5);
        booster(g->Turbo, 5);
        booster(g->Finder, 5);
        slots = {{&Sp_Magnet, "+5"}, {&Sp_Turbo, "+5"}, {&Sp_Finder, "+5"}};
    } else if (level == "F5") {
        g->PieceTotal += 500;
        // Coins are saved by this call, as in Afterpub; the boosters have their own save after the
        // chain.
        g->SauvegardeGame(false, true, false);
        booster(g->Turbo, 25);
        g->AjoutNbEssai(4);
        slots = {{&Sp_Coins, "+500"}, {&Sp_Turbo, "+25"}, {&Sp_NbEssai, "+5"}};
    }
    g->SauvegardeBooster();
    // Afterpub filled the counters before this reward, so they are written again with the new
    // amounts.
    FillCounters();

    Show(PanelKeysWin, true);
    for (size_t i = 0; i < slots.size(); ++i) ShowRewardSlot(static_cast<int>(i), *slots[i].picture, slots[i].text);
    StartCoroutine(HideRewardPanel());
}

// Leaves the reward panel up for three seconds, then plays its closing animation if it has one.
// The panel reference is tested again after each wait, because the scene may have gone in the
// meantime; in the loop that test must come before anim, which is a bare pointer to a component of
// the panel.
sk::Sequence Finish::HideRewardPanel() {
    co_await sk::WaitForSeconds{3.0f};
    if (!PanelKeysWin) co_return;
    if (auto* anim = PanelKeysWin->GetComponent<sk::PanelAnimation>()) {
        anim->PlayOut();
        while (PanelKeysWin && anim->isPlaying()) co_await sk::NextFrame{};
    }
    // Gone for good once out, so it never catches a press meant for the buttons under it.
    if (PanelKeysWin) PanelKeysWin->SetActive(false);
}

void Finish::NextLevel() {
    GestionGame* g = Gestionneur();
    if (!g || !g->TousLesLevels) return;
    LevelGame& catalogue = *g->TousLesLevels;
    // Puts the catalogue on the level just played before it is asked to move on.
    if (g->Actuel_Level) catalogue.LevelActuel = g->Actuel_Level;
    // After a win of the furthest level indexLevel already names the level it unlocked.
    if (g->playingMaxLevel) catalogue.SetLevelActuel(g->indexLevel);
    else catalogue.NextLevel(g->indexLevel);
    // Takes the catalogue's new choice back into the game before the stage is loaded.
    g->Actuel_Level = catalogue.LevelActuel;
    g->LoadStage(false);
}

void Finish::Replay() {
    if (GestionGame* g = Gestionneur()) g->ReplayStage();
}

// Also called by the delayed Invoke in Afterpub. Without a race it loads the menu directly; in a
// race it only clears the player's properties and then disconnects, in that order, since clearing
// them belongs to the live connection.
void Finish::GoToMenu() {
    GestionGame* g = Gestionneur();
    if (!g) return;
    if (!g->Multijoueur) {
        g->LoadMenu(false, true);
        return;
    }
    // The connection manager brings the player back to the menu once the disconnection is in.
    if (auto* net = world().Get<sk::net::NetworkService>()) {
        net->ClearLocalPlayerProperties();
        net->Disconnect();
    }
}

}  // namespace skarvel
