#pragma once
// The game as tests run it: a real world built by the game's own bootstrap on the real asset
// folder, a real settings store in a temp folder of its own, fixed 1/60 s frames, a seeded
// random generator and scripted ads. Restart() closes everything and starts again on the same
// save, as a player quitting and relaunching would.
//
//   HeadlessGame game;                 // opens "Menu"
//   game.Input()->Tap(sk::Key::Space);  // scripted input for the next frame
//   game.State().AddKeys(5);
//   game.RunFor(3.1);
//   game.Restart();
//   EXPECT_EQ(game.Store().GetInt("Keys"), 5);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "game/GameBootstrap.h"
#include "services/ads/ScriptedAds.h"

namespace sk {
class ScriptedInput;
namespace net {
class NetworkService;
}
}  // namespace sk

namespace skarvel {

class GestionGame;
class LevelGame;
class WallClock;

namespace test {

struct HeadlessOptions {
    std::string scene = "Menu";    // "" : no scene (the test builds what it needs)
    uint64_t seed = 1;
    std::optional<AdsMode> ads;    // when set, the house ads in that mode instead of scripted ads
    // Keys written to the store before the game starts (an existing player's save).
    std::vector<std::pair<std::string, int>> savedInts;
    std::vector<std::pair<std::string, std::string>> savedStrings;
    // The wall clock the packages read from the first frame on, at every launch (null: the
    // system's); not owned, and it must outlive the game.
    WallClock* clock = nullptr;
    // Another asset folder (a test's edited copy of the shipped one); "" : the shipped assets.
    std::string assetsRoot;
    // Replaces the offline network service (online tests pass a client of a loopback server);
    // not owned, and it must outlive the game.
    sk::net::NetworkService* network = nullptr;
};

class HeadlessGame {
public:
    explicit HeadlessGame(HeadlessOptions options = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    sk::World& World() { return boot_->world(); }
    sk::SettingsStore& Store() { return *store_; }
    ScriptedAds& Ads() { return ads_; }
    GameBootstrap& Boot() { return *boot_; }
    // The input script the frames read (keys, axes, pointer), or null in a build without input.
    sk::ScriptedInput* Input() { return boot_->scriptedInput(); }
    const std::string& folder() const { return folder_; }
    // The load error of the first scene ("" when it loaded).
    const std::string& loadError() const { return loadError_; }

    // The surviving game state (fails the test when there is none).
    GestionGame& State();
    GestionGame* FindState();
    // Loads a scene at once, outside a frame (single mode).
    bool LoadScene(const std::string& name);
    // The name of the active scene and whether a scene is loaded.
    std::string ActiveScene();
    bool IsLoaded(const std::string& scene);

    void RunFrames(int n) { World().RunFrames(n); }
    void RunFor(double seconds) { World().RunFor(seconds); }
    // Runs frames until `done` holds (true) or `maxSeconds` have passed (false).
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10.0);

    // Quits (the store is saved and closed) and launches again on the same save.
    void Restart();
    // The store as the next launch would read it: every key, sorted.
    std::vector<sk::SettingsStore::Entry> SavedEntries();

private:
    void Launch();
    void Quit();

    HeadlessOptions options_;
    std::string folder_;
    std::string loadError_;
    std::unique_ptr<sk::SettingsStore> store_;
    ScriptedAds ads_;
    std::unique_ptr<GameBootstrap> boot_;
};

// A game-state object built in code for rule tests that need no menu: "Gestionneur" with
// GestionGame (cap `maxNbEssai`), GradeJoueur, the attempts refill on a timed-rewards countdown,
// the real catalogue and the jobs manager, in a world with no scene loaded.
GestionGame& BuildGestionneur(HeadlessGame& game, int maxNbEssai = 5);

}  // namespace test
}  // namespace skarvel
