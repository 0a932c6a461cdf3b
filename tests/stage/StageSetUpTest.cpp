/*
 * Opens "MainGame" on level definitions built in memory and checks what the stage sets up from
 * them: the challenge counters, the floor scene, the loading bar, the race panel and the crates
 * dropped after car crashes. The shared fixture stores the level and the race flag in the game
 * state first and loads the scene afterwards, since set-up reads both from there; tests then run a
 * few frames or wait for a condition before looking at the camera component. Separate tests load
 * each floor scene on its own to check the objects it must hold, and leave the result screen
 * through its menu button.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "stage/GestionCamera.h"
#include "services/network/NetworkService.h"

namespace skarvel::test {
namespace {

HeadlessOptions ExistingPlayer() {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
    return o;
}

// "MainGame" opened straight on a level definition built by the test.
class Stage : public ::testing::Test {
protected:
    // The level and the race flag must be in place before the load, because the scene sets itself
    // up from them. camera is assigned only once the load has succeeded. A failed ASSERT returns
    // from this helper alone, not from the test that called it.
    void Open(const LevelPtr& level, bool multi = false) {
        game.RunFrames(1);
        game.State().Actuel_Level = level;
        game.State().Multijoueur = multi;
        ASSERT_TRUE(game.LoadScene("MainGame"));
        camera = game.World().FindObjectOfType<GestionCamera>(true);
        ASSERT_NE(camera, nullptr);
    }
    // Names are returned in child order, so comparing the whole list checks the layout order as
    // well as which counters exist.
    std::vector<std::string> HudItems() {
        std::vector<std::string> out;
        for (sk::Transform* t : camera->Content_PrefabDefis->transform.children()) out.push_back(t->gameObject().name);
        return out;
    }
    HeadlessGame game{ExistingPlayer()};
    GestionCamera* camera = nullptr;
};

// Sets the name, lives and countdowns and leaves the goal flags at their defaults, so a test
// switches on just the ones it is about. The first letter of the name selects the floor scene.
LevelPtr MakeLevel(const char* name) {
    auto l = std::make_shared<ParametreLevels>();
    l->Level = name;
    l->Nb_LifeLvl = 3;
    l->decompte = 60;
    l->decompteGeneral = 120;
    return l;
}

// set switches flags on in a fresh level before it is opened, and items is the exact list of
// counters expected, in order.
struct HudCase {
    const char* name;
    std::function<void(ParametreLevels&)> set;
    std::vector<std::string> items;
};

class HudOrder : public Stage, public ::testing::WithParamInterface<HudCase> {};

TEST_P(HudOrder, ChallengeItemsComeInSetUpOrder) {
    LevelPtr l = MakeLevel("A3");
    GetParam().set(*l);
    Open(l);
    game.RunFrames(2);
    EXPECT_TRUE(camera->stageAsked());
    EXPECT_EQ(HudItems(), GetParam().items);
}

// In these cases a goal with a flag puts HudFinish first, whichever of the three flag goals is
// set, and coins come before stars. A basket level gets one HudFruit for each fruit asked for, so
// apple and banana give two entries with the same name; which fruit comes first can't be seen here
// and has its own test.
const std::vector<HudCase> kHud = {
    {"flagCoinsStars", [](ParametreLevels& p) { p.PA_Stars = p.StarsLvl = p.piecesLvl = true; },
     {"HudFinish", "HudPiece", "HudStars"}},
    {"noFlagGoalNoFlagItem", [](ParametreLevels& p) { p.stars = p.StarsLvl = true; }, {"HudStars"}},
    {"timedFlagWithFruit", [](ParametreLevels& p) { p.CR_PA = p.Panier = p.Pomme = p.Banane = true; },
     {"HudFinish", "HudFruit", "HudFruit"}},
    {"plainFlag", [](ParametreLevels& p) { p.Point_arriver = true; }, {"HudFinish"}},
};

// The case name becomes part of the test name. The framework accepts only letters, digits and
// underscores there and needs each name to be different, so a new case must follow both rules.
INSTANTIATE_TEST_SUITE_P(Stage, HudOrder, ::testing::ValuesIn(kHud), [](const auto& i) { return std::string(i.param.name); });

// Both counters carry the same object name, so they are told apart by the sprite of their ImgFruit
// child.
TEST_F(Stage, BananaCounterComesBeforeTheAppleCounter) {
    LevelPtr l = MakeLevel("A3");
    l->Panier = l->Pomme = l->Banane = true;
    Open(l);
    game.RunFrames(2);
    auto items = camera->Content_PrefabDefis->transform.children();
    // Stops the test before the two items are indexed below if the layout holds any other number.
    ASSERT_EQ(items.size(), 2u);
    auto fruitOf = [](sk::Transform* item) {
        return item->Find("ImgFruit")->gameObject().GetComponent<sk::Image>()->sprite.name;
    };
    EXPECT_EQ(fruitOf(items[0]), camera->ImgBanane.name);
    EXPECT_EQ(fruitOf(items[1]), camera->ImgPomme.name);
    // If both fruits used the same sprite, the two checks above would pass in either order.
    EXPECT_NE(camera->ImgBanane.name, camera->ImgPomme.name);
}

// The same two flags give a HudStars entry in the table above. Here an object named ImgStars
// already exists, so the race must add no second counter. It is marked to survive scene loads
// because opening "MainGame" would otherwise destroy it before set-up could find it.
TEST_F(Stage, RaceLaysTheStarCounterOutOnlyOnce) {
    LevelPtr l = MakeLevel("B2");
    l->stars = l->StarsLvl = true;
    game.RunFrames(1);
    sk::GameObject* existing = game.World().CreateObject("ImgStars");
    game.World().DontDestroyOnLoad(existing);
    Open(l, true);
    game.RunFrames(2);
    EXPECT_TRUE(HudItems().empty());
}

TEST_F(Stage, FloorNamedByTheFirstLetterLoadsBehindTheLoadingBar) {
    Open(MakeLevel("C7"));
    GestionGame& state = game.State();
    ASSERT_TRUE(state.CanvasLoadBar && state.ProgresseBar);
    std::set<float> seen;
    bool shown = false;
    // The bar is sampled before the condition is tested, so the value on the last pass is recorded
    // too. Only values seen while the bar is visible are kept, and the set reduces them to the
    // distinct ones.
    ASSERT_TRUE(game.RunUntil([&] {
        if (state.CanvasLoadBar->activeSelf()) {
            shown = true;
            seen.insert(state.ProgresseBar->value());
        }
        return camera->floorLoaded();
    }, 5.0));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(seen.count(0.5f)) << "the halfway progress 0.45 reads as 0.5";
    for (float v : seen) EXPECT_TRUE(v == 0.0f || v == 0.5f || v == 1.0f) << v;
    EXPECT_FALSE(state.CanvasLoadBar->activeSelf());
    EXPECT_EQ(state.ProgresseBar->value(), 0.0f);
    EXPECT_TRUE(game.IsLoaded("C"));
    // Rules out a floor that is loaded whatever the level is called.
    EXPECT_FALSE(game.IsLoaded("A"));
    sk::GameObject* root = game.World().FindWithTag("Level");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, "C");
}

struct BarCase {
    float progress, bar;
};
class LoadBar : public ::testing::TestWithParam<BarCase> {};

// The bar shows progress divided by 0.9, kept between 0 and 1. So 0.45 gives 0.5, 0.9 already
// gives a full bar, 0.95 would give about 1.06 and is cut to 1, and -0.2 is raised to 0. The
// function is static, so no scene is needed.
TEST_P(LoadBar, ProgressOverNineTenthsClamped) {
    EXPECT_FLOAT_EQ(GestionCamera::LoadBarValue(GetParam().progress), GetParam().bar);
}

INSTANTIATE_TEST_SUITE_P(Stage, LoadBar,
                         ::testing::Values(BarCase{0.0f, 0.0f}, BarCase{0.45f, 0.5f}, BarCase{0.9f, 1.0f},
                                           BarCase{0.95f, 1.0f}, BarCase{1.0f, 1.0f}, BarCase{-0.2f, 0.0f}));

// lock is the time in seconds during which a further crash drops nothing, and drops is the total
// number of crates expected after both crashes.
struct DropCase {
    const char* name;
    float lock;
    double gap;     // seconds between the two crashes
    size_t drops;
};

class CarDrop : public Stage, public ::testing::WithParamInterface<DropCase> {};

TEST_P(CarDrop, OneDropPerLock) {
    Open(MakeLevel("A1"));
    game.RunFrames(2);
    // Counts the crates present at the moment of the call, leaving out those already being
    // destroyed.
    auto drops = [&] {
        size_t n = 0;
        for (sk::GameObject* o : game.World().AllObjects())
            if (o->name == "CrashCrate" && !o->destroying()) ++n;
        return n;
    };
    camera->BalanceObjectCarCollision(glm::vec3(2, 0, 5), GetParam().lock);
    ASSERT_EQ(drops(), 1u);
    game.RunFor(GetParam().gap);
    camera->BalanceObjectCarCollision(glm::vec3(2, 0, 9), GetParam().lock);
    EXPECT_EQ(drops(), GetParam().drops);
}

// With a lock of 15 seconds, a crash 10 seconds later is refused and the total stays at 1, while
// one 16 seconds later is accepted and makes 2. A lock of 0 lets a second crate fall after only a
// sixtieth of a second.
INSTANTIATE_TEST_SUITE_P(Stage, CarDrop,
                         ::testing::Values(DropCase{"secondCrashInsideTheLock", 15.0f, 10.0, 1},
                                           DropCase{"secondCrashAfterTheLock", 15.0f, 16.0, 2},
                                           DropCase{"ambulanceLeavesNoLock", 0.0f, 1.0 / 60.0, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Stage, DropLandsOneUnitAboveTheCrash) {
    Open(MakeLevel("A1"));
    game.RunFrames(2);
    camera->BalanceObjectCarCollision(glm::vec3(2, 0.5f, 5), 15.0f);
    sk::GameObject* crate = nullptr;
    for (sk::GameObject* o : game.World().AllObjects())
        if (o->name == "CrashCrate") crate = o;
    ASSERT_NE(crate, nullptr);
    // Only the height changes: 0.5 + 1 = 1.5. These values are exact in floating point, so plain
    // equality works.
    EXPECT_EQ(crate->transform.position(), glm::vec3(2, 1.5f, 5));
    EXPECT_TRUE(camera->objectBalanced());
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

class RaceInfo : public Stage, public ::testing::WithParamInterface<bool> {};

// The panel must exist in both modes and only its active state may differ. Searching the list of
// all objects finds it even while it is hidden.
TEST_P(RaceInfo, PanelShowsOnlyInARace) {
    Open(MakeLevel("A1"), GetParam());
    sk::GameObject* panel = nullptr;
    for (sk::GameObject* o : game.World().AllObjects())
        if (o->name == "PanelInfoGame") panel = o;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->activeSelf(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Stage, RaceInfo, ::testing::Bool());

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

class FloorScene : public ::testing::TestWithParam<const char*> {};

TEST_P(FloorScene, HoldsTheBonusPointsAndAGroundUnderARootTaggedLevel) {
    HeadlessGame game(ExistingPlayer());
    ASSERT_TRUE(game.World().scenes().LoadScene(GetParam(), sk::LoadSceneMode::Additive)) << game.World().scenes().lastError();
    sk::GameObject* root = game.World().FindWithTag("Level");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, GetParam());
    // Gives -1 for a missing group and 0 for an empty one. Both fail the checks below, and the
    // printed number tells which it was.
    auto count = [&](const char* group) {
        sk::Transform* g = root->transform.Find(group);
        return g ? g->childCount() : -1;
    };
    EXPECT_GE(count("RespawnPoints"), 1);
    EXPECT_GE(count("CoinPoints"), 1);
    EXPECT_GE(count("StarFields"), 1);
    EXPECT_GE(count("BasketPoints"), 1);
    EXPECT_GE(count("TrapPoints"), 1);
    for (const char* spot : {"spotLion", "spotTigre", "spotPetitJaguar", "spotPetitJaguar1", "spotLionFemelle"})
        EXPECT_NE(root->transform.Find(std::string("AnimalSpots/") + spot), nullptr) << spot;
    sk::Transform* basket = root->transform.Find("BasketPoints")->GetChild(0);
    EXPECT_EQ(basket->childCount(), 1) << "each basket point's first child is its marker";
    EXPECT_NE(root->transform.Find("Ground"), nullptr);
    EXPECT_NE(game.World().FindWithTag("Ocean"), nullptr);
    EXPECT_NE(game.World().FindWithTag("Finish"), nullptr);
}

// One run for each floor letter. A level whose name starts with a new letter needs its floor scene
// added here as well.
INSTANTIATE_TEST_SUITE_P(Stage, FloorScene, ::testing::Values("A", "B", "C", "D", "E", "F"));

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

TEST(FinishLevel, MenuButtonGoesBackToTheMenu) {
    HeadlessGame game(ExistingPlayer());
    game.RunFrames(1);
    ASSERT_TRUE(game.LoadScene("FinishLevel"));
    game.RunFrames(1);
    sk::GameObject* menu = game.World().Find("CanvasFinish/Panel/PanelBtn/BtnMenu");
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->GetComponent<sk::Button>()->Press());
    ASSERT_TRUE(game.RunUntil([&] { return game.ActiveScene() == "Menu"; }, 2.0));
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// In a race where this client is not the master, a crash must leave no trace locally: no crate
// appears and objectBalanced stays false, whereas a single-player drop sets it. The ASSERT on the
// network role makes sure this is the case being tested.
TEST_F(Stage, RaceDropIsLeftToTheMasterClient) {
    Open(MakeLevel("A1"), true);
    game.RunFrames(2);
    ASSERT_FALSE(game.Boot().network().IsMasterClient());
    camera->BalanceObjectCarCollision(glm::vec3(0, 0, 5), 15.0f);
    for (sk::GameObject* o : game.World().AllObjects()) EXPECT_NE(o->name, "CrashCrate");
    EXPECT_FALSE(camera->objectBalanced());
}

}  // namespace
}  // namespace skarvel::test
