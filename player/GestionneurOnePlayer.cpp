/*
 * Runs a single-player level from spawning the character to handing its result to the game state.
 * LoadJoueur creates the character, and Lancement then readies it, the goal and the clock before
 * setting PartieLancer, which lets Update work. From then on Update runs the countdown and
 * compares the gathered stars and fruit with LevelActuel; a goal met leads to Won, and a countdown
 * run out leads to GameOver. Panel colours are state as well as display, since the win checks read
 * green as done. Losing a life goes through RespawnPlayer, while PlayerLoser freezes time and
 * ContinuGame spends a life crystal to resume.
 */
#include "player/GestionneurOnePlayer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/GestionAnim.h"
#include "player/AnimationIcon.h"
#include "player/GestionneurBooster.h"
#include "player/LevelManagerLinks.h"
#include "player/PersonnageOnePlayer.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "services/VibrationSystem.h"
#include "services/ads/AdvertisingService.h"
#include "stage/GestionCamera.h"

#include "engine/input/OnScreenJoystick.h"
#include "player/Deplacement.h"
#include "items/GestionneurBonus.h"
#include "stage/Pause.h"
#include "progression/GestionReward.h"
#include "services/FBscript.h"

namespace skarvel {

namespace {
// Rounds down, so 29.9 s is shown as 29.
std::string Whole(float seconds) { return std::to_string(static_cast<int>(std::floor(seconds))); }

void SetText(const sk::Ref<sk::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

// --- lives property

GestionneurOnePlayer::VieProperty& GestionneurOnePlayer::VieProperty::operator=(int value) {
    // Assigning to Vie goes through SetVie so that the text and the warning effects follow the
    // number; writing the vie field directly would skip them.
    owner_->SetVie(value);
    return *this;
}

GestionneurOnePlayer::VieProperty::operator int() const { return owner_->vie; }

// The strings must match those given to Invoke and InvokeRepeating: StarSetUp asks for SpawnStars
// and Lancement for CheckAdToSpawnArrow by name, so renaming one side alone breaks the call
// without a compile error.
GestionneurOnePlayer::GestionneurOnePlayer() {
    OfferCall("SpawnStars", &GestionneurOnePlayer::SpawnStars);
    OfferCall("CheckAdToSpawnArrow", &GestionneurOnePlayer::CheckAdToSpawnArrow);
    OfferCall("LoadJoueur", &GestionneurOnePlayer::LoadJoueur);
    OfferCall("Lancement", &GestionneurOnePlayer::Lancement);
    OfferCall("MessageDefis", &GestionneurOnePlayer::MessageDefis);
    OfferCall("ContinuGame", &GestionneurOnePlayer::ContinuGame);
    OfferCall("SaveElementRecolter", &GestionneurOnePlayer::SaveElementRecolter);
    OfferCall("MasqueInfo", &GestionneurOnePlayer::MasqueInfo);
}

// Exact float comparison works here because the panels are painted by assigning kGreen itself. An
// unset panel counts as not green, so a goal that depends on it stays open.
bool GestionneurOnePlayer::IsGreen(const sk::Ref<sk::Image>& panel) {
    if (!panel) return false;
    const sk::Color& c = panel->color;
    return c.r == kGreen.r && c.g == kGreen.g && c.b == kGreen.b;
}

void GestionneurOnePlayer::FindCollaborators() { FindLevelManagerLinks(*this, world()); }

void GestionneurOnePlayer::ShowControls(bool on) {
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->CanvasControl)
        GestionneurCameraEtautres->CanvasControl->SetActive(on);
}

void GestionneurOnePlayer::Awake() {
    FindCollaborators();
    // The controls stay hidden until Lancement shows them, so the player can't steer before the
    // level runs.
    ShowControls(false);
}

void GestionneurOnePlayer::Start() {
    FindCollaborators();
    // The set-up fills the level, the clocks, the lives and the counters it lays out.
    if (GestionneurCameraEtautres && GestionneurGame && GestionneurGame->Actuel_Level) {
        const std::string name = GestionneurCameraEtautres->GetParametreStage(GestionneurGame->Actuel_Level);
        (void)name;
    }
    if (GestionneurGame && GestionneurGame->Actuel_Level) SetText(TxtLevel, GestionneurGame->Actuel_Level->Level);
    // Read after the set-up above, which is what gives vie its value for this level.
    if (GestionneurGame) GestionneurGame->viePlayerAfterStage = vie;
}

// --- spawn and launch

void GestionneurOnePlayer::LoadJoueur() {
    FindCollaborators();
    if (!GestionneurGame) return;
    indexPerso = GestionneurGame->Index_joueur;
    // An index outside the character list leaves player as it was, and nothing is spawned.
    if (indexPerso < 0 || indexPerso >= static_cast<int>(GestionneurGame->personnage.size())) return;
    // The place is chosen in order: the first respawn point of the floor's bonus manager, then the
    // first fixed respawn position, and the origin if neither exists.
    glm::vec3 at(0.0f);
    bool found = false;
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->gestionneurBonus) {
        auto& points = GestionneurCameraEtautres->gestionneurBonus->RepawnsPlayer;
        if (!points.empty() && points[0]) {
            at = points[0]->transform.position();
            found = true;
        }
    }
    if (!found && GestionneurCameraEtautres && !GestionneurCameraEtautres->RespawnPlayerPosition.empty())
        at = GestionneurCameraEtautres->RespawnPlayerPosition[0];
    player.Reset(world().Instantiate(GestionneurGame->personnage[indexPerso], at, glm::quat(1, 0, 0, 0)));
}

// Expects LoadJoueur to have run, since the character's set-up below is skipped while player is
// empty. The order matters: boosters receive the player before AfficheBooster starts them, and
// PartieLancer is raised near the end so that Update doesn't judge a goal that is still being set
// up.
void GestionneurOnePlayer::Lancement() {
    FindCollaborators();
    MessageDefis();

    if (Boosters) Boosters->player = player;
    ShowControls(true);
    if (GAnim) GAnim->PlayAnim();

    Deplacement* depla = player ? player->GetComponent<Deplacement>() : nullptr;
    if (depla) depla->variableJoystick.Reset(world().FindObjectOfType<sk::OnScreenJoystick>());

    const ParametreLevels* lvl = LevelActuel.get();
    if (auto* music = world().FindObjectOfType<GestionneurMusique>(true)) music->PlaySonGame();
    if (lvl && lvl->Cars && soundManager) soundManager->PlayEffetTrafficCar();

    if (lvl && lvl->piecesLvl) StartCoroutine(Coins());
    InvokeRepeating("CheckAdToSpawnArrow", 10.0f, static_cast<float>(timeToCheckArrow));

    auto* perso = player ? player->GetComponent<PersonnageOnePlayer>() : nullptr;
    // The first flag that is set decides the goal, so the order of the tests is a priority.
    // StagePointArriver tells the character whether the flag is part of the goal: true for the
    // flag and star-and-flag levels, false for levels won on stars alone.
    if (lvl) {
        if (lvl->Point_arriver) {
            if (perso) perso->StagePointArriver = true;
        } else if (lvl->stars) {
            StarSetUp(false);
        } else if (lvl->CR_PA) {
            if (perso) perso->StagePointArriver = true;
            SetText(TxtDecompte, Whole(decompte));
        } else if (lvl->CR_Stars) {
            StarSetUp(false);
        } else if (lvl->PA_Stars || lvl->CR_PA_Stars) {
            StarSetUp(true);
        }
        // Levels without a timed challenge still get a countdown, because CheckDefis runs Decompte
        // for them too. The ChronoLvl line comes second so that the level's own time replaces the
        // general one.
        if (!lvl->IsTimedChallenge()) decompte = decompteGeneral;
        if (lvl->ChronoLvl) decompte = lvl->decompte;
    }

    if (Boosters) Boosters->AfficheBooster();

    if (depla) depla->PartieLancer = true;
    PartieLancer = true;
    // Start mark for TempsJoue; a negative value there means the level was not launched.
    lancement_ = world().time().time;
    // Both marks start true and can only be lost during play: RespawnPlayer clears CleanLife and
    // Decompte clears CleanTime. Won passes them on with the result.
    CleanLife = true;
    CleanTime = true;
    if (GestionneurGame) GestionneurGame->GamePlaying = true;
}

void GestionneurOnePlayer::StarSetUp(bool flag) {
    starsRecolter = 0;
    if (auto* perso = player ? player->GetComponent<PersonnageOnePlayer>() : nullptr) perso->StagePointArriver = flag;
    const int n = LevelActuel ? LevelActuel->_NbStars : 0;
    // One call is queued per star, and each picks its own field and point, so several stars may
    // share a field.
    for (int i = 0; i < n; ++i) Invoke("SpawnStars", 0.0f);
}

void GestionneurOnePlayer::MessageDefis() {
    if (const ParametreLevels* l = LevelActuel.get()) {
        // Stays null when no goal matches; the panel then plays with the text it already had. The
        // tests follow the same priority as those in Lancement.
        const char* text = nullptr;
        if (l->Point_arriver) text = "Go to Flag !";
        else if (l->stars) text = "Pickup Stars !";
        else if (l->CR_PA) text = "Go to Flag before end of Time !";
        else if (l->CR_Stars) text = "Pickup Stars before end of Time !";
        else if (l->PA_Stars) text = "Pickup Stars and go to Flag !";
        else if (l->CR_PA_Stars) text = "Pickup Stars and go to Flag before end of Time !";
        else if (l->Panier) {
            if (l->Pomme && !l->Banane) text = "Pickup Apple !";
            else if (l->Banane && !l->Pomme) text = "Pickup Banana !";
            else text = "Pickup Apple and don't forget Banana !";
        }
        if (text) SetText(TxtInfoGame, text);
    }
    // The sequence is started on AnimIcon, not on this manager, so it belongs to that component.
    if (AnimIcon) AnimIcon->StartCoroutine(AnimIcon->AnimePanelInfo());
}

// --- every frame

void GestionneurOnePlayer::Update() {
    if (!PartieLancer) return;
    // Runs before the fruit panels are refreshed, so a basket win comes one frame after the last
    // fruit: this frame paints the panel green, and the next one's check reads it.
    CheckDefis();
    if (const ParametreLevels* l = LevelActuel.get(); l && l->Panier) {
        if (l->Pomme) UpdateFruitPanel(TxtPomme, PanelPommeColor, nombre_Pomme, l->Nb_Pomme);
        if (l->Banane) UpdateFruitPanel(TxtBanane, PanelBananeColor, nombre_Banane, l->Nb_Banane);
    }
    // DestinationAfficher is a latch: once the way to the flag has been shown, the check is not
    // repeated.
    if (!DestinationAfficher) CheckPointArriver();
}

void GestionneurOnePlayer::UpdateFruitPanel(const sk::Ref<sk::Text>& txt, const sk::Ref<sk::Image>& panel, int got,
                                            int need) {
    SetText(txt, std::to_string(got) + "/" + std::to_string(need));
    // At 4/5 nothing happens; at 5/5 the panel turns green and the sound plays. Testing for green
    // first keeps the sound from restarting on each later frame.
    if (got == need && panel && !IsGreen(panel)) {
        panel->color = kGreen;
        if (soundManager) soundManager->PlayMissionAccompli();
    }
}

// Called once per frame by CheckDefis. The text is written before the frame's time is taken off,
// so it shows the value the frame began with.
void GestionneurOnePlayer::Decompte() {
    if (!paramettreIdle) return;
    SetText(TxtDecompte, Whole(decompte));
    decompte -= time().deltaTime;
    // The colour is only ever set: added time keeps whatever colour the text had above 30 s.
    if (decompte >= 10.0f && decompte <= 30.0f) {
        if (TxtDecompte) TxtDecompte->color = kMagenta;
        if (AnimIcon) AnimIcon->AnimeChrono();
        // Finishing with 30 s or less on the clock costs the clean-time mark, and time added later
        // does not bring it back.
        CleanTime = false;
    }
    if (decompte < 10.0f) {
        if (TxtDecompte) TxtDecompte->color = sk::Color::Red();
        // The alarm sounds once, however long the clock stays under 10 s.
        if (!sonTimerOff) {
            sonTimerOff = true;
            if (soundManager) soundManager->PlayTimerOff();
        }
    }
    // The level is lost as soon as less than a full second is left, not at zero: 1.01 s minus a
    // 0.02 s frame gives 0.99, which is set to 0 and ends it.
    if (decompte < 1.0f) {
        decompte = 0.0f;
        GameOver();
    }
}

// Writes the text again after the subtraction. With 20.01 s left and a 0.02 s frame, Decompte
// writes 20 and this replaces it with 19 in the same frame.
void GestionneurOnePlayer::ShowDecompteAfterFrame() {
    if (paramettreIdle) SetText(TxtDecompte, Whole(decompte));
}

void GestionneurOnePlayer::CheckDefis() {
    if (TxtPiece) TxtPiece->text = std::to_string(pieceRecolt);
    // Placed before the level test, so the countdown runs even when no level is set.
    Decompte();
    const ParametreLevels* l = LevelActuel.get();
    if (!l) return;
    if (l->stars) {
        StarWinCheck();
    } else if (l->CR_PA) {
        // the flag decides
    } else if (l->CR_Stars) {
        ShowDecompteAfterFrame();
        StarWinCheck();
    } else if (l->PA_Stars) {
        StarFlagCheck();
    } else if (l->CR_PA_Stars) {
        ShowDecompteAfterFrame();
        StarFlagCheck();
    } else if (l->Panier) {
        FruitWinCheck();
    }
}

// Compares the counts themselves, not the panel colours, so it doesn't wait for a repaint.
// requireOne settles the case with no fruit to gather: true makes the answer false, false makes it
// true. With apples at 3/3 and bananas at 1/2 the result is false.
bool GestionneurOnePlayer::FruitsComplete(bool requireOne) const {
    const ParametreLevels* l = LevelActuel.get();
    if (!l || !l->Panier) return !requireOne;
    if (!l->Pomme && !l->Banane) return !requireOne;
    if (l->Pomme && nombre_Pomme != l->Nb_Pomme) return false;
    if (l->Banane && nombre_Banane != l->Nb_Banane) return false;
    return true;
}

void GestionneurOnePlayer::StarWinCheck() {
    // Not tested for null here: CheckDefis calls this only after finding a level.
    const ParametreLevels* l = LevelActuel.get();
    SetText(TxtStars, std::to_string(starsRecolter) + "/" + std::to_string(l->_NbStars));
    if (starsRecolter != l->_NbStars) return;
    if (PanelStarsColor) PanelStarsColor->color = kGreen;
    // Without a basket the stars are enough. With one, each fruit the level asks for must also
    // have its panel green, which UpdateFruitPanel takes care of.
    bool fruits = true;
    if (l->Panier) {
        if (l->Pomme && l->Banane) fruits = IsGreen(PanelPommeColor) && IsGreen(PanelBananeColor);
        else if (l->Banane) fruits = IsGreen(PanelBananeColor);
        else if (l->Pomme) fruits = IsGreen(PanelPommeColor);
    }
    if (fruits) Won();
}

// Doesn't end the level itself. It keeps etatPiece on the character in step with the star count
// every frame, so the flag can be made to depend on the stars.
void GestionneurOnePlayer::StarFlagCheck() {
    const ParametreLevels* l = LevelActuel.get();
    SetText(TxtStars, std::to_string(starsRecolter) + "/" + std::to_string(l->_NbStars));
    auto* perso = player ? player->GetComponent<PersonnageOnePlayer>() : nullptr;
    if (starsRecolter == l->_NbStars) {
        if (perso) perso->etatPiece = true;
        if (PanelStarsColor) PanelStarsColor->color = kGreen;
    } else if (perso) {
        perso->etatPiece = false;
    }
}

// Relies on the colours set by UpdateFruitPanel; a basket level that names no fruit is not won
// here.
void GestionneurOnePlayer::FruitWinCheck() {
    const ParametreLevels* l = LevelActuel.get();
    bool won = false;
    if (l->Pomme && l->Banane) won = IsGreen(PanelPommeColor) && IsGreen(PanelBananeColor);
    else if (l->Banane) won = IsGreen(PanelBananeColor);
    else if (l->Pomme) won = IsGreen(PanelPommeColor);
    if (won) Won();
}

void GestionneurOnePlayer::CheckPointArriver() {
    const ParametreLevels* l = LevelActuel.get();
    if (!l || !l->HasFlagGoal()) return;
    bool due = false;
    // On star-and-flag levels the way is shown once the stars are in, and a basket adds its fruit
    // to the condition. Passing true means a basket with no fruit named doesn't count as complete.
    if ((l->PA_Stars || l->CR_PA_Stars) && starsRecolter == l->_NbStars) due = !l->Panier || FruitsComplete(true);
    // A flag level with a basket waits for its fruit. A flag level without one leaves due false,
    // so this method does not switch the arrow on for it.
    if (!due && l->Panier && l->Point_arriver) due = FruitsComplete(true);
    if (!due) return;
    DestinationAfficher = true;
    if (GestionneurCameraEtautres) {
        if (GestionneurCameraEtautres->ImgGOTO) GestionneurCameraEtautres->ImgGOTO->gameObject().SetActive(true);
        if (GestionneurCameraEtautres->FlecheFinder)
            GestionneurCameraEtautres->FlecheFinder->gameObject().SetActive(true);
    }
}

// --- stars, coins, ad arrows

std::vector<sk::GameObject*> GestionneurOnePlayer::StarFields() const {
    std::vector<sk::GameObject*> out;
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->gestionneurBonus)
        [&](auto* bonus) {
            // Tested at compile time: if the bonus manager's class has no champsStars, the loop is
            // left out and the list stays empty, so neither stars nor ad arrows are placed. The
            // returned pointers are raw and meant for immediate use, not for keeping across
            // frames.
            if constexpr (requires { bonus->champsStars; })
                for (auto& f : bonus->champsStars)
                    if (f) out.push_back(&f->transform.gameObject());
        }(GestionneurCameraEtautres->gestionneurBonus.get());
    return out;
}

