#pragma once
// The reward offers: a small popup that offers a booster bundle (in single-player levels) or one
// attempt (in the menu) for watching a rewarded video, or two of each booster for sharing the
// game; and the grants once the video was watched or the share went through.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/PictureRef.h"

namespace skarvel {

class GestionGame;
class GestionneurOnePlayer;
class RewardPopup;

class GestionReward : public sk::Component {
public:
    GestionReward();

    sk::Ref<GestionGame> GestionneurGame;
    sk::Ref<GestionneurOnePlayer> Onep;       // the level of the current offer; none in the menu
    sk::TemplateRef rewardPopupPrefab;        // the popup (carries RewardPopup)
    std::string objetReward;                  // "Life", "turbo", "finder", "magnet", or this object's name
    int rewardQuantite = 0;
    sk::Ref<sk::GameObject> spawnPosition;    // parent of the menu's attempt offer
    sk::PictureRef SpriteLife;

    // A video offer for a booster, under `pos`; marks the level's offer flag.
    void BalanceRewardPopupOneP(const sk::PictureRef& sp, const sk::Ref<sk::GameObject>& pos, const std::string& name,
                                GestionneurOnePlayer* onePlayer);
    // The menu's video offer of one attempt.
    void BalanceRewardLife();
    // A share offer of two of each booster, under `pos`.
    void BalanceRewardFB(const sk::Ref<sk::GameObject>& pos, GestionneurOnePlayer* onePlayer);
    // The video's end: grants the current offer when it was watched to its end.
    void AfterViewAds(bool complete);
    // The share went through: grants the share offer.
    void ShareComplete();

    // The popup spawned last (null once it is gone).
    RewardPopup* lastPopup() const { return lastPopup_.get(); }
    // Clears the offer flag of the level manager, when there is one.
    void ClearLevelOffer();

    void Awake() override;

private:
    RewardPopup* Spawn(const sk::Ref<sk::GameObject>& parent);
    GestionGame* Game();
    void MarkLevelOffer(bool on);
    void ShowBoosterButton(const std::string& which);
    void RefreshBoosterCounters();

    sk::Ref<RewardPopup> lastPopup_;
    bool awake_ = false;
};

}  // namespace skarvel
