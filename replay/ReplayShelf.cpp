/*
 * Stores runs as two files per level and answers what the best one is. Keep is the only writer: it
 * files the last run first, then lets Beats decide whether a win replaces the best. The lookups
 * treat a missing or unreadable best as none.
 */
#include "replay/ReplayShelf.h"

#include <filesystem>

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "replay/ReplayCodec.h"

namespace skarvel {

// dataFolder_ is declared before folder_, so it is already filled when folder_ is built from it.
ReplayShelf::ReplayShelf(std::string dataFolder) : dataFolder_(std::move(dataFolder)), folder_(dataFolder_ + "/replays") {}

std::optional<ReplayShelf> ReplayShelf::Of(const sk::World& world) {
    const auto* store = world.Get<sk::SettingsStore>();
    if (!store || store->path().empty()) return std::nullopt;
    return ReplayShelf(std::filesystem::path(store->path()).parent_path().string());
}

std::string ReplayShelf::LastPath(const std::string& level) const { return folder_ + "/" + level + ".last.skr"; }
std::string ReplayShelf::BestPath(const std::string& level) const { return folder_ + "/" + level + ".best.skr"; }

// A 19.5 s win with one star beats a 20.0 s win with three; at equal times only more stars win, so
// an exact tie keeps the old best.
bool ReplayShelf::Beats(const ReplayRun& run, const ReplayRun& best) {
    if (!run.won) return false;
    if (!best.won) return true;
    if (run.seconds != best.seconds) return run.seconds < best.seconds;
    return run.stars > best.stars;
}

bool ReplayShelf::Keep(const ReplayRun& run, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = folder_ + ": " + ec.message();
        return false;
    }
    if (!ReplayCodec::Write(LastPath(run.level), run, error)) return false;
    if (!run.won) return false;
    ReplayRun best;
    std::string unreadable;
    // Beats needs only the result, so the header is enough; a best whose header cannot be read is
    // replaced by any win.
    if (std::filesystem::exists(BestPath(run.level)) && ReplayCodec::ReadHeader(BestPath(run.level), best, unreadable) &&
        !Beats(run, best))
        return false;
    return ReplayCodec::Write(BestPath(run.level), run, error);
}

std::optional<ReplayRun> ReplayShelf::Best(const std::string& level) const {
    ReplayRun run;
    std::string error;
    if (!std::filesystem::exists(BestPath(level)) || !ReplayCodec::Read(BestPath(level), run, error)) return std::nullopt;
    return run;
}

double ReplayShelf::BestSeconds(const std::string& level) const {
    ReplayRun run;
    std::string error;
    if (!ReplayCodec::ReadHeader(BestPath(level), run, error) || !run.won) return -1.0;
    return run.seconds;
}

}  // namespace skarvel
