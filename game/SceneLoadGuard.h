#pragma once
// Every scene that fails to load reaches the player, whoever asked for it (the level, its floor,
// the result screen, the menu's own screens): the error, naming the file, is printed and shown
// on the notice strip, and the game goes back to the menu. The headless host reads failure()
// and ends its run with it instead.

#include <string>

namespace sk {
class World;
}

namespace skarvel {

class SceneLoadGuard {
public:
    explicit SceneLoadGuard(sk::World& world);
    SceneLoadGuard(const SceneLoadGuard&) = delete;
    SceneLoadGuard& operator=(const SceneLoadGuard&) = delete;

    // From the first scene on (the host reports a first scene that fails itself).
    void Arm() { armed_ = true; }
    // The first failure since armed ("" : none).
    const std::string& failure() const { return failure_; }

private:
    void OnFailed(const std::string& scene, const std::string& error);

    sk::World& world_;
    bool armed_ = false;
    std::string failure_;
};

}  // namespace skarvel
