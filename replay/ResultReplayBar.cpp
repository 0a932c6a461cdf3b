/*
 * Shows how the run just filed compares with the level's best and replays it on request. Start
 * hides the corner unless there is a single-player level and a recorder; Update then watches the
 * recorder's count of filed runs and fills the text when a run of this level appears. WatchReplay
 * starts the game's own executable as a second process, passing it the level and the data folder.
 */
#include "replay/ResultReplayBar.h"

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/render/WindowEvents.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "replay/ReplayRecorder.h"

extern char** environ;

namespace skarvel {

namespace {
std::string Seconds(double s) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f s", s);
    return b;
}
}  // namespace

ResultReplayBar::ResultReplayBar() { OfferCall("WatchReplay", &ResultReplayBar::WatchReplay); }

std::string ResultReplayBar::Summary(bool won, bool newBest, double seconds, double previousBest) {
    if (!won) return previousBest >= 0.0 ? "Best " + Seconds(previousBest) : "";
    if (newBest) return "New best! " + Seconds(seconds);
    // The gap comes from the unrounded times, so it can differ by a tenth from the two shown:
    // 19.54 and 18.16 read 19.5 and 18.2, with +1.4.
    char gap[32];
    std::snprintf(gap, sizeof gap, "%+.1f s", seconds - previousBest);
    return Seconds(seconds) + ", best " + Seconds(previousBest) + " (" + gap + ")";
}

ReplayRecorder* ResultReplayBar::Recorder() { return world().GetSystem<ReplayRecorder>(); }

void ResultReplayBar::Start() {
    auto* game = world().FindObjectOfType<GestionGame>();
    const bool solo = game && !game->Multijoueur && game->Actuel_Level;
    level_ = solo ? game->Actuel_Level->Level : "";
    if (TxtBest) TxtBest->SetText("");
    // Watching opens a window of its own: only offered where the game itself has one.
    if (BtnWatch) BtnWatch->SetActive(false);
    if (!solo || !Recorder()) gameObject().SetActive(false);
}

void ResultReplayBar::Update() {
    ReplayRecorder* recorder = Recorder();
    if (!recorder || recorder->lastFiled().filed == seen_) return;
    const auto& run = recorder->lastFiled();
    // Marked as seen before the level check, so a run of another level is passed over once and not
    // looked at again.
    seen_ = run.filed;
    if (run.level != level_) return;
    if (TxtBest) TxtBest->SetText(Summary(run.won, run.newBest, run.seconds, run.previousBest));
    if (BtnWatch && world().Get<sk::WindowEvents>()) BtnWatch->SetActive(true);
}

void ResultReplayBar::WatchReplay() {
    ReplayRecorder* recorder = Recorder();
    if (!recorder || level_.empty()) return;
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) return;
    std::string assets;
    if (const auto* lib = world().Get<sk::AssetLibrary>()) assets = lib->root();
    // Our own executable with fixed arguments: no shell, nothing of the level's name is parsed.
    std::vector<std::string> args = {self, "--replay", level_, "--data-dir", recorder->dataFolder()};
    if (!assets.empty()) args.insert(args.end(), {"--assets", assets});
    // argv points into the strings of args, so args must be complete before this and outlive the
    // spawn call; the null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The call returns an error number itself, not -1, hence the test against 0.
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        std::fprintf(stderr, "skarvel: the replay window could not be opened\n");
}

}  // namespace skarvel
