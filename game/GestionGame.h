#pragma once
// The one game-state component: inventory, progress, the level being played, the values one
// scene hands to the next, saved progress and the scene changes between menu, level, result
// screen, room and character choice. It sits on the persistent object "Gestionneur" of "Menu";
// a second copy (the menu scene loaded again) destroys its object on creation.
//
// Saved progress (settings store, integers unless said): "Level", "Keys", "Pieces", "Turbo",
// "Life", "Magnet", "Finder", "CubeMagic", "NbEssai", "NomPlayer" (string), "Personnage",
// "BoxWelcome", "NewPlayer", "CalendarShow", the level names (best stars), "BoxA10"... and the
// job keys. Every write made here is followed by an explicit flush.
//
// Collaborators written elsewhere are reached when they exist and skipped when they do not:
// Menu (levels/), GestionNiveau (levels/), GradeJoueur and GestionneurJobs (progression/),
// GestionneurMusique (services/), GestionReward (progression/). What is called on each is listed
// in game/GestionGameLinks.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "levels/ParametreLevels.h"
#include "levels/_etages.h"
#include "services/LevelMusicSource.h"

namespace sk {
class AsyncOperation;
class SettingsStore;
class Slider;
}  // namespace sk

namespace skarvel {

class Menu;
class GestionNiveau;
class GestionneurMusique;
class GestionReward;
class GestionneurJobs;
class GradeJoueur;
class LevelGame;
class NbEssai;

class GestionGame : public sk::Component, public LevelMusicSource {
public:
    GestionGame();
    ~GestionGame() override;

    // --- inventory (persisted)
    int PieceTotal = 0;
    int Keys = 0;
    int Turbo = 0;
    int Magnet = 0;
    int Finder = 0;
    int CristalDeVie = 0;
    int CubeMagic = 0;
    int nb_essai = 0;
    int maxNb_essai = 0;           // attempts cap, set in the scene

    // --- progress and level
    int indexLevel = 0;            // catalogue position of the furthest unlocked level
    bool playingMaxLevel = false;  // the level being played is the furthest one
    LevelPtr Actuel_Level;         // the level chosen or being played
    sk::Ref<LevelGame> TousLesLevels;
    std::array<_etages, 10> All_etages;
    int Index_joueur = 0;
    int indexPersonnageDebloquer = 0;
    // The second character unlocks once the level at this catalogue position has been won.
    static constexpr int kSecondRunnerAfter = 34;
    std::vector<sk::TemplateRef> personnage;
    bool stageCubeMagic = false;
    bool premierAffiche = false;

    // --- player identity
    std::string NomJoueur;
    std::string grade;
    std::vector<uint8_t> PhotoProfil;

    // --- hand-over between scenes (not persisted)
    bool Multijoueur = false;
    bool GamePlaying = false;
    bool PlayerWinner = false;
    bool Abandonner = false;
    bool CleanLife = false;
    bool CleanTime = false;
    int Piece_RecolterEnjeu = 0;
    int viePlayerAfterStage = 0;
    int KeysWin = 0;
    int positionFinishMulti = 0;
    float TempsNiveau = 0.0f;   // seconds of play of the level that just ended (0: not known)
    std::string RaisonFin;      // why that level was lost, told on the result screen ("" : won)

    // --- references (looked up again whenever missing)
    sk::Ref<Menu> menu;
    sk::Ref<GestionNiveau> GestionLevels;
    sk::Ref<GestionneurMusique> MusicManager;
    sk::Ref<GestionReward> RewardManager;
    sk::Ref<GestionneurJobs> jobs;
    sk::Ref<sk::GameObject> CanvasLoadBar;   // the loading screen (persistent, under "Gestionneur")
    sk::Ref<sk::Slider> ProgresseBar;        // its progress slider, 0..1
    sk::Ref<sk::GameObject> PanelGrade;
    sk::Ref<sk::GameObject> JobsPanel;

    // The "MainGame" load started by the last LoadStage/ReplayStage (the stage set-up drives the
    // loading bar from it); null before the first one.
    std::shared_ptr<sk::AsyncOperation> levelLoad;

    // The single instance of this run, or null.
    static GestionGame* Instance();
    // The surviving state of `world`, else any state object it holds (before the first Awake).
    static GestionGame* Instance(const sk::World& world);

