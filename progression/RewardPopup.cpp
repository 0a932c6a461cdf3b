/*
 * Runs one reward offer from its entrance to its removal. Two flags steer it: one marks that the
 * popup is closing, the other that a video or share is under way, and either one stops the
 * countdown and further presses. An offer left alone closes with an animation, while one that was
 * taken is destroyed from the service's callback.
 */
#include "progression/RewardPopup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "levels/PanelMotions.h"
#include "progression/GestionReward.h"
#include "services/FBscript.h"
#include "services/ads/AdvertisingService.h"
#include "services/social/SocialClient.h"

namespace skarvel {

RewardPopup::RewardPopup() { OfferCall("SeeReward", &RewardPopup::SeeReward); }

void RewardPopup::Start() { PlayPanelIn(&gameObject()); }

// The text is written before the time is taken off, so a life of 10 first shows 10, and the last
// second shows 0.
void RewardPopup::LateUpdate() {
    // While the video or the share runs the offer stays, so its grant is never lost to the timer.
    if (detruit || started_) return;
    if (txtLife) txtLife->text = std::to_string(static_cast<int>(std::floor(life)));
    life -= time().deltaTime;
    if (life <= 0.0f) Close();
}

// The flag makes a second call harmless: the offer is cleared and the destruction scheduled once.
void RewardPopup::Close() {
    if (detruit) return;
    detruit = true;
    if (gestion) gestion->ClearLevelOffer();
    PlayPanelOut(&gameObject());
    world().Destroy(&gameObject(), 2.0f);
}

void RewardPopup::SeeReward() {
    if (detruit || started_) return;
    // The callbacks can run after the popup is gone, so they hold a Ref and test it instead of
    // using this.
    sk::Ref<RewardPopup> self(this);
    if (isAdReward) {
        auto* ads = world().Get<AdvertisingService>();
        // Without a service started_ stays false, so the countdown goes on and still removes the
        // popup.
        if (!ads) return;
        started_ = true;
        ads->ShowRewardedVideo([self](bool completed) {
            if (!self) return;
            if (completed && self->gestion) self->gestion->AfterViewAds(true);
            self->world().Destroy(&self->gameObject());
        });
        return;
    }
    SocialClient* client = SocialClientOf(world());
    if (!client) return;
    started_ = true;
    // The links are the menu's social settings when its component is around.
    std::string link = FBscript::kDefaultStoreLink, picture = FBscript::kDefaultSharePicture;
    if (auto* fb = world().FindObjectOfType<FBscript>(true)) link = fb->storeLink, picture = fb->sharePicture;
    client->ShareLink(link, FBscript::kShareTitle, FBscript::kShareDescription, picture, [self](const SocialShareResult& r) {
                          if (!self) return;
                          if (!r.cancelled && r.error.empty() && r.postId.empty() && self->gestion)
                              self->gestion->ShareComplete();
                          self->world().Destroy(&self->gameObject());
                      });
}

}  // namespace skarvel
