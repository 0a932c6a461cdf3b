/*
 * Exports a stored best run to a file, or plays a recording back and compares the outcome.
 * Playback loads the run first and builds a session on it; unless the run is headless, a window is
 * opened before the session starts. In a window the frame loop drives the replay and its exit code
 * is returned without a comparison. Headless, the session runs to its end and its result is
 * checked against the recording.
 */
#include "ReplayHost.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "ReplayWatch.h"
#include "WindowedHost.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplaySession.h"
#include "replay/ReplayShelf.h"

namespace skarvel {

int ExportReplay(const AppOptions& o, const std::string& folder) {
    const std::string& level = o.exportReplay.at(0);
    const std::string& file = o.exportReplay.at(1);
    ReplayShelf shelf(folder);
    if (!std::filesystem::exists(shelf.BestPath(level))) {
        std::fprintf(stderr, "skarvel: %s has no best run yet (a won run is kept as the best)\n", level.c_str());
        return 2;
    }
    ReplayRun run;
    std::string error;
    // The run is decoded and encoded again rather than copied, so a recording that cannot be read
    // is not written out. error holds the reason of whichever step failed.
    if (!ReplayCodec::Read(shelf.BestPath(level), run, error) || !ReplayCodec::Write(file, run, error)) {
        std::fprintf(stderr, "skarvel: %s\n", error.c_str());
        return 2;
    }
    std::fprintf(stderr, "skarvel: the best run of %s (%.2f s) was written to %s\n", level.c_str(), run.seconds,
                 file.c_str());
    return 0;
}

int RunReplay(const AppOptions& o, const std::string& folder, const std::string& assets) {
    ReplayRun run;
    std::string error;
    if (!ReplayPlayer::Load(o.replay, folder, run, error)) {
        std::fprintf(stderr, "skarvel: cannot replay %s\n", error.c_str());
        return 2;
    }
    ReplaySessionOptions so;
    so.assetsRoot = assets;
    so.headless = o.headless;
    if (!o.ads.empty()) so.ads = ParseAdsMode(o.ads);
    // The window outlives the game built in it: the renderer lets go of its GL objects first.
    std::unique_ptr<WindowedHost> window;
    ReplaySession session(run, so);
    if (!o.headless) {
        window = std::make_unique<WindowedHost>(o);
        if (!window->Open(session.store())) return 1;
    }
    if (!session.Start(error)) {
        std::fprintf(stderr, "skarvel: cannot replay %s: %s\n", o.replay.c_str(), error.c_str());
        return 2;
    }
    if (window) {
        ReplayWatch watch(session.player());
        // Holds watch by reference, which is enough because Run returns before watch leaves this
        // block.
        window->stepper = [&watch](sk::World& w, double dt) { return watch.Frame(w, dt); };
        return window->Run(session.world(), session.store());
    }
    session.RunToEnd();
    const ReplayPlayer& player = session.player();
    if (!player.finished()) {
        std::fprintf(stderr, "skarvel: the replay of %s ended without a result (recorded: %s)\n", run.level.c_str(),
                     run.resultLine.c_str());
        return 1;
    }
    // Printed before the comparison, so the replayed result reaches standard output even when it
    // differs and the exit code is 1.
    std::printf("%s\n", player.tracker().resultLine().c_str());
    if (!player.Matches()) {
        std::fprintf(stderr,
                     "skarvel: the replay did not give what was recorded (recorded: %s, position hash %016llx; "
                     "replayed: position hash %016llx)\n",
                     run.resultLine.c_str(), static_cast<unsigned long long>(run.positionHash),
                     static_cast<unsigned long long>(player.tracker().positionHash()));
        return 1;
    }
    return 0;
}

}  // namespace skarvel
