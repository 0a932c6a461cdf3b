// The floor's bonus manager: the lake's look, magic cubes and time pickups on their schedules,
// and the boosters a cube hands out.

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "items/CubeMagic.h"
#include "ItemsFixture.h"

namespace skarvel::test {
namespace {

// --- the lake

struct LakeCase {
    const char* name;
    const char* level;
    bool lava;
};

class LakeLook : public ::testing::TestWithParam<LakeCase> {};

TEST_P(LakeLook, TheLakeIsLavaOrWaterAsTheFloorSays) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel([](ParametreLevels& l) { l.Level = GetParam().level; })));
    EXPECT_EQ(lvl.bonus->LacLave, GetParam().lava);
    // A floor's objects sit under its letter, the first character of the level name: E1 gives
    // E/Lake.
    const std::string floor(1, GetParam().level[0]);
    sk::GameObject* lake = lvl.World().Find(floor + "/Lake");
    ASSERT_NE(lake, nullptr);
    const sk::Color c = lake->GetComponent<sk::MeshRenderer>()->material.color;
    // Lava glows red-orange, water is blue.
    if (GetParam().lava) {
        EXPECT_GT(c.r, c.b);
    } else {
        EXPECT_GT(c.b, c.r);
    }
    // The tag stays Ocean for lava as well as water, so code that goes by tag sees the same lake.
    EXPECT_EQ(lake->tag, "Ocean");
}

const std::vector<LakeCase> kLakeCases = {
    {"waterFloorA", "A2", false},
    {"lavaFloorE", "E1", true},
    {"waterFloorF", "F3", false},
};
INSTANTIATE_TEST_SUITE_P(Items, LakeLook, ::testing::ValuesIn(kLakeCases), [](auto& i) { return i.param.name; });

// --- schedules

enum class Drop { Cube, Time };

struct ScheduleCase {
    const char* name;
    Drop drop;
    // The fields it sets are named as percentages, but in these cases it acts as a switch: 1 drops
    // on each period just as 100 does, while 0 and -5 drop nothing.
    int gate;
    std::vector<size_t> counts;   // placed so far: at once, then after each period
};

class BonusSchedule : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(BonusSchedule, OneDropAtOnceThenOnePerPeriodWithinTheStarFields) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    constexpr int kPeriod = 4;
    // Cubes are counted by component, time pickups by tag, which the TimeBonus template has to
    // carry.
    auto placed = [&] {
        if (GetParam().drop == Drop::Cube) return lvl.Count<CubeMagic>();
        return lvl.World().FindGameObjectsWithTag("BoosterTime").size();
    };
    ASSERT_EQ(placed(), 0u) << "nothing drops before its schedule starts";
    if (GetParam().drop == Drop::Cube) {
        // The settings go in before BalanceCube() starts the schedule. The run lasts 0.05 + 2 * 4
        // = 8.05 s, well short of the 100 s lifetime, so no drop expires and the count can just
        // grow.
        lvl.bonus->PourcentageRandom = GetParam().gate;
        lvl.bonus->TimeToSpawn = kPeriod;
        lvl.bonus->TimeDestroy = 100;
        lvl.bonus->BalanceCube();
    } else {
        // The settings for time pickups lie on the booster, though their schedule is started from
        // the bonus manager.
        lvl.booster->timerGO = sk::TemplateRef{"TimeBonus"};
        lvl.booster->PourcentageRandomTimer = GetParam().gate;
        lvl.booster->TimeToSpawnTimer = kPeriod;
        lvl.booster->TimeDestroyTimer = 100;
        lvl.bonus->BalanceTime();
    }
    // Read after the schedule has started but before the game runs: the first drop needs the game
    // to run, so it is not in this number yet.
    const int cubesBefore = lvl.booster->nombreCubeMagic;
    // The small lead puts each look just after a drop is due, at 0.05, 4.05 and 8.05 s, not right
    // on the edge.
    lvl.game->RunFor(0.05);
    for (size_t i = 0; i < GetParam().counts.size(); ++i) {
        if (i > 0) lvl.game->RunFor(kPeriod);
        EXPECT_EQ(placed(), GetParam().counts[i]) << "after " << i << " periods";
    }
    if (GetParam().drop == Drop::Cube) {
        EXPECT_EQ(lvl.booster->nombreCubeMagic, cubesBefore + static_cast<int>(GetParam().counts.back()));
    }
    // Every drop lies inside one of the star fields, on its height.
    std::vector<sk::GameObject*> drops;
    if (GetParam().drop == Drop::Cube)
        for (auto* c : lvl.World().FindObjectsOfType<CubeMagic>()) drops.push_back(&c->gameObject());
    else
        drops = lvl.World().FindGameObjectsWithTag("BoosterTime");
    for (sk::GameObject* d : drops) {
        const glm::vec3 p = d->transform.position();
        bool inside = false;
        for (auto& f : lvl.bonus->champsStars) {
            // Fields are taken as boxes along the axes with the scale as full width: a centre of
            // 10 and a scale of 6 accept x from 7 to 13. The height must match the centre's. The
            // 1e-3 covers rounding.
            const glm::vec3 c = f->transform.position(), s = f->transform.lossyScale();
            inside |= std::abs(p.x - c.x) <= s.x / 2 + 1e-3f && std::abs(p.z - c.z) <= s.z / 2 + 1e-3f &&
                      std::abs(p.y - c.y) < 1e-3f;
        }
        EXPECT_TRUE(inside) << d->name << " dropped outside every star field";
    }
}

