#pragma once
// Builds a world exactly as the game does, for the app and for the tests: the data layer on an
// asset folder, every component registration of the engine and game folders, the engine systems
// (physics, animation, input, sound — silent when headless — and UI), the settings store, the
// advertising stand-in and the network service (offline unless a real one is given).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/ScreenSleep.h"
#include "engine/render/EffectBudget.h"
#include "game/SceneLoadGuard.h"
#include "levels/QuitRequest.h"
#include "services/ads/AdsMode.h"

namespace sk {
class World;
class SettingsStore;
class ScriptedInput;
class AssetLibrary;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class AdvertisingService;

struct GameBootstrapOptions {
    std::string assetsRoot;               // "" : the installed asset folder
    uint64_t seed = 1;
    bool headless = true;                 // silent sound, no window
    std::optional<AdsMode> ads;           // --ads; else the "AdsMode" setting, else no interstitials
    // Replaces the house ads (tests pass a ScriptedAds); not owned.
    AdvertisingService* adsOverride = nullptr;
    // Replaces the offline network service; not owned.
    sk::net::NetworkService* networkOverride = nullptr;
    // Input is played by a script (tests, the autopilot) as well as any device the host adds.
    bool scriptedInput = false;
};

// Everything a running game owns besides the store, which the caller opens and keeps.
class GameBootstrap {
public:
    GameBootstrap(sk::SettingsStore& store, const GameBootstrapOptions& options);
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    sk::World& world() { return *world_; }
    sk::SettingsStore& store() { return store_; }
    AdvertisingService& ads() { return *ads_; }
    sk::net::NetworkService& network() { return *network_; }
    const std::string& assetsRoot() const { return assetsRoot_; }
    // Set when the game asked to end (the menu's quit): the host stops its frame loop.
    bool quitRequested() const { return quit_.requested; }
    // The input script, when asked for (else null).
    sk::ScriptedInput* scriptedInput() const { return scriptedInput_; }

    // Loads the first scene (default "Menu"); false with `error` from the scene loader.
    bool LoadFirstScene(const std::string& scene, std::string& error);
    // The first scene load that failed after the first scene was up ("" : none); the game went
    // back to the menu with the message on screen.
    const std::string& loadFailure() const { return loadGuard_->failure(); }

private:
    sk::SettingsStore& store_;
    std::string assetsRoot_;
    std::unique_ptr<sk::World> world_;
    std::unique_ptr<AdvertisingService> ownAds_;
    AdvertisingService* ads_ = nullptr;
    std::unique_ptr<sk::net::NetworkService> ownNetwork_;
    sk::net::NetworkService* network_ = nullptr;
    sk::ScriptedInput* scriptedInput_ = nullptr;
    QuitRequest quit_;
    sk::ScreenSleep screenSleep_;
    sk::EffectBudget effects_{.drawn = false};   // a window that draws turns the particles on
    std::unique_ptr<SceneLoadGuard> loadGuard_;
};

// Registers every component type of the engine and game folders in the global registry
// (idempotent).
void RegisterAllComponents();

}  // namespace skarvel
