// What recording costs and how fast a recording plays back, headless, on the busiest levels: the
// bot plays each level with and without the recorder (microseconds a frame), then the recorded run
// is played back in a fresh game (game seconds per wall second) and checked against the recording.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "autopilot/Autopilot.h"
#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "game/GameBootstrap.h"
#include "game/LevelLaunchRequest.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Times the bot's run of a level without and with the recorder, then replays the file the second
// run left. RecordAndReplay drives it: each iteration makes one TempSave, which both PlayOnce
// calls share for settings and recordings and which must outlive the replay's file reads. PlayOnce
// hands back its time as the result, and the file path and any failure through its two string
// references.
struct TempSave {
    fs::path dir;
    TempSave() {
        dir = fs::temp_directory_path() / ("skarvel-replay-bench-" + std::to_string(::getpid()));
        // Clears what a process with the same id may have left behind. This call and the next
        // throw on failure.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempSave() {
        // With an error code remove_all reports failure instead of throwing, which in a destructor
        // would end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// One bot run of `level`; with `record`, the run is recorded and its file path returned.
double PlayOnce(const std::string& level, bool record, const TempSave& save, std::string& recording, std::string& error) {
    sk::SettingsStore store;
    if (!store.Open((save.dir / "settings.db").string(), error)) return -1.0;
    store.SetInt("Level", 44);
    store.SetInt("NbEssai", 100);
    skarvel::GameBootstrapOptions options;
    options.assetsRoot = sk::AssetLibrary::DefaultRoot();
    // The game and the bot get the same seeds in both runs, so the recorder is the intended
    // difference between the two timings.
    options.seed = 1;
    auto game = std::make_unique<skarvel::GameBootstrap>(store, options);
    sk::World& world = game->world();
    if (!game->LoadFirstScene("Menu", error)) return -1.0;
    skarvel::ReplayRecorder* recorder =
        record ? &world.AddSystem<skarvel::ReplayRecorder>(world, save.dir.string(), 1) : nullptr;
    bool filed = false;
    if (recorder) recorder->onFiled = [&](const skarvel::ReplayRun&, bool) { filed = true; };
    skarvel::AutopilotOptions botOptions;
    botOptions.seed = 1;
    auto& bot = sk::Input::Find(world)->AddSource<skarvel::Autopilot>(world, std::move(botOptions));
    world.RunFrames(1);
    if (skarvel::LevelLaunchRequest(level).Start(world, error) != skarvel::LevelLaunchRequest::Outcome::Started) return -1.0;
    int frames = 0;
    const auto start = Clock::now();
    // The cap of 7,200 frames, two minutes at 60 a second, ends a run the bot never finishes.
    while (!bot.done() && frames < 60 * 120) {
        world.RunFrames(1);
        ++frames;
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    if (recorder) recording = skarvel::ReplayShelf(save.dir.string()).LastPath(level);
    // The time is still returned in this case; the caller detects the failure by the non-empty
    // error.
    if (record && !filed) error = "no run was filed";
    // Microseconds a frame: 3 s over 6,000 frames give 500. Zero frames count as a failure, which
    // also avoids dividing by zero.
    return frames > 0 ? wall / frames * 1e6 : -1.0;
}

void RecordAndReplay(benchmark::State& state, const std::string& level) {
    for (auto _ : state) {
        TempSave save;
        std::string recording, error;
        const double plain = PlayOnce(level, false, save, recording, error);
        const double recorded = PlayOnce(level, true, save, recording, error);
        skarvel::ReplayRun run;
        if (plain < 0 || recorded < 0 || !error.empty() || !skarvel::ReplayCodec::Read(recording, run, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        skarvel::ReplaySession session(run, {});
        if (!session.Start(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Read after Start, so that only the game time covered by RunToEnd is counted.
        const double startGame = session.world().time().time;
        const auto start = Clock::now();
        session.RunToEnd();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["frame_us_plain"] = plain;
        state.counters["frame_us_recording"] = recorded;
        // Counters are overwritten on each iteration, so the last one is reported. 400 us plain
        // and 420 recording give 5 %.
        state.counters["recording_overhead_pct"] = (recorded - plain) / plain * 100.0;
        state.counters["replay_game_s_per_wall_s"] = (session.world().time().time - startGame) / wall;
        // 3,600 frames are a minute at 60 a second, so 7,200 frames in 50,000 bytes give 25,000.
        state.counters["bytes_per_minute"] = fs::file_size(recording) / (run.frames.size() / 3600.0);
        // A replay that differs does not fail the benchmark; it shows only in the label.
        state.SetLabel(session.player().Matches() ? run.resultLine : "REPLAY DIFFERS: " + run.resultLine);
    }
}

}  // namespace

BENCHMARK_CAPTURE(RecordAndReplay, C8, std::string("C8"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecordAndReplay, F3, std::string("F3"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(RecordAndReplay, B1, std::string("B1"))->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
