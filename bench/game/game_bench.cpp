// The headless game as the autopilot plays it: how many game seconds a single core runs per wall
// second on the busiest levels of the catalogue, and the slowest frame. Each run opens a save that
// has reached the last floor, starts the level from the menu as its tile would, and plays it with
// the bot (fixed 1/60 s frames, seed 1) until the result screen or the game-time budget.
//
//   build-perf/bench/game/game_bench --benchmark_filter=C8

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "autopilot/Autopilot.h"
#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "game/GameBootstrap.h"
#include "game/LevelLaunchRequest.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kGameSeconds = 90.0;   // budget per level; the bot usually finishes sooner

// A save folder of its own, removed afterwards.
struct TempSave {
    fs::path dir;
    TempSave() {
        dir = fs::temp_directory_path() / ("skarvel-game-bench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempSave() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Plays one level headless and reports the pace. The menu start-up and the level's own scene load
// count as frames like any other (the slowest frame is usually the load).
void PlayLevel(benchmark::State& state, const std::string& level) {
    for (auto _ : state) {
        state.PauseTiming();
        TempSave save;
        sk::SettingsStore store;
        std::string error;
        if (!store.Open((save.dir / "settings.db").string(), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        store.SetInt("Level", 44);      // every level unlocked
        store.SetInt("NbEssai", 100);   // attempts to spare
        skarvel::GameBootstrapOptions options;
        options.assetsRoot = sk::AssetLibrary::DefaultRoot();
        options.seed = 1;
        options.headless = true;
        auto game = std::make_unique<skarvel::GameBootstrap>(store, options);
        sk::World& world = game->world();
        if (!game->LoadFirstScene("Menu", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        sk::Input* input = sk::Input::Find(world);
        if (!input) {
            state.SkipWithError("no input system");
            return;
        }
        skarvel::AutopilotOptions botOptions;
        botOptions.seed = 1;
        std::string line;
        botOptions.onLine = [&line](const std::string& l) { line = l; };
        auto& bot = input->AddSource<skarvel::Autopilot>(world, std::move(botOptions));
        world.RunFrames(1);
        if (skarvel::LevelLaunchRequest(level).Start(world, error) != skarvel::LevelLaunchRequest::Outcome::Started) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.ResumeTiming();

        const double startGame = world.time().time;
        double slowest = 0.0;
        int frames = 0;
        size_t peakObjects = 0;
        const Clock::time_point start = Clock::now();
        while (!bot.done() && world.time().time - startGame < kGameSeconds) {
            const Clock::time_point before = Clock::now();
            world.RunFrames(1);
            slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - before).count());
            ++frames;
            peakObjects = std::max(peakObjects, world.objectCount());
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double played = world.time().time - startGame;

        state.PauseTiming();
        state.counters["game_s"] = played;
        state.counters["game_s_per_wall_s"] = wall > 0.0 ? played / wall : 0.0;
        state.counters["frame_us"] = frames > 0 ? wall / frames * 1e6 : 0.0;
        state.counters["slowest_frame_ms"] = slowest * 1000.0;
        state.counters["objects"] = static_cast<double>(peakObjects);
        state.SetLabel(line.empty() ? "no result within " + std::to_string(static_cast<int>(kGameSeconds)) + " s" : line);
        game.reset();
        store.Close();
        state.ResumeTiming();
    }
}

// The levels with the most on the course: baskets, fruit, animals, traffic, stars and coins.
BENCHMARK_CAPTURE(PlayLevel, C8, std::string("C8"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PlayLevel, C3, std::string("C3"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PlayLevel, F3, std::string("F3"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PlayLevel, D7, std::string("D7"))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(PlayLevel, B1, std::string("B1"))->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
