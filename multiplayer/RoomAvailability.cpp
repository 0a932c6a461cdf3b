#include "multiplayer/RoomAvailability.h"

#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
// A request the server has not answered yet is asked again after this long, never each frame.
constexpr double kAskAgainAfter = 1.0;
}  // namespace

void RoomAvailability::Reset() {
    racing_ = false;
    wantOpen_ = true;
    lastAsk_ = -1e9;
}

void RoomAvailability::Update(sk::net::NetworkService& net, const std::string& activeScene, double now) {
    const sk::net::NetRoom* room = net.InRoom() ? net.CurrentRoom() : nullptr;
    if (!room) return;
    // The race is under way once its scene is up; the room screen after it is the way back.
    if (activeScene == "MainGame") racing_ = false;
    wantOpen_ = activeScene == "Room" && !racing_;
    if (room->isOpen == wantOpen_ || !net.IsMasterClient() || now - lastAsk_ < kAskAgainAfter) return;
    lastAsk_ = now;
    net.SetRoomFlags(wantOpen_, room->isVisible);
}

}  // namespace skarvel