// Treats the field's world scale as its size around the centre: at x = 10 with a scale of 8, the
// point falls between 6 and 14. Height is the field's own, and its rotation is not taken into
// account.
glm::vec3 GestionneurOnePlayer::RandomPointIn(sk::GameObject& field) {
    const glm::vec3 c = field.transform.position();
    const glm::vec3 s = field.transform.lossyScale();
    const float x = c.x + random().Range(-s.x / 2.0f, s.x / 2.0f);
    const float z = c.z + random().Range(-s.z / 2.0f, s.z / 2.0f);
    return {x, c.y, z};
}

void GestionneurOnePlayer::SpawnStars() {
    auto fields = StarFields();
    if (fields.empty() || !Stars) return;
    // Relies on the integer Range leaving out its upper bound, as size() itself would be past the
    // last field.
    sk::GameObject* field = fields[random().Range(0, static_cast<int>(fields.size()))];
    sk::GameObject* star = world().Instantiate(Stars, RandomPointIn(*field), glm::quat(1, 0, 0, 0));
    if (star) star->transform.Rotate(glm::vec3(1, 0, 0), 120.0f);
}

sk::Sequence GestionneurOnePlayer::Coins() {
    co_await sk::WaitForSeconds{5.0f};
    // Each marker walks 6 units along its own forward per coin, so the line follows its facing.
    std::vector<sk::Ref<sk::GameObject>> markers;
    // Held as references because the loop below waits between lines; a marker destroyed meanwhile
    // is then skipped.
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->gestionneurBonus)
        for (auto& m : GestionneurCameraEtautres->gestionneurBonus->SpawnPiecesPosition)
            if (m) markers.emplace_back(&m->transform.gameObject());
    if (markers.empty() && GestionneurCameraEtautres) {
        SpawnPiecesPosition = GestionneurCameraEtautres->SpawnPiecesPosition;
        // Without markers, each stored position starts a line of 20 coins along world Z, from 0 to
        // 114 units away. The loop works on a copy, so the stored positions don't move.
        for (glm::vec3 at : SpawnPiecesPosition) {
            for (int i = 0; i < 20; ++i) {
                if (Piece) world().Instantiate(Piece, at, glm::quat(1, 0, 0, 0));
                at += glm::vec3(0, 0, 6.0f);
            }
            co_await sk::WaitForSeconds{2.0f};
        }
        co_return;
    }
    if (GestionneurCameraEtautres) SpawnPiecesPosition = GestionneurCameraEtautres->SpawnPiecesPosition;
    for (auto& m : markers) {
        if (!m) continue;
        for (int i = 0; i < 20; ++i) {
            if (Piece) world().Instantiate(Piece, m->transform.position(), glm::quat(1, 0, 0, 0));
            // The marker itself is moved, so after its 20 coins it stands 120 units ahead of where
            // it began.
            m->transform.SetPosition(m->transform.position() + m->transform.forward() * 6.0f);
        }
        co_await sk::WaitForSeconds{2.0f};
    }
}