const std::vector<ScheduleCase> kScheduleCases = {
    {"cubeGateZero", Drop::Cube, 0, {0, 0, 0}},
    {"cubeGateNegative", Drop::Cube, -5, {0, 0}},
    {"cubeGateOne", Drop::Cube, 1, {1, 2, 3}},
    {"cubeGateHundred", Drop::Cube, 100, {1, 2, 3}},
    {"timeGateZero", Drop::Time, 0, {0, 0, 0}},
    {"timeGatePositive", Drop::Time, 30, {1, 2, 3}},
};
INSTANTIATE_TEST_SUITE_P(Items, BonusSchedule, ::testing::ValuesIn(kScheduleCases), [](auto& i) { return i.param.name; });

TEST(Items, AnUntakenCubeGoesAfterItsTimeAndLeavesTheCount) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    lvl.bonus->PourcentageRandom = 10;
    lvl.bonus->TimeDestroy = 3;
    // Long enough that no second cube comes during the test, so the count can fall back to zero.
    lvl.bonus->TimeToSpawn = 1000;
    const int before = lvl.booster->nombreCubeMagic;
    lvl.bonus->BalanceCube();
    lvl.game->RunFor(0.05);
    ASSERT_EQ(lvl.Count<CubeMagic>(), 1u);
    EXPECT_EQ(lvl.booster->nombreCubeMagic, before + 1);
    // That makes 3.15 s in all, just past the 3 s lifetime.
    lvl.game->RunFor(3.1);
    EXPECT_EQ(lvl.Count<CubeMagic>(), 0u);
    EXPECT_EQ(lvl.booster->nombreCubeMagic, before);
}

TEST(Items, AStageWithoutStarFieldsDropsNothing) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    lvl.bonus->champsStars.clear();
    // With star fields these settings would drop cubes at 0, 1 and 2 s, so the zero below comes
    // from the missing fields.
    lvl.bonus->PourcentageRandom = 10;
    lvl.bonus->TimeToSpawn = 1;
    lvl.bonus->BalanceCube();
    lvl.game->RunFor(2.5);
    EXPECT_EQ(lvl.Count<CubeMagic>(), 0u);
}

// --- what a cube hands out

enum class Booster { Magnet, Life, Finder, Turbo, None };

struct RewardCase {
    const char* name;
    const char* reward;
    Booster grants;
};

class CubeReward : public ::testing::TestWithParam<RewardCase> {};

TEST_P(CubeReward, TheRewardNameGrantsItsBoosterAndShowsItsButton) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    ButtonEvent* buttons = lvl.bonus->GestionBtn.get();
    ASSERT_NE(buttons, nullptr);
    // The buttons are hidden first, so one that shows afterwards was shown by the reward.
    for (auto* b : {&buttons->BtnMagnet, &buttons->BtnFinder, &buttons->BtnTurbo}) (*b)->SetActive(false);
    GestionGame& g = lvl.State();
    const int magnet = g.Magnet, finder = g.Finder, turbo = g.Turbo, vie = lvl.manager->Vie;

    lvl.bonus->ConfirmeGetMagicCube(GetParam().reward);
    lvl.Frames(1);
    const Booster k = GetParam().grants;
    // The comparison adds 1 or 0, so these lines check the granted booster and also that the
    // others stay put.
    EXPECT_EQ(g.Magnet, magnet + (k == Booster::Magnet));
    EXPECT_EQ(g.Finder, finder + (k == Booster::Finder));
    EXPECT_EQ(g.Turbo, turbo + (k == Booster::Turbo));
    EXPECT_EQ(static_cast<int>(lvl.manager->Vie), vie + (k == Booster::Life));
    EXPECT_EQ(buttons->BtnMagnet->activeSelf(), k == Booster::Magnet);
    EXPECT_EQ(buttons->BtnFinder->activeSelf(), k == Booster::Finder);
    EXPECT_EQ(buttons->BtnTurbo->activeSelf(), k == Booster::Turbo);
}

// Names must match whole: Magnet_P(Clone), the magnet's name with a suffix, grants nothing, just
// like an unknown name. A caller has to pass the template's name and not that of a spawned copy.
const std::vector<RewardCase> kRewardCases = {
    {"magnet", "Magnet_P", Booster::Magnet},
    {"lifeShowsNoButton", "Life_P", Booster::Life},
    {"finder", "Finder_P", Booster::Finder},
    {"turbo", "Turbo_P", Booster::Turbo},
    {"spawnedCopyName", "Magnet_P(Clone)", Booster::None},
    {"unknown", "Shield_P", Booster::None},
};
INSTANTIATE_TEST_SUITE_P(Items, CubeReward, ::testing::ValuesIn(kRewardCases), [](auto& i) { return i.param.name; });

