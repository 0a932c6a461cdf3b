// Frames per second of a busy stage in a real 1280x720 window under a private Xvfb with Mesa's
// software GL: 2,000 mesh objects along a course, 200 live particles and a full HUD (texts,
// icons, a radial gauge, buttons). The limiter and vsync are off: this is how fast it can go.
//
//   ./render_bench                        # the whole frame: world step, drawing, swap
//   ./render_bench --benchmark_filter=Build   # only walking the world and the UI (CPU side)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Fog.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "render/XvfbServer.h"

namespace {

// Sets up one fixed scene in a window and times it in three benchmarks. OpenStage makes the single
// Stage on first use and hands that same object to each benchmark, so world time and renderer
// settings carry over between them. Open has to succeed first, and ends with Build. The two frame
// benchmarks step the world, which draws through its renderer system, then swap; the last walks
// the world with a FrameBuilder of its own and never steps it.
struct Stage {
    rendertest::XvfbServer xvfb;
    sk::Window window;
    std::unique_ptr<sk::PictureLibrary> pictures;
    std::unique_ptr<sk::World> world;
    // Not owned: the address of the system Open adds to the world, so it must not be used after
    // world.reset().
    sk::GLRenderer* renderer = nullptr;
    std::string error;

    // Stops at the first step that fails, with the reason in error. The display must exist before
    // the window, and the window's GL context before the renderer's Init.
    bool Open() {
        if (!xvfb.Start(error)) return false;
        sk::WindowOptions o;
        o.vsync = false;
        if (!window.Open(o, error)) return false;
        pictures = std::make_unique<sk::PictureLibrary>("/nonexistent");
        world = std::make_unique<sk::World>(3);
        sk::InstallUI(*world);
        renderer = &world->AddSystem<sk::GLRenderer>(*pictures);
        if (!renderer->Init(error)) return false;
        const glm::ivec2 size = window.drawableSize();
        renderer->SetViewport(size.x, size.y);
        sk::UISystem::Of(*world).SetScreenSize(glm::vec2(size));
        Build();
        return true;
    }
    ~Stage() { world.reset(); }   // GL objects go while the context lives