bool GestionneurOnePlayer::AdvertAvailable() const {
    AdvertisingService* ads = Ads(world());
    return ads && (ads->IsInterstitialAvailable() || ads->IsRewardedVideoAvailable());
}

void GestionneurOnePlayer::CheckAdToSpawnArrow() {
    // Arrows appear only while an advert could be shown.
    if (!AdvertAvailable()) return;
    const bool rouge = random().Range(0, 2) == 0;
    auto fields = StarFields();
    if (fields.empty()) return;
    sk::GameObject* field = fields[random().Range(0, static_cast<int>(fields.size()))];
    const sk::TemplateRef& tpl = rouge ? arrowRougeGO : arrowBleuGO;
    if (!tpl) return;
    if (sk::GameObject* arrow = world().Instantiate(tpl, RandomPointIn(*field), glm::quat(1, 0, 0, 0)))
        world().Destroy(arrow, 25.0f);
}

// --- counters and messages

void GestionneurOnePlayer::UpNombreStarsRecolter(bool pieceOrStars) {
    if (pieceOrStars) {
        pieceRecolt += 1;
        if (soundManager) soundManager->PlayGetCoins();
    } else {
        starsRecolter += 1;
        if (soundManager) soundManager->PlayGetStars();
    }
}

void GestionneurOnePlayer::CustomMessage(const std::string& msg) {
    if (TxtInfoGame) {
        TxtInfoGame->text.clear();
        TxtInfoGame->text = msg;
    }
    if (AnimIcon) AnimIcon->StartCoroutine(AnimIcon->AnimePanelInfo());
}

