/*
 * Waits, then releases one random element, either locally or through the network service. In a
 * race, clients other than the master start no sequence and only hide the knife.
 */
#include "hazards/Pieges.h"

#include "engine/core/World.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
constexpr float kReleaseDelay = 5.0f;
}

Pieges::Pieges() { OfferCall("AutoDestroy", &Pieges::AutoDestroy); }

void Pieges::Start() {
    auto* net = world().Get<sk::net::NetworkService>();
    const bool master = net && net->InRoom() && net->IsMasterClient();
    if (!multi || master) StartCoroutine(SpawnSequence());
    if (sk::GameObject* knife = couteau.get()) knife->SetActive(false);
}

sk::Sequence Pieges::SpawnSequence() {
    co_await sk::WaitForSeconds{kReleaseDelay};
    // An empty list must stop here, because there would be no valid index to pick.
    if (Elements.empty()) co_return;
    const auto& pick = Elements[static_cast<size_t>(random().Range(0, static_cast<int>(Elements.size())))];
    sk::GameObject* at = Spawnner.get();
    const glm::vec3 point = at ? at->transform.position() : transform().position();
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    if (multi) {
        // The network spawn goes by template name, and without a service nothing is released.
        if (auto* net = world().Get<sk::net::NetworkService>()) net->Spawn(pick.name, point, none);
    } else {
        world().Instantiate(pick, point, none);
    }
}

void Pieges::AutoDestroy() { world().Destroy(&gameObject()); }

}  // namespace skarvel