    // --- inventory and saving
    void LoadSauvegarde();
    void SauvegardeGame(bool sauvEtoile, bool sauvBoosters, bool sauvLevel);
    void SauvegardeBooster();
    void AddPieces(int _piece);
    void RemovePieces(int count);
    void ActualiseMagnet(int count);
    void ActualiseTurbo(int count);
    void ActualiseFind(int count);
    void ActualiseCubeMagic(int count);
    // Of several key changes within 3 s only the first counts.
    void AddKeys(int keys);
    void RemoveKeys(int keys);
    void SaveKeys();
    void ResetKeysAdded();
    // Attempts: spend one / give count + 1 when below the cap.
    void RetraitNbEssai();
    void AjoutNbEssai(int count);

    // --- scene flow
    void LoadStage(bool retraitNbEssai);
    void ReplayStage();
    void LoadMenu(bool etageUp, bool destroyPrefabLvl);
    void GameOver(int _piece, int _vie);
    void AfficherFinish(int _piece, int _vie, bool cleanLife, bool cleanTime);
    void ChoixDuPersonnage();
    // The menu refresh, 0.5 s from now.
    void ActualiseAfterBack();

    // --- other
    void Nameplayer(const std::string& name);
    void SetNamePlayer(const std::string& _name) { NomJoueur = _name; }
    // The player gave a name (or the social login did) and the save keeps it.
    bool NameChosen();
    // The number of the fallback name "Player1234": drawn once for this save and kept in it.
    int NumeroJoueur();
    void RecompenseRateGame();
    void CheckVolume();
    // The music manager's question at level launch: the current level's own music, if any.
    bool CurrentLevelMusic(sk::ClipRef& music) const override {
        if (!Actuel_Level || !Actuel_Level->Music) return false;
        music = Actuel_Level->MusicLevel;
        return true;
    }
    // Names the ten floors 'A'..'J'.
    void ListEtage();

    // The settings store of the world (an in-memory one stands in when the world has none).
    sk::SettingsStore& store();
    bool keysLocked() const { return KeysAdded; }
    // How many times this run asked the rate-the-game package to show its prompt.
    int ratePromptRequests() const { return ratePromptRequests_; }
    // The name of the furthest unlocked level as the selection controller sees it (the
    // catalogue entry at indexLevel when there is no selection controller).
    std::string SelectionMaxLevel() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The menu refresh itself (run at start-up and by ActualiseAfterBack).
    void ActualiseMenu();
    sk::Sequence KeysReleaseTimer();
    sk::Sequence LoadLevelScene();
    sk::Sequence RatePrompt();
    sk::Sequence WelcomeBox(sk::Ref<sk::GameObject> panel);
    void UseMagicCube();
    // Tells the run recorder, when there is one, that a single-player level is about to start.
    void NotifyRunStarting();
    void DestroyLevelRoot();
    void HideBanner();
    void ShowLoadScreen(bool withSlider);
    void FindCompanions();

    // Calls into collaborators (GestionGameLinks.cpp); each is skipped when the collaborator is
    // absent.
    void RefreshMenuLinks();
    void RefreshMenuCounters();
    void ShowAttemptsOnMenu();
    // Starts the refill clock when the stock is below the cap and no clock runs.
    void KeepRefillClockRunning();
    void RefillIndicator(bool below, bool atCap);
    void PlayAttemptEffects();
    void PlayDenied();
    void PlayAttemptClip();
    void UpdateSelectionMaxLevel();
    void SaveJobs();
    void GradeFromKeys();
    void ShowAttemptsInLevel();
    void StartWelcome();
    void GiveWelcomeBox();
    bool RateRewardClaimed();
    void RateRewardEffects();
    void ShowRatePrompt();
    void PlayPanelOut(const sk::Ref<sk::GameObject>& panel);

    bool KeysAdded = false;
    bool awokeAsInstance_ = false;   // this copy is the surviving one (a later copy is discarded)
    int ratePromptRequests_ = 0;
    sk::Ref<NbEssai> nbEssaiGO;
    std::unique_ptr<sk::SettingsStore> fallbackStore_;
    static sk::Ref<GestionGame> instance;
};

}  // namespace skarvel
