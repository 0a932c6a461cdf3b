#pragma once
// Pause, retry and exit of "MainGame", the lose panel that opens when the character has lost its
// last life (a video for one more life while its gauge fills, then home, retry or a life
// crystal), and in a race the abandon button with its confirmation panel in place of pause.
//
// The pause state is the world's time scale: 0 paused, 1 running. The lose panel's gauge counts
// frames, not seconds: play is stopped under it, and it fills in 250 frames on every display.

#include "engine/core/Component.h"

namespace sk {
class Button;
class Image;
}  // namespace sk

namespace skarvel {

class GestionGame;
class GestionSon;
class GestionCamera;

class Pause : public sk::Component {
public:
    Pause();

    sk::Ref<GestionGame> gestion;            // looked up before the first frame
    sk::Ref<GestionSon> sounds;              // the main and the secondary effect sources
    sk::Ref<GestionCamera> gestionCamera;
    sk::Ref<sk::GameObject> PanelPause;
    sk::Ref<sk::GameObject> CanvasControl;
    sk::Ref<sk::Button> BtnReplayPause;
    sk::Ref<sk::Button> BtnPause;            // single player
    sk::Ref<sk::Button> BtnAbandonner;       // race
    sk::Ref<sk::Button> BtnReplay, BtnReset; // the lose panel's retry and use-a-life-crystal
    sk::Ref<sk::GameObject> player;          // the local character, set by its camera binding
    sk::Ref<sk::GameObject> PanelAbandonner;
    sk::Ref<sk::Image> imgFillAmount;        // the lose panel's gauge, 0..1
    bool FillAmout = false;                  // the gauge is filling (set when the lose panel opens)
    sk::Ref<sk::GameObject> GO_BtnReplay, GO_BtnReset, GO_BtnHome;
    sk::Ref<sk::GameObject> GO_BtnVoirPub;

    // Bound to buttons.
    void Pauses();
    void Replay();
    // The lose panel's home: the level ends as lost, out of lives.
    void Exit();
    // The pause panel's exit: straight back to the menu, with no result screen and no advert.
    void QuitToMenu();
    void ChangeCamera();
    void AffichePanelAbandonner();
    void YesAbandonner();
    void NoAbandonner();
    void SeeVideoRewardLife();
    // The controls page over the pause panel.
    void OpenControls();
    // The window lost the focus, or is asking before it closes: a running single-player level
    // pauses with its pause panel (a race runs on: the others do not wait).
    void PauseIfPlaying();
    // Puts the lose panel back to its first state.
    void ResetElements();
    // The life video's answer.
    void RewardLife(bool ok);

    void Start() override;
    void Update() override;

    // The gauge adds this much each frame until it is full.
    static constexpr float kFillPerFrame = 0.004f;

private:
    bool IsMultiplayer() const;
    bool LosePanelOpen() const;
    GestionGame* Gestion();
    void ShowControls(bool on);
    void PauseSounds();
    void ResumeSounds();
    void GaugeFull();
    // Tells the result screen why the level was lost and how long it was played.
    void NoteLoss(GestionGame* g);
};

}  // namespace skarvel
