#pragma once
// Every press of the in-level controls canvas lands here and goes on to the character, the
// boosters or the level manager. It also runs the clocks that belong to the buttons: the stone
// gauge, the magnet countdown, the shield with its cooldown ring, and the finder arrow floating
// over the character. Serves single-player levels and races alike.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"

namespace sk {
class Animator;
class Button;
class Image;
class Slider;
class Text;
}  // namespace sk

namespace skarvel {

class GestionneurBooster;

class ButtonEvent : public sk::Component {
public:
    ButtonEvent();

    bool multijoueur = false;
    sk::Ref<sk::Text> TxtDecompteMagnet;
    bool decompteMagnet = false;                    // a magnet is running
    float TimeMagnet = 15.0f;                       // seconds left of the running magnet
    float saveTimeMagnet = 15.0f;                   // the magnet's full duration
    sk::TemplateRef ImgFlecheFind;                  // the finder arrow
    sk::Ref<sk::GameObject> pointer;                // hint pointer, hidden once the finder is used
    std::vector<sk::Ref<sk::GameObject>> ObjectToFocus;
    glm::vec3 PositionFleche{0.0f, 3.0f, 0.0f};     // the arrow's offset above the character
    sk::Ref<sk::GameObject> Fleches;
    bool findObject = false;
    sk::Ref<GestionneurBooster> Booster;
    sk::Ref<sk::GameObject> BtnDestroy, BtnFinder, BtnMagnet, BtnTurbo, BtnPierre;
    sk::Ref<sk::Slider> jaugePierre;
    float tempsRecharge = 8.0f;                     // seconds for the gauge to fill
    bool jaugePlein = false;
    bool bouclierActive = false;
    float bouclier = 0.0f;
    sk::Ref<sk::Image> bouclierPanel;
    sk::Ref<sk::Button> btnBouclier;

    sk::GameObject* Player() const { return player.get(); }
    void Player(sk::GameObject* p) { player.Reset(p); }

    void Jump();
    void SlidePlayer();
    void Bouclier(sk::Animator* anim);
    void Turbo(sk::Animator* anim);
    void Magnet(sk::Animator* anim);
    // The free magnet of a pickup: a full one when none runs, a running one is not extended.
    void ActiveMagnet();
    void FindObject(sk::Animator* anim);
    void DestroyFruits();
    void AfficheDefisStage();
    void LancerPierre(sk::Animator* anim);
    void CheckForShareFacebook();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Slides asked by the controls since the level began (the slide button and its long press).
    int slideRequests() const { return slideRequests_; }

private:
    sk::Sequence ShieldCycle(float d);
    sk::Sequence ArmFinder();
    void SetMagnetEffect(bool on);
    void SetUntouchable(bool on);
    void PlayOut(const sk::Ref<sk::GameObject>& button);
    bool CanOfferReward() const;
    void FindCollaborators();
    std::vector<sk::GameObject*> FinderTargets() const;

    sk::Ref<sk::GameObject> player;
    int slideRequests_ = 0;
};

}  // namespace skarvel
