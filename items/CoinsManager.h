#pragma once
// The burst of coins that flies to the coin counter on the result screen. Coins come from a fixed
// pool; a burst asking for more than the pool holds flies what it has and skips the rest.

#include <deque>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/Easing.h"

namespace skarvel {

class CoinsManager : public sk::Component {
public:
    sk::TemplateRef animatedCoinPrefab;
    sk::Ref<sk::GameObject> target;
    int maxCoins = 0;
    std::deque<sk::Ref<sk::GameObject>> coinsQueue;
    float minAnimDuration = 0.5f;
    float maxAnimDuration = 1.0f;
    sk::Ease easeType = sk::Ease::OutQuad;
    float spread = 0.0f;
    glm::vec3 targetPosition{0.0f};
    int Coins = 0;            // coins that have arrived
    bool Lancer = false;      // set by the result screen when it shows the coin total
    bool spawned = false;

    void Awake() override;
    void Update() override;

    // Flies `amount` pooled coins from `position` to the target.
    void AddCoins(const glm::vec3& position, int amount);

private:
    void Arrived(const sk::Ref<sk::GameObject>& coin);
};

}  // namespace skarvel
