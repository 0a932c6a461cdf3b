// Attempts at launch: a refill that fell due while the game was closed, played from the shipped
// menu scene on an existing save, and the save read back from disk afterwards.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/data/AssetLibrary.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/Menu.h"
#include "services/ManualWallClock.h"
#include "services/TimedRewards.h"

namespace skarvel::test {
namespace {

constexpr const char* kDeadlineKey = "pkg.timedrewards.attempts.deadline";

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

nlohmann::json& Gestionneur(nlohmann::json& scene) {
    for (auto& o : scene["objects"])
        if (o["name"] == "Gestionneur") return o;
    throw std::runtime_error("the menu scene has no \"Gestionneur\"");
}

nlohmann::json& ComponentOf(nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("\"Gestionneur\" has no " + type);
}

// The refill countdown's length in the shipped menu, in seconds.
double ShippedInterval() {
    nlohmann::json menu = ReadJson(sk::AssetLibrary(sk::AssetLibrary::DefaultRoot()).ScenePath("Menu"));
    return ComponentOf(Gestionneur(menu), "TimedRewards")["countdownSeconds"].get<double>();
}

// A copy of the shipped asset folder in a temp folder, its menu's "Gestionneur" edited.
class EditedAssets {
public:
    explicit EditedAssets(const std::function<void(nlohmann::json& gestionneur)>& edit) {
        namespace fs = std::filesystem;
        std::string base = (fs::temp_directory_path() / "skarvel-assets-XXXXXX").string();
        if (!mkdtemp(base.data())) throw std::runtime_error("no temp folder");
        root_ = base + "/assets";
        fs::copy(sk::AssetLibrary::DefaultRoot(), root_, fs::copy_options::recursive);
        const std::string menuPath = sk::AssetLibrary(root_).ScenePath("Menu");
        nlohmann::json menu = ReadJson(menuPath);
        edit(Gestionneur(menu));
        std::ofstream(menuPath) << menu.dump(1);
        folder_ = base;
    }
    ~EditedAssets() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::string& root() const { return root_; }

private:
    std::string folder_, root_;
};

// When the stored countdown runs out, in countdown lengths from the launch.
enum class Deadline { None, Future, JustPast, SeveralPast, LongAgo };

double IntervalsFromNow(Deadline d) {
    switch (d) {
        case Deadline::None: return 0.0;
        case Deadline::Future: return 0.5;
        case Deadline::JustPast: return -0.01;
        case Deadline::SeveralPast: return -3.25;   // four refills fell due
        case Deadline::LongAgo: return -100.0;
    }
    return 0.0;
}

// What the countdown is after launch.
constexpr double kUntouched = -1.0;   // the stored deadline is what it was (or still absent)
constexpr double kOff = 0.0;          // the stock is full: nothing counts down, the label is empty

struct LaunchCase {
    const char* name;
    int cap;              // 0: the shipped scene's
    int stored;           // "NbEssai" before launch
    Deadline deadline;
    int expected;         // "NbEssai" after launch, read from disk
    double leftAfter;     // countdown lengths left after launch; kUntouched or kOff
};

void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

enum class Order { Shipped, Reversed };
void PrintTo(Order o, std::ostream* os) { *os << (o == Order::Shipped ? "shipped order" : "reversed order"); }

class RefillAtLaunch : public ::testing::TestWithParam<std::tuple<Order, LaunchCase>> {
protected:
    static HeadlessOptions Options(ManualWallClock& clock, int stored) {
        HeadlessOptions o;
        o.clock = &clock;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", stored}};
        return o;
    }
};

TEST_P(RefillAtLaunch, AddsToTheStoredAttemptsAsFarAsTheTimeAllowsUpToTheCap) {
    const auto& [order, c] = GetParam();
    const double interval = ShippedInterval();
    std::optional<EditedAssets> assets;
    if (c.cap > 0 || order == Order::Reversed)
        assets.emplace([&](nlohmann::json& g) {
            if (c.cap > 0) ComponentOf(g, "GestionGame")["maxNb_essai"] = c.cap;
            if (order == Order::Reversed) std::reverse(g["components"].begin(), g["components"].end());
        });

    ManualWallClock clock;
    const int64_t now = ToEpochMillis(clock.Now());
    HeadlessOptions o = Options(clock, c.stored);
    if (assets) o.assetsRoot = assets->root();
    std::string deadline;
    if (c.deadline != Deadline::None) {
        deadline = std::to_string(now + std::llround(IntervalsFromNow(c.deadline) * interval * 1000.0));
        o.savedStrings = {{kDeadlineKey, deadline}};
    }
    HeadlessGame game(o);
    game.RunFrames(10);   // refills due while closed arrive one a frame

    GestionGame& state = game.State();
    EXPECT_EQ(state.nb_essai, c.expected);
    auto* menu = game.World().FindObjectOfType<Menu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->TxtNbEssai);
    EXPECT_EQ(menu->TxtNbEssai->text, std::to_string(c.expected)) << "the menu shows the stock it holds";
    auto* timer = state.GetComponent<TimedRewards>();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(menu->txtCompteurNombreEssai);
    const std::string label = menu->txtCompteurNombreEssai->text;
    if (c.leftAfter == kOff) {
        EXPECT_FALSE(timer->IsRunning());
        EXPECT_EQ(label, "");
    } else if (c.leftAfter > 0.0) {
        EXPECT_TRUE(timer->IsRunning());
        const auto left = std::chrono::milliseconds(std::llround(c.leftAfter * interval * 1000.0));
        EXPECT_EQ(label, TimedRewards::FormatHms(left)) << "restarted for what is left of the interval";
    }

