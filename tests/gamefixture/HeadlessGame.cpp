/*
 * Starts and stops a whole game around one settings file in a temp folder. The constructor writes
 * the starting save through a store of its own, then Launch reopens that file and builds the
 * bootstrap on it. Quit undoes this in reverse, and both Restart and SavedEntries are a Quit
 * followed by a Launch. Only what reached the file and what the fixture itself owns carries over,
 * so pointers into the old world or store must not be used after either call. BuildGestionneur
 * stands apart and fills a world that has no scene.
 */
#include "gamefixture/HeadlessGame.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/data/AssetLibrary.h"
#include "game/GestionGame.h"
#include "game/NbEssai.h"
#include "levels/LevelGame.h"
#include "progression/GestionneurJobs.h"
#include "progression/GradeJoueur.h"
#include "services/TimedRewards.h"
#include "services/WallClock.h"

namespace skarvel::test {

namespace {

// mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the pattern.
// An empty string means that no folder was made, and the destructor tests for it before deleting.
std::string MakeTempFolder() {
    std::string base = (std::filesystem::temp_directory_path() / "skarvel-game-XXXXXX").string();
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    const char* made = mkdtemp(buf.data());
    return made ? std::string(made) : std::string();
}

}  // namespace

HeadlessGame::HeadlessGame(HeadlessOptions options) : options_(std::move(options)), folder_(MakeTempFolder()) {
    ads_.interstitialAvailable = false;
    ads_.rewardedAvailable = false;
    {
        // This store is closed before Launch opens the same file, so the game meets the values as
        // an existing save from its first read on.
        sk::SettingsStore seed;
        std::string error;
        if (seed.Open(folder_ + "/settings.db", error)) {
            for (auto& [k, v] : options_.savedInts) seed.SetInt(k, v);
            for (auto& [k, v] : options_.savedStrings) seed.SetString(k, v);
            seed.Close();
        } else {
            ADD_FAILURE() << error;
        }
    }
    Launch();
}

HeadlessGame::~HeadlessGame() {
    Quit();
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

void HeadlessGame::Launch() {
    // The store comes first because the bootstrap is built on a reference to it.
    store_ = std::make_unique<sk::SettingsStore>();
    std::string error;
    if (!store_->Open(folder_ + "/settings.db", error)) ADD_FAILURE() << error;
    GameBootstrapOptions o;
    o.assetsRoot = options_.assetsRoot.empty() ? sk::AssetLibrary::DefaultRoot() : options_.assetsRoot;
    o.seed = options_.seed;
    o.headless = true;
    o.scriptedInput = true;
    // The scripted ads belong to the fixture, not to the bootstrap, so what a test sets on them
    // still holds after Restart.
    if (options_.ads) o.ads = options_.ads;
    else o.adsOverride = &ads_;
    o.networkOverride = options_.network;
    boot_ = std::make_unique<GameBootstrap>(*store_, o);
    // Provided before the first scene loads, so that its objects find the test's clock from the
    // start.
    if (options_.clock) boot_->world().Provide<WallClock>(options_.clock);
    loadError_.clear();
    if (!options_.scene.empty() && !boot_->LoadFirstScene(options_.scene, loadError_))
        ADD_FAILURE() << "scene " << options_.scene << ": " << loadError_;
}

void HeadlessGame::Quit() {
    // The world goes before the store it refers to; the other order would leave it with a dead
    // reference while it is torn down.
    boot_.reset();
    if (store_) store_->Close();
    store_.reset();
}

void HeadlessGame::Restart() {
    Quit();
    Launch();
}

GestionGame* HeadlessGame::FindState() { return World().FindObjectOfType<GestionGame>(true); }

GestionGame& HeadlessGame::State() {
    GestionGame* g = FindState();
    if (!g) {
        ADD_FAILURE() << "no GestionGame in the world";
        // A recorded failure does not stop the test, and there is no object to return a reference
        // to, so the process ends here.
        std::abort();
    }
    return *g;
}

bool HeadlessGame::LoadScene(const std::string& name) { return World().scenes().LoadScene(name); }

std::string HeadlessGame::ActiveScene() { return World().scenes().GetActiveScene().name; }

bool HeadlessGame::IsLoaded(const std::string& scene) { return World().scenes().IsLoaded(scene); }

// The condition is tested before the first frame, so one that already holds runs none. The limit
// counts unscaled time, so a paused or slowed game still reaches it: at 1/60 s a frame, 1.0 s is
// about 60 frames.
bool HeadlessGame::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = World().time().unscaledTime + maxSeconds;
    while (!done()) {
        if (World().time().unscaledTime >= end) return false;
        World().RunFrames(1);
    }
    return true;
}

std::vector<sk::SettingsStore::Entry> HeadlessGame::SavedEntries() {
    // Quitting first closes the store, so the reader sees what is in the file and not values still
    // held in memory.
    Quit();
    std::vector<sk::SettingsStore::Entry> entries;
    {
        sk::SettingsStore reader;
        std::string error;
        if (reader.Open(folder_ + "/settings.db", error)) entries = reader.Dump();
        else ADD_FAILURE() << error;
    }
    Launch();
    return entries;
}

GestionGame& BuildGestionneur(HeadlessGame& game, int maxNbEssai) {
    sk::World& w = game.World();
    sk::GameObject* go = w.CreateObject("Gestionneur");
    auto* catalogue = go->AddComponent<LevelGame>();
    std::string error;
    if (!LoadCatalogue(sk::AssetLibrary::DefaultRoot() + "/catalogue/levels.json", catalogue->TousLesLevels, error, &w))
        ADD_FAILURE() << error;
    auto* jobs = go->AddComponent<GestionneurJobs>();
    jobs->Jobs = {
        {"Jumps", "Jump 100 times", 100, 0, false, false, 5, Recompenses::Turbo},
        {"Slides", "Slide 50 times", 50, 0, false, false, 3, Recompenses::Life},
    };
    go->AddComponent<TimedRewards>();
    auto* state = go->AddComponent<GestionGame>();
    // The cap and the references are set before any frame runs; callers then run frames themselves
    // to let the state start up.
    state->maxNb_essai = maxNbEssai;
    state->TousLesLevels.Reset(catalogue);
    state->jobs.Reset(jobs);
    go->AddComponent<GradeJoueur>();
    go->AddComponent<NbEssai>();
    return *state;
}

}  // namespace skarvel::test