void GestionneurOnePlayer::MasqueInfo() {
    if (TxtInfoGame) TxtInfoGame->text.clear();
}

// --- lives

void GestionneurOnePlayer::SetVie(int value) {
    vie = value;
    SetText(TxtVie, std::to_string(value));
    // From one life up, the last-chance warning is removed. At zero only the number and text
    // change, and RespawnPlayer puts the warning on.
    if (value >= 1) {
        if (GestionneurCameraEtautres && GestionneurCameraEtautres->vignette)
            GestionneurCameraEtautres->vignette->SetActive(false);
        if (AnimIcon) AnimIcon->AnimeVie(false);
    }
}

void GestionneurOnePlayer::SetPlayerUntouchable(bool on) {
    if (auto* perso = player ? player->GetComponent<PersonnageOnePlayer>() : nullptr) perso->Intouchable = on;
}

sk::Sequence GestionneurOnePlayer::RespawnGrace() {
    SetPlayerUntouchable(true);
    co_await sk::WaitForSeconds{5.0f};
    SetPlayerUntouchable(false);
}

// _vie is the number of lives to take off; ContinuGame passes 0 to move the character without
// charge. CleanLife is lost even then. Returns the lives left.
int GestionneurOnePlayer::RespawnPlayer(int _vie) {
    if (auto* v = world().GetSystem<VibrationSystem>()) v->Vibrate();
    StartCoroutine(RespawnGrace());
    CleanLife = false;

    if (GestionneurCameraEtautres && player) {
        const auto& points = GestionneurCameraEtautres->RespawnPlayerPosition;
        if (!points.empty()) {
            const glm::vec3 at = points[random().Range(0, static_cast<int>(points.size()))];
            player->transform.SetPosition(at);
            respawnHistory_.push_back(at);
        }
    }
    // Clears the old direction so the character doesn't carry its movement into the new place.
    if (auto* depla = player ? player->GetComponent<Deplacement>() : nullptr) depla->DirectionPlayer = glm::vec3(0.0f);

    if (vie > 0) {
        Vie = vie - _vie;
        // vie already holds the new value, since assigning Vie went through SetVie. From 2 lives a
        // cost of 1 leaves 1 and white text; from 1 it leaves 0 and the last-chance warning.
        if (vie > 0) {
            if (AnimIcon) AnimIcon->AnimeVie(false);
            if (TxtVie) TxtVie->color = sk::Color::White();
        } else if (vie == 0) {
            CustomMessage("Last chance...");
            if (TxtVie) TxtVie->color = sk::Color::Black();
            if (AnimIcon) AnimIcon->AnimeVie(true);
        }
    }
    // Set from the final count, because SetVie switches the vignette off but not on.
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->vignette)
        GestionneurCameraEtautres->vignette->SetActive(vie == 0);
    return vie;
}

