#pragma once
// Whether the room can be joined: open while its members wait in the room screen, closed from the
// moment a race is called until they are back there (Race again). The server keeps a closed room
// out of quick matches and refuses a join by name with "room closed"; the lobby's list leaves it
// out. Only the master client may set the flag, so every device runs this and the master's copy
// acts: a master who leaves hands the duty to the next one, who mends the flag if it is wrong.

#include <string>

namespace sk::net {
class NetworkService;
}

namespace skarvel {

class RoomAvailability {
public:
    // A race was called for the room ("MainGame" requested for all).
    void RaceCalled() { racing_ = true; }
    // The device joined or left a room: whatever was called belongs to the old one.
    void Reset();
    // Once a frame, with the scene on screen and the wall clock in seconds.
    void Update(sk::net::NetworkService& net, const std::string& activeScene, double now);

    // What the room should be now, as last judged.
    bool wantsOpen() const { return wantOpen_; }

private:
    bool racing_ = false;
    bool wantOpen_ = true;
    double lastAsk_ = -1e9;
};

}  // namespace skarvel
