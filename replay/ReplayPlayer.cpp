/*
 * Replays a recorded run by standing in for a world's live input. Begin puts back the clock and
 * the generator and starts the level or arms its start; then NextFrame chooses each step's length,
 * Override supplies its input, and EndFrame lets the tracker follow the run. They share next_ and
 * a few flags, so NextFrame has to be called once before each step of the world. When the recorded
 * frames run out, idle ones follow until the tracker stops or the grace frames are used up.
 */
#include "replay/ReplayPlayer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/World.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetLibrary.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "game/LevelLaunchRequest.h"
#include "replay/ReplayCatalogue.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayShelf.h"
#include "services/ads/HouseAdsService.h"

namespace skarvel {

namespace {
constexpr const char* kAttemptsKey = "NbEssai";
// After the last recorded frame the result screen still settles its payout: at most this long.
constexpr int kGraceFrames = 60 * 30;
}  // namespace

ReplayPlayer::ReplayPlayer(sk::World& world, ReplayRun run) : world_(world), run_(std::move(run)) {
    if (auto* input = sk::Input::Find(world)) input->SetOverride(this);
    world.scenes().sceneWaking.push_back([this](const std::string& name) {
        // Only the first wake of the level's scene after Begin gets the recorded generator state;
        // a later wake carries on with the run's own numbers.
        if (started_ && !levelWoken_ && name == "MainGame") {
            levelWoken_ = true;
            world_.random().SetState(run_.levelRandom);
        }
    });
}

// The player lives as long as the world's systems: the input goes with it, so nothing is unset.
ReplayPlayer::~ReplayPlayer() = default;

// An existing file wins; otherwise the text is taken as a level name, such as A1, and its last run
// is looked up. Text with a slash is treated as a path only and never falls back to the shelf.
bool ReplayPlayer::Load(const std::string& fileOrLevel, const std::string& dataFolder, ReplayRun& run,
                        std::string& error) {
    std::string path = fileOrLevel;
    if (!std::filesystem::exists(path)) {
        const std::string last = ReplayShelf(dataFolder).LastPath(fileOrLevel);
        if (fileOrLevel.find('/') != std::string::npos || !std::filesystem::exists(last)) {
            error = fileOrLevel + ": no such recording, and no run of a level of that name was recorded";
            return false;
        }
        path = last;
    }
    return ReplayCodec::Read(path, run, error);
}

std::string ReplayPlayer::Refusal(const ReplayRun& run, const sk::AssetLibrary& assets) {
    const std::string why = ReplayCatalogue::Difference(run.catalogue, ReplayCatalogue::Record(assets, run.level));
    return why.empty() ? "" : "the level " + run.level + " has changed since the run was recorded (" + why + ")";
}

void ReplayPlayer::RestoreSave(const ReplayRun& run, sk::SettingsStore& store) {
    for (const auto& e : run.save) {
        try {
            if (e.type == "int")
                store.SetInt(e.key, std::stoi(e.value));
            else if (e.type == "float")
                store.SetFloat(e.key, std::stof(e.value));
            else
                store.SetString(e.key, e.value);
        } catch (const std::exception&) {
            // A number that doesn't parse or is out of range is kept as text, so one bad entry
            // doesn't stop the rest of the save.
            store.SetString(e.key, e.value);
        }
    }
    // A level started by Next after a win needs no attempt; the tile that replays it does.
    store.SetInt(kAttemptsKey, std::max(1, store.GetInt(kAttemptsKey)));
}

bool ReplayPlayer::Begin(std::string& error) {
    // Clock and generator go back before the start, so the level begins from the recorded time and
    // random state.
    world_.RestoreClock(run_.clock);
    world_.random().SetState(run_.random);
    tracker_.Begin(run_.level, run_.clock.time);
    started_ = true;
    if (run_.pressedInFrame) {
        pressPending_ = true;
        return true;
    }
    if (LevelLaunchRequest(run_.level).Start(world_, error) != LevelLaunchRequest::Outcome::Started) return false;
    return true;
}

bool ReplayPlayer::NextFrame(float& dt) {
    if (!started_ || tracker_.finished() || tracker_.abandoned()) return false;
    if (pressPending_) {
        dt = run_.pressDt > 0.0f ? run_.pressDt : sk::kDefaultFrameTime;
        return true;
    }
    if (next_ < run_.frames.size()) {
        dt = run_.frames[next_].dt;
        stepping_ = true;
        return true;
    }
    dt = sk::kDefaultFrameTime;
    stepping_ = false;
    // Compares before it counts: 1,800 idle frames are allowed, and the call after them ends the
    // replay.
    return grace_++ < kGraceFrames;
}

void ReplayPlayer::Override(sk::InputFrame& frame) {
    if (onLiveInput) onLiveInput(frame);
    if (pressPending_) {
        // Where the level was started inside a frame, its start is pressed at the same point.
        pressPending_ = false;
        pressFrame_ = true;
        frame = sk::InputFrame{};
        LevelLaunchRequest(run_.level).Start(world_, error_);
    } else if (stepping_ && next_ < run_.frames.size()) {
        // next_ moves on here and not in NextFrame, which only looks at this frame's dt.
        const ReplayFrame& recorded = run_.frames[next_++];
        frame = recorded.input;
        if (recorded.closeAdvert)
            if (HouseAdsService* ads = HouseAdsOf(world_)) ads->PressClose();
        for (const std::string& path : recorded.presses)
            if (sk::GameObject* obj = world_.Find(path))
                if (auto* button = obj->GetComponent<sk::Button>()) button->Press();
        // Cleared so that a second call in the same step gets an idle frame and not the next
        // recorded one.
        stepping_ = false;
    } else {
        frame = sk::InputFrame{};
    }
}

void ReplayPlayer::EndFrame(sk::World& world) {
    // The frame the level was started in belongs to the menu, as it did while recording.
    if (pressFrame_) {
        pressFrame_ = false;
        return;
    }
    if (started_ && !pressPending_) tracker_.AfterFrame(world);
}

bool ReplayPlayer::Matches() const {
    return tracker_.finished() && tracker_.resultLine() == run_.resultLine &&
           tracker_.positionHash() == run_.positionHash;
}

}  // namespace skarvel