void GestionneurOnePlayer::PlayerLoser() {
    FindCollaborators();
    if (PanelLose) PanelLose->SetActive(true);
    ShowControls(false);
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->GestionPause)
        [](auto* pause) {
            if constexpr (requires { pause->FillAmout = true; }) pause->FillAmout = true;
        }(GestionneurCameraEtautres->GestionPause.get());
    if (vie <= 0 && Boosters && Boosters->BtnContinue) Boosters->BtnContinue->interactable = false;
    // Freezes the game behind the lose panel until the time scale is put back, as ContinuGame
    // does.
    world().time().SetTimeScale(0.0f);
}

void GestionneurOnePlayer::ContinuGame() {
    FindCollaborators();
    // Without a crystal nothing changes: the lose panel stays and time remains stopped.
    if (!GestionneurGame || GestionneurGame->CristalDeVie <= 0) return;
    GestionneurGame->CristalDeVie -= 1;
    if (AnimIcon) AnimIcon->AnimeCristal();
    // The life is added before RespawnPlayer(0), which reads vie to choose the display: coming
    // from 0, it finds 1 and shows the normal state instead of the last-chance one.
    Vie = vie + 1;
    if (Boosters) SetText(Boosters->TxtCristalDeVie, std::to_string(GestionneurGame->CristalDeVie));
    SetText(TxtVie, std::to_string(vie));
    if (PanelLose) PanelLose->SetActive(false);
    ShowControls(true);
    RespawnPlayer(0);
    // Saved after the crystal has been taken off, so the stored stock matches the one shown.
    GestionneurGame->SauvegardeBooster();
    world().time().SetTimeScale(1.0f);
    if (GestionneurCameraEtautres && GestionneurCameraEtautres->GestionPause)
        [](auto* pause) {
            if constexpr (requires { pause->ResetElements(); }) pause->ResetElements();
        }(GestionneurCameraEtautres->GestionPause.get());
}

