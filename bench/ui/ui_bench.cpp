// What the UI costs a frame: laying out a full HUD, building its draw list, and a tap through the
// hit test, for canvases of a few hundred to a few thousand widgets.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

namespace {

// A canvas of `n` widgets: panels of eight, each a button with a label or an image.
void BuildHud(sk::World& world, int n) {
    sk::InstallUI(world);
    sk::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<sk::RectTransform>();
    canvas->AddComponent<sk::Canvas>();
    sk::GameObject* panel = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 8 == 0) {
            panel = world.CreateObject("Panel", &canvas->transform);
            auto* rt = panel->AddComponent<sk::RectTransform>();
            rt->SetFixed({(i / 8 % 10) / 10.0f + 0.05f, (i / 80 % 10) / 10.0f + 0.05f}, {120, 60});
        }
        sk::GameObject* w = world.CreateObject("W", &panel->transform);
        auto* rt = w->AddComponent<sk::RectTransform>();
        rt->SetFixed({(i % 8) / 8.0f, 0.5f}, {14, 40});
        w->AddComponent<sk::Image>();
        if (i % 2 == 0) {
            w->AddComponent<sk::Button>();
            sk::GameObject* label = world.CreateObject("Label", &w->transform);
            label->AddComponent<sk::RectTransform>()->Stretch();
            label->AddComponent<sk::Text>()->text = "12";
        }
    }
    world.Step();
}

void BM_Layout(benchmark::State& state) {
    sk::World world;
    BuildHud(world, static_cast<int>(state.range(0)));
    sk::UISystem& ui = sk::UISystem::Of(world);
    for (auto _ : state) {
        ui.Layout();
        benchmark::DoNotOptimize(ui.nodes().data());
    }
    state.counters["nodes"] = static_cast<double>(ui.nodes().size());
}
BENCHMARK(BM_Layout)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    sk::World world;
    BuildHud(world, static_cast<int>(state.range(0)));
    sk::UISystem& ui = sk::UISystem::Of(world);
    size_t items = 0;
    for (auto _ : state) {
        auto list = sk::UIDrawList::Build(ui);
        items = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_DrawList)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_Tap(benchmark::State& state) {
    sk::World world;
    BuildHud(world, static_cast<int>(state.range(0)));
    sk::UISystem& ui = sk::UISystem::Of(world);
    for (auto _ : state) ui.Tap({70.0f, 40.0f});
}
BENCHMARK(BM_Tap)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A whole headless frame with the HUD (layout at the frame's end, tints updated).
void BM_Frame(benchmark::State& state) {
    sk::World world;
    BuildHud(world, static_cast<int>(state.range(0)));
    for (auto _ : state) world.Step();
}
BENCHMARK(BM_Frame)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
