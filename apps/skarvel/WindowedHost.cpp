#include "WindowedHost.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ScreenSleep.h"
#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/input/DeviceInput.h"
#include "engine/input/Input.h"
#include "engine/render/CameraProjector.h"
#include "engine/render/EffectBudget.h"
#include "engine/render/FrameLimiter.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/PngCodec.h"
#include "engine/render/SurfaceCache.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEvents.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UISystem.h"
#include "game/QualitySetting.h"
#include "levels/QuitRequest.h"
#include "TerminationSignal.h"

namespace skarvel {

struct WindowedHost::Impl {
    sk::Window window;
    sk::WindowEvents events;
    std::unique_ptr<sk::PictureLibrary> ownPictures;
    std::unique_ptr<sk::CameraProjector> projector;
};

WindowedHost::WindowedHost(const AppOptions& options, std::string dataFolder)
    : options_(options), dataFolder_(std::move(dataFolder)), impl_(std::make_unique<Impl>()) {}
WindowedHost::~WindowedHost() = default;

bool WindowedHost::Open(sk::SettingsStore& store) {
    sk::WindowOptions wo;
    wo.fullscreen = store.GetInt(kFullscreenKey) != 0;
    // Below this the menus' text gets too small to read; every shape from 4:3 to 21:9 above it
    // shows the whole layout (the canvases fit their reference size inside the window).
    wo.minWidth = 960;
    wo.minHeight = 540;
    // A screenshot run shows the picture it is asked for, at the reference size.
    if (!options_.screenshot.empty()) wo.fullscreen = false;
    std::string error;
    if (!impl_->window.Open(wo, error)) {
        if (impl_->window.noDisplay())
            std::fprintf(stderr, "skarvel: %s: the game needs a display for its window; run with --headless to play without one\n",
                         error.c_str());
        else
            std::fprintf(stderr, "skarvel: %s (run with --headless to play without a window)\n", error.c_str());
        return false;
    }
    impl_->window.onFullscreenToggled = [&store](bool on) { store.SetInt(kFullscreenKey, on ? 1 : 0); };
    TerminationSignal::Install();
    return true;
}

int WindowedHost::Run(sk::World& world, sk::SettingsStore& store) {
    sk::Window& window = impl_->window;
    if (!window.isOpen()) return 1;

    sk::PictureLibrary* pictures = world.Get<sk::PictureLibrary>();
    if (!pictures) {
        const auto* assets = world.Get<sk::AssetLibrary>();
        impl_->ownPictures = std::make_unique<sk::PictureLibrary>(assets ? assets->root() : sk::AssetLibrary::DefaultRoot());
        pictures = impl_->ownPictures.get();
        world.Provide<sk::PictureLibrary>(pictures);
    }
    // The course surfaces, read from the data folder or drawn once and kept there.
    if (!dataFolder_.empty()) sk::SurfaceCache(dataFolder_ + "/surfaces").Provide(*pictures);
    auto& renderer = world.AddSystem<sk::GLRenderer>(*pictures);
    std::string error;
    if (!renderer.Init(error)) {
        std::fprintf(stderr, "skarvel: renderer: %s\n", error.c_str());
        return 1;
    }
    // The player's stored look; the first launch picks it from the driver (a software rasteriser
    // gets the middle one) and keeps it. Asked for, the run takes the one named and keeps nothing.
    const auto* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    QualitySetting quality(store);
    sk::EffectBudget fallbackEffects;
    sk::EffectBudget* effects = world.Get<sk::EffectBudget>();
    if (!effects) world.Provide<sk::EffectBudget>(effects = &fallbackEffects);
    auto applyQuality = [&](sk::RenderQuality q) {
        renderer.SetQuality(q);
        effects->drawn = true;   // this window draws them
        effects->density = sk::EffectDensityFor(q);
    };
    applyQuality(quality.Choose(options_.quality, glName ? glName : ""));
    sk::Input* input = sk::Input::Find(world);
    if (!input) input = &world.AddSystem<sk::Input>();
    sk::DeviceInput& device = input->AddSource<sk::DeviceInput>();
    // The UI reads the mouse and fingers from the input the window feeds.
    sk::UISystem& ui = sk::UISystem::Of(world);
    world.Provide<sk::WindowEvents>(&impl_->events);
    // The game's wish about display sleep reaches the desktop, also the wish made before now.
    if (auto* sleep = world.Get<sk::ScreenSleep>()) {
        sleep->apply = [&window](bool never) { window.SetKeepAwake(never); };
        sleep->apply(sleep->neverSleep);
    }
    if (!world.Get<sk::UIWorldProjector>()) {   // name tags and life bars over the 3D scene
        impl_->projector = std::make_unique<sk::CameraProjector>(world);
        world.Provide<sk::UIWorldProjector>(impl_->projector.get());
    }

    auto resize = [&](glm::ivec2 size) {
        renderer.SetViewport(size.x, size.y);
        ui.SetScreenSize(glm::vec2(size));
        device.Resize(glm::vec2(size));
    };
    resize(window.drawableSize());
    const auto resizeId = impl_->events.onResized.Add([&](int w, int h) { resize({w, h}); });

    sk::FrameLimiter limiter(60.0);
    // Losing the focus flushes the save (the game pauses its level through the same event); on
    // return the pacing starts afresh instead of rushing frames to catch up.
    const auto focusId = impl_->events.onFocusChanged.Add([&](bool focused) {
        if (!focused) {
            if (!store.Save()) std::fprintf(stderr, "skarvel: %s\n", store.lastError().c_str());
        } else {
            limiter.Reset();
        }
    });

    const bool shot = !options_.screenshot.empty();
    const int frames = shot ? std::max(options_.frames, 1) : options_.frames;
    int code = 0;
    int fullscreenSetting = store.GetInt(kFullscreenKey);
    double dt = sk::kDefaultFrameTime;   // the step of the coming frame: the last beat's length
    bool paced = false;                  // the last frame waited for its beat
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        window.PollEvents(&device, &impl_->events);
        if (TerminationSignal::raised()) break;   // saved below, as on quit
        if (window.quitRequested()) {
            // The game answers the close button itself (it asks first); with nobody listening the
            // window closes at once.
            if (impl_->events.onQuitRequested.size() == 0) break;
            window.CancelQuit();
        }
        if (const auto* quit = world.Get<QuitRequest>(); quit && quit->requested) break;   // the menu's quit
        // The options screen may change the setting: the window follows it (F11 writes it too).
        if (const int wanted = store.GetInt(kFullscreenKey); wanted != fullscreenSetting && !shot) {
            fullscreenSetting = wanted;
            window.SetFullscreen(wanted != 0);
        }
        // The settings screen may change the look: the renderer follows at once.
        if (auto q = quality.Changed()) applyQuality(*q);
        // A screenshot run steps fixed 1/60 s frames as fast as it can, so the picture is the same
        // on every machine; play is paced at 60 frames per second.
        // Frames that carry a scene load run unpaced: the player waits for the level, not the clock.
        const bool loading = !shot && world.scenes().loading();
        if (shot) dt = sk::kDefaultFrameTime;
        else if (loading || !paced) dt = limiter.Skip();
        paced = !shot && !loading;
        if (!stepper)
            world.Step(static_cast<float>(dt));
        else if (!stepper(world, dt))
            break;
        if (shot && frame + 1 == frames) {
            sk::Picture picture;
            if (!renderer.Capture(picture) || !sk::PngCodec::Write(options_.screenshot, picture, error)) {
                std::fprintf(stderr, "skarvel: screenshot: %s\n", error.empty() ? "nothing was drawn" : error.c_str());
                code = 1;
            }
        }
        // The beat paces the picture going out, not the start of the work: however long a frame
        // took to make, it shows on time; the rasteriser's threads finish it while this one waits.
        if (paced) {
            glFlush();
            dt = limiter.Wait();
        }
        window.Swap();
    }
    effects->drawn = false;   // nothing draws the particles any more
    if (effects == &fallbackEffects) world.Provide<sk::EffectBudget>(nullptr);
    impl_->events.onFocusChanged.Remove(focusId);
    impl_->events.onResized.Remove(resizeId);
    if (!store.Save()) {
        std::fprintf(stderr, "skarvel: %s\n", store.lastError().c_str());
        return 1;
    }
    return code;
}

}  // namespace skarvel
