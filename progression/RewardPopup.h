#pragma once
// One reward offer on screen: what it gives, and a countdown of whole seconds after which it goes
// by itself. Its button starts the rewarded video (a video offer) or the share (a share offer);
// the popup goes in every case once the video or the share is over.

#include "engine/core/Component.h"

namespace sk {
class Image;
class Text;
}  // namespace sk

namespace skarvel {

class GestionReward;

class RewardPopup : public sk::Component {
public:
    RewardPopup();

    sk::Ref<sk::Text> TxtQuantite;         // "+" and the amount
    sk::Ref<sk::Image> imgReward;
    sk::Ref<GestionReward> gestion;        // set on spawn
    float life = 10.0f;                    // seconds the popup stays
    sk::Ref<sk::Text> txtLife;             // whole seconds left
    bool detruit = false;                  // closing
    bool isAdReward = true;                // video offer; false: share offer
    sk::Ref<sk::GameObject> AdContentReward;
    sk::Ref<sk::GameObject> FbContentRewards;
    sk::Ref<sk::Text> txtFBMagnet, txtFBFinder, txtFBTurbo;

    // The popup's button.
    void SeeReward();
    // Goes away: out-animation, destroyed 2 s later.
    void Close();

    void Start() override;
    void LateUpdate() override;

private:
    bool started_ = false;   // the video or the share is under way: the countdown stops
};

}  // namespace skarvel