    void Build() {
        sk::World& w = *world;
        sk::GameObject* cam = w.CreateObject("Camera");
        cam->transform.localPosition = {0, 6, -12};
        cam->transform.LookAt({0, 0, 25});
        // Rows run to z = 398, but the far plane is 300 from a camera at z = -12, so pieces from
        // about row 146 on are out of view and give culling something to do.
        cam->AddComponent<sk::Camera>()->farClip = 300;
        sk::GameObject* sun = w.CreateObject("Sun");
        sun->transform.SetEulerAngles({50, 30, 0});
        sun->AddComponent<sk::Light>();
        auto* fog = w.CreateObject("Fog")->AddComponent<sk::Fog>();
        fog->start = 40;
        fog->end = 160;
        // A course: a floor, rails of boxes, obstacles of every primitive, pickups with shadows.
        auto* floor = w.CreateObject("Floor");
        floor->transform.localScale = {40, 1, 400};
        floor->transform.localPosition = {0, -0.5f, 180};
        floor->AddComponent<sk::MeshRenderer>()->material.color = {0.4f, 0.6f, 0.4f, 1};
        const sk::MeshKind kinds[] = {sk::MeshKind::Box, sk::MeshKind::Sphere, sk::MeshKind::Capsule, sk::MeshKind::Cylinder,
                                      sk::MeshKind::Cone, sk::MeshKind::Torus};
        // Starts at 1 because the floor is already one mesh: 1 + 1,999 pieces make 2,000.
        for (int i = 1; i < 2000; ++i) {
            sk::GameObject* o = w.CreateObject("Piece" + std::to_string(i));
            // Ten lanes, 3 apart and centred on x = 0, in rows 2 apart. Piece 1234 is in lane 4,
            // row 123: x = 4 * 3 - 13.5 = -1.5, z = 246.
            const int lane = i % 10, row = i / 10;
            o->transform.localPosition = {static_cast<float>(lane) * 3.0f - 13.5f, 0.6f, static_cast<float>(row) * 2.0f};
            o->transform.localScale = glm::vec3(0.8f + 0.1f * static_cast<float>(i % 4));
            auto* m = o->AddComponent<sk::MeshRenderer>();
            // Six kinds against ten lanes: both counts are even, so even lanes only get boxes,
            // capsules and cones, and odd lanes the other three.
            m->mesh = kinds[i % 6];
            m->material.color = {0.3f + 0.07f * static_cast<float>(i % 10), 0.5f, 0.9f - 0.08f * static_cast<float>(i % 10), 1};
            if (i % 50 == 0) o->AddComponent<sk::BlobShadow>();
        }
        for (int k = 0; k < 4; ++k) {   // four streams of 50 live particles
            sk::GameObject* o = w.CreateObject("Fx" + std::to_string(k));
            o->transform.localPosition = {static_cast<float>(k) * 6.0f - 9.0f, 1, 8};
            auto* p = o->AddComponent<sk::ParticleSystem>();
            // 50 a second living 1 s each settle at 50 alive, which is also the cap, so raising
            // the rate or the lifetime alone would not add particles.
            p->emissionRate = 50;
            p->startLifetime = 1.0f;
            p->maxParticles = 50;
            p->additive = k % 2 == 0;
        }
        // The HUD: a 1280x720 canvas with the counters, icons, buttons and a radial gauge.
        sk::GameObject* canvas = w.CreateObject("Canvas");
        canvas->AddComponent<sk::RectTransform>();
        canvas->AddComponent<sk::Canvas>();
        // pos is an offset from the anchor point, y up: {0, 1} with y = -40 is 40 below the
        // canvas's top edge. The caller adds what the object shows.
        auto rect = [&](const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
            sk::GameObject* o = w.CreateObject(name, &canvas->transform);
            auto* rt = o->AddComponent<sk::RectTransform>();
            rt->SetFixed(anchor, size);
            rt->anchoredPosition = pos;
            return o;
        };
        const char* icons[] = {"coin", "key", "heart", "magnet", "bolt", "clock", "star", "flag"};
        for (int i = 0; i < 8; ++i) {
            auto* icon = rect("Icon" + std::to_string(i), {0, 1}, {40.0f + 120.0f * static_cast<float>(i), -40}, {48, 48});
            icon->AddComponent<sk::Image>()->sprite.name = icons[i];
            auto* label = rect("Count" + std::to_string(i), {0, 1}, {95.0f + 120.0f * static_cast<float>(i), -40}, {60, 40});
            auto* t = label->AddComponent<sk::Text>();
            t->text = std::to_string(100 * i + 7);
            t->fontSize = 26;
            t->alignment = sk::TextAnchor::MiddleLeft;
        }
        const char* buttons[] = {"Pause", "Jump", "Slide", "Boost", "Camera", "Throw"};
        for (int i = 0; i < 6; ++i) {
            // Three columns counted from the right and two rows from the bottom. Button 4 has i %
            // 3 = 1 and i / 3 = 1, giving x = -240, y = 190.
            auto* b = rect(buttons[i], {1, 0}, {-90.0f - 150.0f * static_cast<float>(i % 3), 80.0f + 110.0f * static_cast<float>(i / 3)}, {130, 90});
            b->AddComponent<sk::Image>()->sprite.name = "roundrect";
            b->AddComponent<sk::Button>();
            auto* label = w.CreateObject("Label", &b->transform);
            label->AddComponent<sk::RectTransform>()->Stretch();
            auto* t = label->AddComponent<sk::Text>();
            t->text = buttons[i];
            t->fontSize = 24;
            t->alignment = sk::TextAnchor::MiddleCenter;
        }
        auto* gauge = rect("Gauge", {0.5f, 0.5f}, {0, 0}, {160, 160});
        auto* g = gauge->AddComponent<sk::Image>();
        g->sprite.name = "ring";
        g->fillAmount = 0.66f;
        auto* timer = rect("Timer", {0.5f, 1}, {0, -50}, {400, 60});
        auto* tt = timer->AddComponent<sk::Text>();
        tt->text = "Étape 12 — 01:23.45";
        tt->fontSize = 40;
        tt->bold = true;
        tt->alignment = sk::TextAnchor::MiddleCenter;
        auto* joy = rect("Joystick", {0, 0}, {140, 140}, {200, 200});
        joy->AddComponent<sk::Image>()->sprite.name = "circle";
        w.RunFrames(60);   // particles reach their steady count
    }
};

// Returns null with the state already marked as skipped, so the caller only has to return. The
// statics keep one stage through the library's repeated calls, and tried stays set after a
// failure, so later benchmarks do not start the X server again.
Stage* OpenStage(benchmark::State& state) {
    static std::unique_ptr<Stage> stage;
    static bool tried = false;
    if (!tried) {
        tried = true;
        stage = std::make_unique<Stage>();
        if (!stage->Open()) {
            std::fprintf(stderr, "render_bench: %s\n", stage->error.c_str());
            stage.reset();
        }
    }
    if (!stage) state.SkipWithError("no window (Xvfb or GL missing)");
    return stage.get();
}

void BM_StageFrame(benchmark::State& state) {
    Stage* s = OpenStage(state);
    if (!s) return;
    double build = 0, draw = 0;
    for (auto _ : state) {
        s->window.PollEvents(nullptr, nullptr);
        s->world->Step(sk::kDefaultFrameTime);
        s->window.Swap();
        // Summed over the frames and divided by the iteration count below, so these two are means;
        // the other stats counters describe the last frame alone.
        build += s->renderer->stats().buildMs;
        draw += s->renderer->stats().drawMs;
    }
    // To look at the stage: SKARVEL_KEEP_SHOT=/tmp/stage.png
    if (const char* keep = std::getenv("SKARVEL_KEEP_SHOT")) {
        // Draws one more frame, untimed, because the back buffer is undefined after a swap; the
        // capture must therefore come before the next Swap. The counts below then describe this
        // frame.
        s->world->Step(sk::kDefaultFrameTime);
        sk::Picture pic;
        std::string error;
        if (s->renderer->Capture(pic)) sk::PngCodec::Write(keep, pic, error);
        s->window.Swap();
    }
    const auto& st = s->renderer->stats();
    // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 300 frames in 3 s
    // give 100.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = st.meshes;
    state.counters["culled"] = st.culled;
    state.counters["sprites"] = st.sprites;
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = static_cast<double>(st.triangles);
    state.counters["glyphs"] = st.glyphs;
    state.counters["buildMs"] = build / static_cast<double>(state.iterations());
    state.counters["submitMs"] = draw / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The same stage at each look (0 low, 1 medium, 2 high), with the slowest frames: p99Ms is the
// frame time 99 % of the frames stay under, each frame finished on the GPU side before the next.
void BM_StageFrameAtQuality(benchmark::State& state) {
    Stage* s = OpenStage(state);
    if (!s) return;
    const auto quality = static_cast<sk::RenderQuality>(state.range(0));
    s->renderer->SetQuality(quality);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s->window.PollEvents(nullptr, nullptr);
        s->world->Step(sk::kDefaultFrameTime);
        s->window.Swap();
        // Blocks until the GL commands have completed; without it a sample could end with work
        // still queued, and its cost would fall on a later frame.
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The renderer is shared with the other benchmarks, so the quality under test must not stay
    // set.
    s->renderer->SetQuality(sk::RenderQuality::Medium);
    std::sort(ms.begin(), ms.end());
    state.SetLabel(sk::RenderQualityName(quality));
    // 300 samples give index 297, with two slower frames above it; up to 100 samples it is the
    // slowest frame itself. Empty is handled apart because size() - 1 would wrap around.
    state.counters["p99Ms"] = ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["drawCalls"] = s->renderer->stats().drawCalls;
}
BENCHMARK(BM_StageFrameAtQuality)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The CPU side alone: walking 2,000 objects into a frame (culling, level of detail, sorting).
void BM_StageBuild(benchmark::State& state) {
    Stage* s = OpenStage(state);
    if (!s) return;
    sk::FrameBuilder builder(*s->pictures);
    // Nothing steps the world here, so each pass walks the same unmoved objects. The aspect is
    // that of a 1280x720 window.
    for (auto _ : state) benchmark::DoNotOptimize(builder.Build(*s->world, 16.0f / 9.0f).opaque.size());
}
BENCHMARK(BM_StageBuild)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
