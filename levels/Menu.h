#pragma once
// The main menu's controller: its panels and counters, the doors to the solo selection, the online
// mode, the shop, the daily rewards, the character picker and the tutorial, and the first-launch
// steps. The game state refreshes its counters after every return to the menu.
//
// Every operation that opens a panel first closes the jobs panel when it is shown.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"

namespace sk {
class Text;
class Image;
class Button;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionNiveau;
class GestionneurMusique;
class GestionPlayers;
class Tutoriel;
class PunManager;
class FBscript;

class Menu : public sk::Component {
public:
    Menu();

    // --- panels and canvases
    sk::Ref<sk::GameObject> CanvasMenu;         // the main menu
    sk::Ref<sk::GameObject> CanvasSelectLevel;  // the level selection
    sk::Ref<sk::GameObject> PanelButton;        // the main buttons
    sk::Ref<sk::GameObject> PanelShop;
    sk::Ref<sk::GameObject> CanvasCharacter;
    sk::Ref<sk::GameObject> CanvasUI;
    sk::Ref<sk::GameObject> Tuto;
    sk::Ref<sk::GameObject> panelPlayers;
    sk::Ref<sk::GameObject> KitPlayers;
    sk::Ref<sk::Image> PanelCubeMagic;
    sk::Ref<sk::GameObject> BtnParametre;       // settings button, shown once the welcome box is given
    sk::Ref<sk::GameObject> BtnReward;          // daily-reward button, same rule
    sk::TemplateRef GoBienvenu;                 // welcome panel, spawned by the game state
    sk::Ref<sk::GameObject> rewardDay;          // the daily-rewards canvas; looked up when missing
    sk::Ref<sk::GameObject> LvlComingSoon;      // coming-soon marker of the selection

    // --- counters
    sk::Ref<sk::Text> TxtKeys;
    sk::Ref<sk::Text> TxtPieces;
    sk::Ref<sk::Text> TxtGrade;
    sk::Ref<sk::Text> TxtQuantiteTurbo;
    sk::Ref<sk::Text> TxtQuantiteLife;
    sk::Ref<sk::Text> TxtQuantiteMagnet;
    sk::Ref<sk::Text> TxtQuantiteFinder;
    sk::Ref<sk::Text> TxtQuantiteCubeM;
    sk::Ref<sk::Text> TxtNbEssai;
    sk::Ref<sk::Text> NiveauTxt;                // furthest level's name
    sk::Ref<sk::Text> txtCompteurNombreEssai;   // attempts refill countdown
    sk::Ref<sk::GameObject> imgNbEssai;         // refill indicator (animated while shown)
    sk::Ref<sk::GameObject> particle_NbEssai;   // effect played when attempts are added

    // --- selection screen parts used by GestionNiveau
    std::vector<sk::Ref<sk::GameObject>> indicateur;   // floor indicators, 'A' first
    sk::Ref<sk::GameObject> position;                  // tile container
    std::vector<sk::Ref<sk::Image>> etoileEtage;       // floor-star images (at least 30)
    sk::Ref<sk::GameObject> ContentEtoile2;            // second star row
    sk::Ref<sk::Text> TxtNbEtoiles;                    // floor star total
    sk::Ref<GestionNiveau> gestionNiveau;

    // --- messages
    sk::Ref<sk::Text> TxtInfoGame;
    sk::Ref<sk::Text> TxtErrorMulti;

    // --- other
    sk::Ref<sk::Button> btnBoiteMagique;
    sk::Color CouleurActiver{1.0f, 0.85f, 0.2f, 1.0f};
    sk::Color CouleurDesactiver{1.0f, 1.0f, 1.0f, 1.0f};
    float SizeLocalScale = 1.1f;
    std::vector<sk::Ref<sk::GameObject>> Character;    // character previews
    sk::Ref<FBscript> fb;
    sk::Ref<Tutoriel> tutoScript;
    sk::Ref<GestionPlayers> gestionPlayer;
    sk::Ref<PunManager> punManager;                    // looked up when missing
    sk::Ref<GestionGame> gestionneur;                  // looked up when missing
    sk::Ref<GestionneurMusique> GestionSon;
    bool AdsSpawnned = false;   // the life reward video was offered since the last reward

    // --- operations (entry points of the menu's controls unless a caller is named)
    void LoadOfflineMode();
    void OpenSelectionLevel();
    void LoadMenu();
    void GoUp();
    void GoDown();
    // A floor letter clicked: up or down floor by floor to it, stopping (with the denied sound)
    // at the first one that is locked.
    void GoToFloor(const std::string& letter);
    void LoadOnline();
    void AfficheShop();
    void AffichePanel();
    void OpenReward();
    void SetCubeMagic(sk::GameObject* btn);
    void ActiveSelectPersonnage();
    void HideSelectPersonnage();
    void AfficheCanvasCharacter();
    void MasqueCanvasCharacter();
    void NextCharacter();
    void PreviousCharacter();
    void PlayBtnSoundPressed(sk::GameObject* go);
    void MasquePanelAccueil();
    void SpawnJobs();
    void ActiveTuto();
    void BienvenuBox();
    void CheckRewardLife();
    void FindGestionneur(GestionGame* gm, GestionneurMusique* music);
    void ExitGame();
    // The controls page (keys and pad buttons as bound now).
    void OpenControls();
    // "Quit Skarvel?" before ExitGame (the exit button, the back key on the bare menu).
    void AskQuit();
    void HideTxt();
    void ClearTxt();

    // The calendar offer was made during this menu visit (for the autopilot and tests).
    bool calendarOffered() const { return calendarOffered_; }
    int indexCharacterShown() const { return indexCharacter; }

    void Awake() override;
    void Start() override;

private:
    sk::Sequence ShowCalendarLater();
    sk::Sequence RestoreScale(sk::Ref<sk::GameObject> go, float factor);
    sk::Sequence HideShopLater();
    sk::Sequence HideLater(sk::Ref<sk::GameObject> o, float seconds);
    void CloseJobsPanel();
    void ShowCalendar();
    GestionGame* Game();
    GestionNiveau* Niveau();
    bool ShopShown() const;

    int indexCharacter = 0;
    bool calendarOffered_ = false;
};

}  // namespace skarvel