// --- result hand-off

float GestionneurOnePlayer::TempsJoue() const {
    return lancement_ < 0.0 ? 0.0f : static_cast<float>(world().time().time - lancement_);
}

void GestionneurOnePlayer::Won() {
    if (!GestionneurGame) return;
    // The time and reason are filled in before AfficherFinish so they are ready when it runs.
    // Clearing the reason removes any text left by an earlier loss.
    GestionneurGame->TempsNiveau = TempsJoue();
    GestionneurGame->RaisonFin.clear();
    GestionneurGame->AfficherFinish(pieceRecolt, vie, CleanLife, CleanTime);
}

void GestionneurOnePlayer::AfficheFinish() { Won(); }

void GestionneurOnePlayer::GameOver() {
    if (!GestionneurGame) return;
    // The only way this manager ends a level as lost is the countdown running out.
    GestionneurGame->TempsNiveau = TempsJoue();
    GestionneurGame->RaisonFin = "Time ran out";
    GestionneurGame->GameOver(pieceRecolt, vie);
}

void GestionneurOnePlayer::SaveElementRecolter() {
    if (GestionneurGame) GestionneurGame->Piece_RecolterEnjeu = pieceRecolt;
}

// --- reward offers

void GestionneurOnePlayer::CheckForReward(const std::string& booster) {
    // Does nothing while an offer is marked as spawned; the flag is read here but not set.
    if (rewardPrefabSpawned || !Boosters) return;
    int quantite = 0;
    sk::PictureRef sprite;
    if (booster == "turbo") {
        quantite = 3;
        sprite = Boosters->SpriteTurbo;
    } else if (booster == "finder") {
        quantite = 2;
        sprite = Boosters->SpriteFinder;
    } else if (booster == "magnet") {
        quantite = 2;
        sprite = Boosters->SpriteMagnet;
    } else {
        // An unknown booster name makes no offer.
        return;
    }
    if (auto* reward = world().FindObjectOfType<GestionReward>(true))
        [&](auto* r) {
            // Checked at compile time: without both members in GestionReward, the offer is left
            // out of the build. The quantity is set before the popup call so that it is in place
            // when the popup is built.
            if constexpr (requires { r->rewardQuantite = quantite; r->BalanceRewardPopupOneP(sprite, positionRewardPopup, booster, this); }) {
                r->rewardQuantite = quantite;
                r->BalanceRewardPopupOneP(sprite, positionRewardPopup, booster, this);
            }
        }(reward);
}

void GestionneurOnePlayer::BalanceRewardFB() {
    auto* fb = world().FindObjectOfType<FBscript>(true);
    auto* reward = world().FindObjectOfType<GestionReward>(true);
    [&](auto* f, auto* r) {
        if constexpr (requires { f->IsLoggedIn(); f->ConnectFB(); r->BalanceRewardFB(positionRewardPopup, this); }) {
            // The reward is given only to a player already logged in. Otherwise this call just
            // starts the login, and the reward needs another call afterwards.
            if (f && f->IsLoggedIn()) {
                if (r) r->BalanceRewardFB(positionRewardPopup, this);
            } else if (f) {
                f->ConnectFB();
            }
        }
    }(fb, reward);
}

}  // namespace skarvel
