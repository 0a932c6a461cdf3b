// How long the frame loop, scene loading and saving take at the sizes a busy level reaches.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/store/SettingsStore.h"

namespace {

// Times three engine costs apart from each other: stepping a crowded world, loading a large scene
// and saving settings. Each benchmark builds its own world or store before its timed loop, so
// set-up stays out of the figures. The two that need disk work in a temporary folder named after
// the process id, which keeps simultaneous runs apart, and delete it at the end.
class Spinner : public sk::Component {
public:
    float speed = 1.0f;
    void Update() override { transform().localPosition.x += speed * time().deltaTime; }
};

// Never returns: when a wait runs out the next one begins, so the number of live sequences does
// not fall during the run.
sk::Sequence Wait(float t) {
    while (true) co_await sk::WaitForSeconds{t};
}

// One frame with 10,000 objects that each have an Update, and 10,000 sequences waiting.
void BM_FrameWithTenThousandObjects(benchmark::State& state) {
    sk::World w;
    for (int i = 0; i < 10000; ++i) {
        auto* s = w.CreateObject("o" + std::to_string(i))->AddComponent<Spinner>();
        s->StartCoroutine(Wait(100.0f));
    }
    // One untimed step first, so whatever only the first frame does is not measured.
    w.Step();
    for (auto _ : state) w.Step();
    state.counters["objects"] = 10000;
    state.counters["sequences"] = static_cast<double>(w.runningSequences());
}
BENCHMARK(BM_FrameWithTenThousandObjects)->Unit(benchmark::kMicrosecond);

// Loading a 5,000-object scene from JSON.
void BM_LoadFiveThousandObjectScene(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("skarvel-bench-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    {
        std::ofstream out(root / "scenes" / "Big.json");
        out << "{\"objects\":[";
        // The comma goes before every object but the first, and the angle wraps: object 725 gets 5
        // degrees.
        for (int i = 0; i < 5000; ++i)
            out << (i ? "," : "") << "{\"name\":\"o" << i << "\",\"position\":[" << i << ",0,1],\"rotation\":[0,"
                << (i % 360) << ",0],\"components\":[{\"type\":\"Spinner\",\"speed\":2.5}]}";
        out << "]}";
    }
    sk::ComponentRegistry reg;
    // The type and field names must match those written in the JSON above.
    reg.Register<Spinner>("Spinner").Field("speed", &Spinner::speed);
    sk::World w;
    sk::InstallDataLayer(w, root.string(), reg);
    for (auto _ : state) {
        if (!w.scenes().LoadScene("Big")) state.SkipWithError("load failed");
    }
    fs::remove_all(root);
}
BENCHMARK(BM_LoadFiveThousandObjectScene)->Unit(benchmark::kMillisecond);

// Save() with 20 changed keys (one transaction, synchronous to disk).
void BM_SaveTwentyKeys(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("skarvel-bench-store-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    sk::SettingsStore s;
    std::string err;
    // After a failed open the timed loop runs no iterations.
    if (!s.Open((dir / "settings.db").string(), err)) state.SkipWithError(err.c_str());
    int n = 0;
    for (auto _ : state) {
        // n keeps counting across iterations, so a key's value differs each time: key0 gets 1,
        // then 21, then 41.
        for (int k = 0; k < 20; ++k) s.SetInt("key" + std::to_string(k), ++n);
        s.Save();
    }
    // Closed before its folder is deleted.
    s.Close();
    fs::remove_all(dir);
}
BENCHMARK(BM_SaveTwentyKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
