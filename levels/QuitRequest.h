#pragma once
// The menu's way to end the app: the host provides one to the world (World::Provide) and stops its
// frame loop once `requested` is set.

namespace skarvel {

struct QuitRequest {
    bool requested = false;
};

}  // namespace skarvel
