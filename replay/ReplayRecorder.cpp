/*
 * Records a run from a level's start until the tracker reports its end, then files it on the
 * shelf. OnRunStarting opens a new run, SampleInput adds a frame of input with the presses
 * OnButtonPressed gathered, and EndFrame moves the tracker on and calls Finish when the run is
 * done. EndFrame also stores the clock, generator and advert state, which the next step uses as
 * the state before it began. An abandoned run is dropped without being filed.
 */
#include "replay/ReplayRecorder.h"

#include "engine/core/GameObject.h"
#include "engine/data/AssetLibrary.h"
#include "engine/input/Input.h"
#include "engine/store/SettingsStore.h"
#include "replay/ReplayCatalogue.h"
#include "services/ads/HouseAdsService.h"

namespace skarvel {

namespace {
constexpr const char* kCharacterKey = "Personnage";
constexpr const char* kLevelScene = "MainGame";
}

// Walks up the parents, putting each name in front: Play under Panel under Canvas gives
// Canvas/Panel/Play. ReplayPlayer hands such a path to the world's Find.
std::string ObjectPath(const sk::GameObject& object) {
    std::string path = object.name;
    for (const sk::Transform* p = object.transform.parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

ReplayRecorder::ReplayRecorder(sk::World& world, std::string dataFolder, uint64_t seed, std::string ads)
    : world_(world), shelf_(std::move(dataFolder)), seed_(seed), ads_(std::move(ads)) {
    clock_ = world.CaptureClock();
    world.random().GetState(random_);
    world.Provide<RunStartListener>(this);
    world.Provide<sk::ButtonPressObserver>(this);
    world.scenes().sceneWaking.push_back([this](const std::string& name) {
        if (recording_ && name == kLevelScene) world_.random().GetState(run_.levelRandom);
    });
}

ReplayRecorder::~ReplayRecorder() {
    // Withdrawn only while still registered, so a listener provided later isn't cleared.
    if (world_.Get<RunStartListener>() == this) world_.Provide<RunStartListener>(nullptr);
    if (world_.Get<sk::ButtonPressObserver>() == this) world_.Provide<sk::ButtonPressObserver>(nullptr);
}

void ReplayRecorder::OnRunStarting(const std::string& level) {
    run_ = ReplayRun{};
    run_.level = level;
    run_.seed = seed_;
    run_.ads = ads_;
    if (const auto* store = world_.Get<sk::SettingsStore>()) {
        for (const auto& e : store->Dump()) run_.save.push_back({e.key, e.type, e.value});
        run_.character = store->GetInt(kCharacterKey);
    }
    if (const auto* assets = world_.Get<sk::AssetLibrary>()) run_.catalogue = ReplayCatalogue::Record(*assets, level);
    // Started inside a frame, the clock of that frame's start is the one to come back to.
    run_.pressedInFrame = world_.inFrame();
    // This clock and the generator state below date from the end of the last frame, or from the
    // constructor if none has ended, so they hold nothing the current frame has already changed.
    run_.clock = clock_;
    for (int i = 0; i < 4; ++i) run_.random[i] = random_[i];
    // Frames up to this one are left out: a start inside frame 100 makes 101 the first one
    // recorded.
    startFrame_ = world_.time().frameCount;
    run_.pressDt = world_.inFrame() ? world_.time().unscaledDeltaTime : 0.0f;
    tracker_.Begin(level, clock_.time);
    recording_ = true;
}

void ReplayRecorder::OnButtonPressed(sk::Button& button, bool byClick) {
    // Clicks are in the input, and presses the game makes itself follow from it: only a press a
    // source makes while the frame's input is read (the autopilot's) is kept.
    const sk::Input* input = sk::Input::Find(world_);
    if (!recording_ || byClick || !input || !input->sampling()) return;
    presses_.push_back(ObjectPath(button.gameObject()));
}

void ReplayRecorder::SampleInput(sk::World& world) {
    if (!recording_ || world.time().frameCount <= startFrame_) {
        presses_.clear();
        return;
    }
    ReplayFrame f;
    f.presses = std::move(presses_);
    presses_.clear();
    f.dt = world.time().unscaledDeltaTime;
    if (const sk::Input* input = sk::Input::Find(world)) f.input = input->frame();
    // Gone while the frame's input was read: closed by a call, not by a click the input holds.
    const HouseAdsService* ads = HouseAdsOf(world);
    // advertShown_ still holds the state at the end of the last frame, because EndFrame sets it
    // later than this.
    f.closeAdvert = advertShown_ && ads && ads->overlay().kind == HouseAdOverlay::Kind::None;
    run_.frames.push_back(std::move(f));
}

void ReplayRecorder::EndFrame(sk::World& world) {
    if (recording_ && world.time().frameCount > startFrame_) {
        if (tracker_.AfterFrame(world)) Finish();
        else if (tracker_.abandoned()) recording_ = false;
    }
    clock_ = world.CaptureClock();
    world.random().GetState(random_);
    const HouseAdsService* ads = HouseAdsOf(world);
    advertShown_ = ads && ads->overlay().kind != HouseAdOverlay::Kind::None;
}

void ReplayRecorder::Finish() {
    recording_ = false;
    run_.resultLine = tracker_.resultLine();
    run_.won = tracker_.won();
    run_.stars = tracker_.stars();
    run_.seconds = tracker_.seconds();
    run_.positionHash = tracker_.positionHash();
    run_.ghost = tracker_.ghost();
    std::string error;
    // Read before Keep, which may put this run in the old best one's place.
    const double previous = shelf_.BestSeconds(run_.level);
    const bool best = shelf_.Keep(run_, error);
    // The count comes from the old last_ before the assignment replaces it, and last_ is ready
    // before either callback runs.
    last_ = {last_.filed + 1, run_.level, run_.won, best, run_.seconds, previous};
    if (!error.empty() && onError) onError("the run could not be kept for replay: " + error);
    if (onFiled) onFiled(run_, best);
}

}  // namespace skarvel
