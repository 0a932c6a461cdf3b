#pragma once
// The result screen of "FinishLevel": announces the outcome, waits for an advert, counts the
// coins earned up (coins picked up x lives left, paid once), shows and keeps the best stars, pays
// the one-time rewards of the last levels of floors A to F, drives the first-run welcome gift and
// offers Next, Replay and Menu. A race ending here shows the place and the keys won instead.
//
// Its displays are scene data; any of them may be missing, the rule then skips that display.

#include <string>

#include "engine/audio/ClipRef.h"
#include "engine/core/Component.h"
#include "engine/ui/PictureRef.h"

namespace sk {
class Button;
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class GestionGame;

class Finish : public sk::Component {
public:
    Finish();

    // --- scene data
    sk::Ref<sk::Text> Message;            // headline
    sk::Ref<sk::GameObject> PanelBtn;     // Next / Replay / Menu
    sk::Ref<sk::Text> TxtPieceCumuler;    // the new coin total
    sk::ClipRef SonGameOver, SonGameWin;
    sk::Ref<sk::Text> TxtTurbo, TxtMagnet, TxtLife, TxtFinder, TxtCubeMagic, TxtNbEssai, TxtKeys;
    sk::Ref<sk::Text> TxtPiece;           // the count-up: "+" and the count
    sk::Ref<sk::Text> TxtVie;             // "x" + lives
    sk::Ref<sk::GameObject> PanelKeys, PanelCube;
    sk::Ref<sk::Text> TxtSomme;           // the payout as a sum: coins x hearts = total
    sk::Ref<sk::Text> TxtTemps;           // the time taken, or why the level was lost
    sk::Ref<sk::Text> TxtEtoiles;         // what each star asks, and which were earned
    sk::Ref<sk::GameObject> NBlife;       // the lives multiplier, revealed after the count-up
    sk::Ref<sk::GameObject> ImgPiece;     // coin picture revealed with the total
    sk::Ref<sk::GameObject> EffectVFX;    // win effect
    sk::Ref<sk::GameObject> ImgFelicitation;   // the congratulation picture, hidden on arrival
    sk::Ref<sk::Button> BtnReplay;
    sk::Ref<sk::GameObject> BtnNext, BtnMenu;
    sk::Ref<sk::GameObject> PiecesElements;    // the coin count-up group
    sk::Ref<sk::GameObject> etoile1, etoile2, etoile3;
    sk::Ref<sk::GameObject> piecesManagerObject;   // carries the coin fly animation, when present
    // The reward panel and its display (Recompense): a main slot and two more; without the display
    // the slots are its children "mainImage", "mainText", "image2"... Slots 2 and 3 stay hidden until used.
    sk::Ref<sk::GameObject> PanelKeysWin;
    sk::Ref<sk::Text> txtKeysWin;
    sk::PictureRef Sp_cubeMagique, Sp_Magnet, Sp_Turbo, Sp_Finder, Sp_Life, Sp_NbEssai, Sp_Coins;

    // --- bound to the screen's controls
    void NextLevel();
    void Replay();
    void GoToMenu();
    void AfficheLife();
    void AfficheTotal();
    void message(bool win);
    void SpawnEtoileCount();
    void Recompense();
    // The advert's answers; both lead to the payout.
    void InterstitialClosed(const std::string& advertiser);
    void Complete(bool complete);
    // The payout, once per result.
    void Afterpub();

    void Awake() override;
    void Start() override;
    void Update() override;

    // What tests and the autopilot read.
    int multiplierPieceVie() const { return MultiplierPiece_Vie; }
    float countUp() const { return index; }
    bool countingUp() const { return Addpiece; }
    bool paid() const { return paid_; }
    int etoiles() const { return etoiles_; }

private:
    sk::Sequence HideRewardPanel();
    void ShowRewardSlot(int slot, const sk::PictureRef& picture, const std::string& text);
    void FillCounters();
    void Explain(GestionGame& g);
    void ResetJobCounters();
    bool IsMultiplayer() const;
    bool RaceKeysSettled() const;
    GestionGame* Gestionneur() const;

    int MultiplierPiece_Vie = 0;
    float index = 0.0f;
    bool Addpiece = false;
    float pieceTotal = 0.0f;
    float pieceRecolter = 0.0f;
    int piecesPicked_ = 0;
    sk::Ref<GestionGame> gestionneur;
    bool paid_ = false;
    int etoiles_ = 0;
};

}  // namespace skarvel
