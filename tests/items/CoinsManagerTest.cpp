// The result screen's coin burst: a fixed pool, a burst that flies what the pool holds.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "gamefixture/HeadlessGame.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "items/CoinsManager.h"

namespace skarvel::test {
namespace {

// One row of the burst table: coins made in advance, coins requested, and coins expected to fly.
// The last is the smaller of the first two, so a pool of 3 asked for 7 flies 3.
struct BurstCase {
    const char* name;
    int pool;
    int asked;
    int flown;
};

class CoinBurst : public ::testing::TestWithParam<BurstCase> {};

TEST_P(CoinBurst, ABurstFliesOnlyPooledCoinsAndSkipsTheRest) {
    HeadlessOptions o;
    o.scene = "";
    HeadlessGame game(o);
    sk::World& w = game.World();
    sk::GameObject* target = w.CreateObject("Counter");
    target->transform.SetPosition({5, 4, 0});
    sk::GameObject* obj = w.CreateObject("Coins");
    // The object stays inactive until the fields are set, because activation builds the pool from
    // them: the queue is checked right after SetActive(true), with no frame run between.
    obj->InitActive(false);
    auto* burst = obj->AddComponent<CoinsManager>();
    burst->animatedCoinPrefab = sk::TemplateRef{"Piece"};
    burst->target.Reset(target);
    burst->maxCoins = GetParam().pool;
    burst->minAnimDuration = 0.2f;
    burst->maxAnimDuration = 0.5f;
    burst->spread = 1.0f;
    obj->SetActive(true);
    ASSERT_EQ(burst->coinsQueue.size(), static_cast<size_t>(GetParam().pool));
    for (auto& c : burst->coinsQueue) EXPECT_FALSE(c->activeSelf());

    burst->AddCoins({0, 0, 0}, GetParam().asked);
    // Coins leave the queue inside AddCoins itself: a pool of 10 asked for 7 holds 3 before any
    // frame runs.
    EXPECT_EQ(burst->coinsQueue.size(), static_cast<size_t>(GetParam().pool - GetParam().flown));
    int flying = 0;
    // Waiting and flying coins are both children of the manager's object; being active is what
    // tells a flying one apart.
    for (auto* t : obj->transform.children()) {
        if (!t->gameObject().activeSelf()) continue;
        ++flying;
        // With a spread of 1, a coin starts at most 1 to either side of the given point. The
        // height is not spread, so it is compared exactly.
        EXPECT_LE(std::abs(t->position().x), 1.0f + 1e-4f);
        EXPECT_EQ(t->position().y, 0.0f);
    }
    EXPECT_EQ(flying, GetParam().flown);
    // Longer than the slowest flight of 0.5 s, so no coin is still under way when the pool is
    // counted.
    game.RunFor(0.6);
    // Every flown coin arrived, went back to the pool and counted; skipped ones never come.
    EXPECT_EQ(burst->Coins, GetParam().flown);
    EXPECT_EQ(burst->coinsQueue.size(), static_cast<size_t>(GetParam().pool));
    game.RunFor(1.0);
    EXPECT_EQ(burst->Coins, GetParam().flown);
}

const std::vector<BurstCase> kBurstCases = {
    {"poolBiggerThanBurst", 10, 7, 7},
    {"burstBiggerThanPool", 3, 7, 3},
    {"emptyPool", 0, 7, 0},
};
INSTANTIATE_TEST_SUITE_P(Items, CoinBurst, ::testing::ValuesIn(kBurstCases), [](auto& i) { return i.param.name; });

// Here the burst is started by the Lancer flag, which the component picks up during a frame, and
// not by a direct AddCoins call.
TEST(Items, TheResultScreensRequestStartsOneBurstOfSeven) {
    HeadlessOptions o;
    o.scene = "";
    HeadlessGame game(o);
    sk::World& w = game.World();
    sk::GameObject* obj = w.CreateObject("Coins");
    obj->InitActive(false);
    auto* burst = obj->AddComponent<CoinsManager>();
    burst->animatedCoinPrefab = sk::TemplateRef{"Piece"};
    burst->maxCoins = 12;
    obj->SetActive(true);
    game.RunFrames(3);
    EXPECT_EQ(burst->coinsQueue.size(), 12u) << "no burst before the request";
    burst->Lancer = true;
    game.RunFrames(1);
    EXPECT_TRUE(burst->spawned);
    // Twelve pooled less seven flown.
    EXPECT_EQ(burst->coinsQueue.size(), 5u);
    // The test leaves Lancer as it set it. A repeated burst would push the count past 7 or leave
    // coins missing from the pool.
    game.RunFor(2.0);
    EXPECT_EQ(burst->Coins, 7);
    EXPECT_EQ(burst->coinsQueue.size(), 12u) << "a second burst started";
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// Every pickup, effect and placeholder the floors and the cube hand out loads and shows something.
class ItemTemplate : public ::testing::TestWithParam<const char*> {};

TEST_P(ItemTemplate, LoadsAndShowsSomething) {
    HeadlessOptions o;
    o.scene = "";
    HeadlessGame game(o);
    sk::GameObject* obj = game.World().Instantiate(GetParam(), glm::vec3(0, 0, 0));
    ASSERT_NE(obj, nullptr) << GetParam();
    // A mesh or a particle system is enough, since the table mixes solid items with pure effects.
    const bool looks = !obj->GetComponentsInChildren<sk::MeshRenderer>(true).empty() ||
                       !obj->GetComponentsInChildren<sk::ParticleSystem>(true).empty();
    EXPECT_TRUE(looks) << GetParam() << " is invisible";
    game.RunFrames(2);
}

const char* const kItemTemplates[] = {
    "Piece", "CoinSparkle", "Star", "StarBurst", "StarBurstWhite", "StarPopUp", "Pomme", "Banane", "FruitPop",
    "FruitSplat", "Panier", "BasketBreak", "CubeMagic", "Magnet_P", "Life_P", "Finder_P", "Turbo_P",
    "TimeBonus", "MagnetField", "Lion", "LionFemelle", "Tigre", "PetitJaguar", "PetitJaguar2", "Piege"};
INSTANTIATE_TEST_SUITE_P(Items, ItemTemplate, ::testing::ValuesIn(kItemTemplates), [](auto& i) { return std::string(i.param); });

}  // namespace
}  // namespace skarvel::test