    std::string storedCount, storedDeadline;
    for (const auto& e : game.SavedEntries()) {
        if (e.key == "NbEssai") storedCount = e.value;
        if (e.key == kDeadlineKey) storedDeadline = e.value;
    }
    EXPECT_EQ(storedCount, std::to_string(c.expected));
    if (c.leftAfter == kUntouched) {
        EXPECT_EQ(storedDeadline, deadline) << "nothing given, nothing changed";
    } else if (c.leftAfter > 0.0) {
        EXPECT_EQ(storedDeadline, std::to_string(now + std::llround(c.leftAfter * interval * 1000.0)));
    }
}

// Shipped cap: 5.
const LaunchCase kLaunchCases[] = {
    // Below the cap with no countdown (a first launch's four, an old save): one starts, whole.
    {"noDeadline", 0, 3, Deadline::None, 3, 1.0},
    {"futureDeadline", 0, 3, Deadline::Future, 3, kUntouched},
    {"justPastBelowCap", 0, 3, Deadline::JustPast, 4, 0.99},
    {"justPastFillsToCap", 0, 4, Deadline::JustPast, 5, kOff},
    {"justPastAtCap", 0, 5, Deadline::JustPast, 5, kUntouched},
    {"justPastAboveCap", 0, 9, Deadline::JustPast, 9, kUntouched},
    {"severalPastFromEmpty", 0, 0, Deadline::SeveralPast, 4, 0.75},
    {"severalPastStopsAtCap", 0, 3, Deadline::SeveralPast, 5, kOff},
    {"severalPastAtCap", 0, 5, Deadline::SeveralPast, 5, kUntouched},
    {"severalPastAboveCap", 0, 9, Deadline::SeveralPast, 9, kUntouched},
    {"longAgoFillsToCap", 0, 1, Deadline::LongAgo, 5, kOff},
    {"longAgoAtCap", 0, 5, Deadline::LongAgo, 5, kUntouched},
    {"cap3SeveralPastStopsAtCap", 3, 1, Deadline::SeveralPast, 3, kOff},
    {"cap3FutureAboveCap", 3, 5, Deadline::Future, 5, kUntouched},
    {"cap3JustPastAtCap", 3, 3, Deadline::JustPast, 3, kUntouched},
    {"cap8SeveralPastBelowCap", 8, 3, Deadline::SeveralPast, 7, 0.75},
};

INSTANTIATE_TEST_SUITE_P(ShippedMenu, RefillAtLaunch,
                         ::testing::Combine(::testing::Values(Order::Shipped), ::testing::ValuesIn(kLaunchCases)),
                         [](const auto& i) { return std::string(std::get<1>(i.param).name); });

// The same launches with the components of "Gestionneur" listed the other way round.
const LaunchCase kReversedCases[] = {
    {"justPastAtCap", 0, 5, Deadline::JustPast, 5, kUntouched},
    {"severalPastFromEmpty", 0, 0, Deadline::SeveralPast, 4, 0.75},
    {"severalPastStopsAtCap", 0, 3, Deadline::SeveralPast, 5, kOff},
};
INSTANTIATE_TEST_SUITE_P(ReversedGestionneur, RefillAtLaunch,
                         ::testing::Combine(::testing::Values(Order::Reversed), ::testing::ValuesIn(kReversedCases)),
                         [](const auto& i) { return std::string(std::get<1>(i.param).name); });

// The countdown left behind when the stock filled up is no debt: the next attempt spent from the
// full stock waits a whole countdown, as any other.
TEST(RefillAtLaunchStale, ADeadlineLeftAtTheCapGivesNothingWhenTheFullStockIsNextSpent) {
    const double interval = ShippedInterval();
    ManualWallClock clock;
    HeadlessOptions o;
    o.clock = &clock;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 5}};
    o.savedStrings = {{kDeadlineKey, std::to_string(ToEpochMillis(clock.Now()) - 3 * std::llround(interval * 1000.0))}};
    HeadlessGame game(o);
    game.RunFrames(5);
    GestionGame& state = game.State();
    ASSERT_EQ(state.nb_essai, 5);

    state.RetraitNbEssai();
    game.RunFrames(5);
    EXPECT_EQ(state.nb_essai, 4);
    auto* menu = game.World().FindObjectOfType<Menu>();
    ASSERT_TRUE(menu && menu->txtCompteurNombreEssai);
    EXPECT_EQ(menu->txtCompteurNombreEssai->text,
              TimedRewards::FormatHms(std::chrono::milliseconds(std::llround(interval * 1000.0))));
    clock.Advance(std::chrono::milliseconds(std::llround(interval * 1000.0)));
    game.RunFrames(2);
    EXPECT_EQ(state.nb_essai, 5);
}

}  // namespace
}  // namespace skarvel::test
