/*
 * Flies pooled coins to a target and counts those that land. Awake fills `coinsQueue` with
 * inactive copies; once `Lancer` is set, Update launches a single burst through AddCoins, and each
 * finished tween calls Arrived, which puts its coin back in the queue.
 */
#include "items/CoinsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/TweenSystem.h"

namespace skarvel {

void CoinsManager::Awake() {
    // The target's position is taken once here, so coins don't follow a target that moves
    // afterwards.
    targetPosition = target ? target->transform.position() : transform().position();
    for (int i = 0; i < maxCoins; ++i) {
        sk::GameObject* coin = world().Instantiate(animatedCoinPrefab, transform().position(), glm::quat(1, 0, 0, 0));
        if (!coin) break;
        coin->transform.SetParent(&transform());
        coin->transform.localScale = glm::vec3(1.0f);
        coin->SetActive(false);
        coinsQueue.emplace_back(coin);
    }
}

void CoinsManager::Update() {
    if (!Lancer || spawned) return;
    AddCoins(transform().position(), 7);
    // Stays set, so leaving `Lancer` on doesn't launch a burst every frame.
    spawned = true;
}

void CoinsManager::AddCoins(const glm::vec3& position, int amount) {
    for (int i = 0; i < amount; ++i) {
        // Skipped, not queued: the burst shows what the pool can fly.
        while (!coinsQueue.empty() && !coinsQueue.front()) coinsQueue.pop_front();
        if (coinsQueue.empty()) continue;
        sk::Ref<sk::GameObject> coin = coinsQueue.front();
        // A coin is out of the queue while it flies, so a second burst can't grab it midway.
        coinsQueue.pop_front();
        coin->SetActive(true);
        const float r = random().Range(-spread, spread);
        coin->transform.SetPosition({position.x + r, position.y, position.z});
        const float duration = random().Range(minAnimDuration, maxAnimDuration);
        sk::TweenSystem::Of(world())
            .Move(coin->transform, targetPosition, duration)
            .SetEase(easeType)
            .OnComplete([this, coin] { Arrived(coin); });
    }
}

void CoinsManager::Arrived(const sk::Ref<sk::GameObject>& coin) {
    if (!coin) return;
    coin->SetActive(false);
    coinsQueue.push_back(coin);
    // Counts landings, not requests: a burst of 7 from a pool of 5 adds 5.
    Coins += 1;
}

}  // namespace skarvel
