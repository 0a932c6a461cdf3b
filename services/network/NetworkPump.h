#pragma once
// Delivers the room service's answers and events on the frame loop: the world's network service is
// polled once per frame, before the fixed block, so every callback lands where input does and the
// game's components see the same room in FixedUpdate and Update.

#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "services/network/NetworkService.h"

namespace sk::net {

class NetworkPump final : public sk::WorldSystem {
public:
    void SampleInput(sk::World& world) override {
        if (NetworkService* network = world.Get<NetworkService>()) network->Poll();
    }
};

} // namespace sk::net
