#include "game/WindowWatch.h"
#include "game/GameBootstrap.h"
#include "replay/RegisterReplay.h"

#include <iostream>
#include <string>

#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/store/SettingsStore.h"
#include "game/GameNotice.h"
#include "game/RegisterGame.h"
#include "hazards/RegisterHazards.h"
#include "items/RegisterItems.h"
#include "player/GestionneurOnePlayerRegistry.h"
#include "player/DeplacementRegistry.h"
#include "levels/LevelGame.h"
#include "multiplayer/RegisterMultiplayer.h"
#include "progression/RegisterProgression.h"
#include "progression/RegisterShopRewards.h"
#include "progression/SettingsScreen.h"
#include "services/ads/AdvertisingService.h"
#include "services/network/NetworkService.h"
#include "services/network/NetworkPump.h"
#include "services/network/OfflineNetworkService.h"

#include "engine/anim/AnimatorSystem.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/render/RegisterRender.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RegisterUI.h"
#include "levels/RegisterFront.h"
#include "stage/RegisterStage.h"
#include "services/ads/HouseAdsService.h"
#include "services/RegisterServices.h"

namespace skarvel {

namespace {

// The ads of a build without the house-ads stand-in: nothing is ever available.
class NoAds final : public AdvertisingService {
public:
    bool IsBannerOnScreen() const override { return false; }
    void ShowBanner(BannerPosition, BannerType) override {}
    void HideBanner() override {}
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(std::function<void(const std::string&)>) override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(std::function<void(bool)>) override {}
};

}  // namespace

void RegisterAllComponents() {
    auto& registry = sk::ComponentRegistry::Global();
    sk::RegisterAudioComponents(registry);
    sk::RegisterAnimComponents(registry);
    sk::RegisterRenderComponents(registry);
    sk::RegisterPhysicsComponents(registry);
    sk::RegisterInputComponents(registry);
    sk::RegisterUIComponents(registry);
    RegisterServicesComponents(registry);
    RegisterGameComponents(registry);
    RegisterCatalogueComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterShopRewardsComponents(registry);
    RegisterFrontComponents(registry);
    RegisterStageComponents(registry);
    RegisterPlayerPlayComponents(registry);
    RegisterMovementComponents(registry);
    RegisterHazardsComponents(registry);
    RegisterItemsComponents(registry);
    RegisterMultiplayerComponents(registry);
    RegisterReplayComponents(registry);
}

GameBootstrap::GameBootstrap(sk::SettingsStore& store, const GameBootstrapOptions& options)
    : store_(store),
      assetsRoot_(options.assetsRoot.empty() ? sk::AssetLibrary::DefaultRoot() : options.assetsRoot),
      world_(std::make_unique<sk::World>(options.seed)) {
    RegisterAllComponents();
    sk::World& w = *world_;
    sk::InstallDataLayer(w, assetsRoot_);
    w.Provide<sk::SettingsStore>(&store_);
    w.Provide<QuitRequest>(&quit_);
    w.Provide<sk::ScreenSleep>(&screenSleep_);
    w.Provide<sk::EffectBudget>(&effects_);
    sk::InstallAudio(w, options.headless);
    // Coins (layer 8 in their template) lie side by side and nothing reacts to one touching another.
    w.AddSystem<sk::PhysicsWorld>(w).IgnoreLayerCollision(8, 8);
    w.AddSystem<sk::AnimatorSystem>();
    // Input comes before the UI so both read the same frame; tests and the autopilot play through
    // a script, the window adds its devices.
    auto& input = w.AddSystem<sk::Input>();
    // The player's own key and pad bindings, from where the settings screen keeps them; a damaged
    // copy is reported and the defaults stay.
    if (std::string error; !SettingsScreen::LoadBindings(store_, input.bindings(), error)) std::cerr << error << "\n";
    if (options.scriptedInput) scriptedInput_ = &input.AddSource<sk::ScriptedInput>();
    sk::InstallUI(w);
    // The window's focus and close button, once a windowed host provides them.
    w.AddSystem<WindowWatch>(w);

    if (options.adsOverride) {
        ads_ = options.adsOverride;
    } else {
        // The flag wins over the stored setting; with neither, no interstitials (see AdsMode).
        auto house = std::make_unique<HouseAdsService>(ResolveAdsMode(options.ads, &store_));
        house->Attach(w);
        ownAds_ = std::move(house);
        ads_ = ownAds_.get();
    }
    w.Provide<AdvertisingService>(ads_);

    if (options.networkOverride) {
        network_ = options.networkOverride;
    } else {
        ownNetwork_ = std::make_unique<sk::net::OfflineNetworkService>();
        network_ = ownNetwork_.get();
    }
    w.Provide<sk::net::NetworkService>(network_);
    w.AddSystem<sk::net::NetworkPump>();
    // What the player must hear of at once: failed saves, screens that did not load.
    GameNotice::Of(w);
    loadGuard_ = std::make_unique<SceneLoadGuard>(w);
}

GameBootstrap::~GameBootstrap() {
    // The house ads detach from the world they run in, so they go while it is still there; from
    // then on the world's components find no ads (and skip them) while they are destroyed.
    world_->Provide<AdvertisingService>(nullptr);
    ownAds_.reset();
    world_.reset();
}

bool GameBootstrap::LoadFirstScene(const std::string& scene, std::string& error) {
    if (!world_->scenes().LoadScene(scene.empty() ? "Menu" : scene)) {
        error = world_->scenes().lastError();
        return false;
    }
    loadGuard_->Arm();
    return true;
}

}  // namespace skarvel