TEST(Items, ATakenCubeGrantsOneBoosterOnceAndLeavesTheCount) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    lvl.bonus->PourcentageRandom = 1;
    lvl.bonus->TimeToSpawn = 1000;
    lvl.bonus->TimeDestroy = 100;
    const int before = lvl.booster->nombreCubeMagic;
    lvl.bonus->BalanceCube();
    lvl.game->RunFor(0.05);
    auto cubes = lvl.World().FindObjectsOfType<CubeMagic>();
    ASSERT_EQ(cubes.size(), 1u);
    sk::Ref<CubeMagic> cube(cubes[0]);
    EXPECT_EQ(cube->Gestionneur.get(), lvl.bonus);
    GestionGame& g = lvl.State();
    // Which booster the cube holds is not fixed here, so the four stocks are summed: the sum must
    // rise by 1 whichever it is.
    const int stock = g.Magnet + g.Finder + g.Turbo + lvl.manager->Vie;
    // The cube is still there until a frame has run, so the second call reaches it too, and the
    // cube must remember that it was taken.
    cube->OnTriggerEnter(lvl.Mover());
    cube->OnTriggerEnter(lvl.Body());   // a second volume in the same step takes nothing more
    lvl.Frames(1);
    EXPECT_FALSE(cube);
    EXPECT_EQ(g.Magnet + g.Finder + g.Turbo + lvl.manager->Vie, stock + 1);
    EXPECT_EQ(lvl.booster->nombreCubeMagic, before);
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// --- animals and traps

struct FillCase {
    const char* name;
    bool animal, lion, tigre, jaguar, jaguar1, lionne, traps;
};

class StageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(StageFill, EachFlaggedAnimalKindStandsOnEverySpotAndTrapsOnEveryTrapPoint) {
    const FillCase c = GetParam();
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    ASSERT_TRUE(lvl.World().FindGameObjectsWithTag("Animal").empty());
    // Filled again on the level's new flags and looked at before anything has moved: what an
    // animal or a trap then does on this floor is its own business.
    ParametreLevels& l = *lvl.State().Actuel_Level;
    l.Animal = c.animal;
    l.Lion = c.lion;
    l.Tigre = c.tigre;
    l.PetitJaguar = c.jaguar;
    l.PetitJaguar1 = c.jaguar1;
    l.LionFemelle = c.lionne;
    // Traps hang on SpawnLife, whatever its name suggests.
    l.SpawnLife = c.traps;
    GestionneurBonus& b = *lvl.bonus;
    b.Lancement();
    // Ties a template name to its flag and its spots. The numbers differ for one pair:
    // PetitJaguar1 and spotPetitJaguar1 go with the template PetitJaguar2.
    struct Kind { const char* tpl; bool on; const std::vector<sk::Ref<sk::GameObject>>* spots; };
    const Kind kinds[] = {{"Lion", c.lion, &b.spotLion}, {"Tigre", c.tigre, &b.spotTigre},
                          {"PetitJaguar", c.jaguar, &b.spotPetitJaguar}, {"PetitJaguar2", c.jaguar1, &b.spotPetitJaguar1},
                          {"LionFemelle", c.lionne, &b.spotLionFemelle}};
    auto at = [&](const std::string& name, const glm::vec3& p) {
        // Objects on their way out are skipped, and the name has to match exactly, so a spawned
        // object must carry the template's bare name.
        for (sk::GameObject* o : lvl.World().AllObjects())
            if (!o->destroying() && o->name == name && glm::distance(o->transform.position(), p) < 1e-3f) return true;
        return false;
    };
    size_t expected = 0;
    for (const Kind& k : kinds) {
        // Without spots the loop below would check nothing and pass.
        ASSERT_FALSE(k.spots->empty()) << k.tpl << " has no spots on this floor";
        for (auto& spot : *k.spots)
            EXPECT_EQ(at(k.tpl, spot->transform.position()), c.animal && k.on) << k.tpl;
        // Both flags are needed: with Animal off, five kinds switched on still give 0. The total
        // then shows that no further animal stands away from the spots.
        if (c.animal && k.on) expected += k.spots->size();
    }
    EXPECT_EQ(lvl.World().FindGameObjectsWithTag("Animal").size(), expected);
    // Traps do not depend on the Animal flag: the trapsOnly case places them with no animals at
    // all.
    for (auto& point : b.PositionSpawnPiege) EXPECT_EQ(at("Piege", point->transform.position()), c.traps);
}

const std::vector<FillCase> kFillCases = {
    {"nothing", false, false, false, false, false, false, false},
    {"kindsWithoutTheAnimalFlag", false, true, true, true, true, true, false},
    {"lionsAndLionesses", true, true, false, false, false, true, false},
    {"everyKindAndTraps", true, true, true, true, true, true, true},
    {"trapsOnly", false, false, false, false, false, false, true},
};
INSTANTIATE_TEST_SUITE_P(Items, StageFill, ::testing::ValuesIn(kFillCases), [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
