// The race branches: what one device asks of the room service when racers meet pickups and when
// the floor is filled.

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "items/Panier.h"
#include "items/Ppieces.h"
#include "items/StarsScript.h"
#include "ItemsFixture.h"
#include "RaceNetwork.h"

namespace skarvel::test {
namespace {

// Opens a single-player level, then turns this device into a racer of a room.
class RaceLevel {
public:
    // The level opens as single player, and only then do the service and the race flag arrive.
    // Nothing done while opening reaches the recorder, so its lists start empty for the step under
    // test.
    explicit RaceLevel(bool master, const LevelPtr& level) {
        net.master = master;
        lvl.OpenLevel(level);
        lvl.World().Provide<sk::net::NetworkService>(&net);
        lvl.State().Multijoueur = true;
    }
    ~RaceLevel() {
        // The body of the destructor runs before the members are destroyed, so the level is torn
        // down as single player again. `game` is null if the level never opened.
        if (lvl.game) lvl.State().Multijoueur = false;
    }
    // Declared before `lvl` on purpose: members are destroyed in reverse order, and the world
    // holds a plain pointer to this service. Swapping the two would leave that pointer dangling
    // during teardown.
    RaceNetwork net;   // outlives the level
    ItemsLevel lvl;
};

struct RaceBasketCase {
    const char* name;
    bool master;
    size_t roomBaskets;
};

class RaceBaskets : public ::testing::TestWithParam<RaceBasketCase> {};

// The level asks for two baskets, yet the master client must request four, one for each spawn
// point; another racer's device requests none.
TEST_P(RaceBaskets, TheMasterClientPutsARoomBasketOnEveryPointWhateverTheCount) {
    RaceLevel race(GetParam().master, PlayLevel([](ParametreLevels& l) {
        l.Panier = true;
        l.nombrePanier = 2;
        l.Pomme = true;
        l.Nb_Pomme = 2;
    }));
    ASSERT_NE(race.lvl.bonus, nullptr);
    const size_t localBefore = race.lvl.Count<Panier>();
    race.lvl.bonus->LancementPanier();
    EXPECT_EQ(race.net.Spawned("Panier", true), GetParam().roomBaskets);
    EXPECT_EQ(race.lvl.Count<Panier>(), localBefore) << "a race basket comes from the service, not from here";
    // Request i is compared with point i, so the order counts as well as the positions. With no
    // requests the loop does nothing.
    for (size_t i = 0; i < race.net.spawns.size(); ++i)
        EXPECT_LT(glm::distance(race.net.spawns[i].at, race.lvl.bonus->SpawnPointPanier[i]->transform.position()), 1e-3f);
}

const std::vector<RaceBasketCase> kRaceBasketCases = {
    {"masterAllFour", true, 4},
    {"otherRacerNone", false, 0},
};
INSTANTIATE_TEST_SUITE_P(Items, RaceBaskets, ::testing::ValuesIn(kRaceBasketCases), [](auto& i) { return i.param.name; });

TEST(Items, ARaceDeviceThatIsNotMasterOnlyHidesTheMarkers) {
    RaceLevel race(false, PlayLevel([](ParametreLevels& l) {
        l.Panier = false;
        l.SpawnLife = true;
        l.Animal = l.Lion = true;
    }));
    race.lvl.bonus->Lancement();
    EXPECT_TRUE(race.net.spawns.empty());
    // The first child of each basket point is its marker, which is hidden even though this device
    // spawns nothing.
    for (auto& p : race.lvl.bonus->SpawnPointPanier)
        EXPECT_FALSE(p->transform.children().front()->gameObject().activeSelf());
}

TEST(Items, TheMasterClientPlacesTrapsAndAnimalsThroughTheService) {
    RaceLevel race(true, PlayLevel([](ParametreLevels& l) {
        l.SpawnLife = true;
        l.Animal = l.Lion = l.Tigre = true;
    }));
    // Lions and tigers are switched on and PetitJaguar is not, so the first two must fill all
    // their spots and the third must stay at zero.
    race.lvl.bonus->Lancement();
    // Owned by the master client, unlike the room's baskets.
    EXPECT_EQ(race.net.Spawned("Piege", false), race.lvl.bonus->PositionSpawnPiege.size());
    EXPECT_EQ(race.net.Spawned("Lion", false), race.lvl.bonus->spotLion.size());
    EXPECT_EQ(race.net.Spawned("Tigre", false), race.lvl.bonus->spotTigre.size());
    EXPECT_EQ(race.net.Spawned("PetitJaguar", false), 0u);
    EXPECT_EQ(race.net.Spawned("Lion", true), 0u);
}

struct RaceCoinCase {
    const char* name;
    bool magnet;
    double goneAfter;   // seconds
    bool burst;
};

class RaceCoin : public ::testing::TestWithParam<RaceCoinCase> {};

// In a race the mover's touch is enough to take a coin, which the single-player contact table
// refuses. The magnet decides between instant removal with a sparkle and a delayed one without it.
TEST_P(RaceCoin, ARacersCoinVanishesAtOnceWithItsBurstOrAQuarterSecondLaterUnderTheMagnet) {
    RaceLevel race(true, PlayLevel());
    ItemsLevel& lvl = race.lvl;
    lvl.Magnet()->activeMagnet = GetParam().magnet;
    sk::Ref<sk::GameObject> coin(lvl.Spawn("Piece"));
    lvl.Frames(1);
    const int before = lvl.manager->pieceRecolt;
    coin->GetComponent<Ppieces>()->OnTriggerEnter(lvl.Mover());
    lvl.Frames(1);
    EXPECT_EQ(static_cast<bool>(lvl.World().Find("CoinSparkle")), GetParam().burst);
    if (GetParam().goneAfter > 0.0) {
        EXPECT_TRUE(coin);
        // A second touch while it waits changes nothing.
        coin->GetComponent<Ppieces>()->OnTriggerEnter(lvl.Body());
        // The two runs bracket the delay: for 0.25 s the coin must still be there after about 0.15
        // s and be gone by about 0.3 s.
        lvl.game->RunFor(GetParam().goneAfter - 0.1);
        EXPECT_TRUE(coin);
        lvl.game->RunFor(0.15);
    }
    EXPECT_FALSE(coin);
    EXPECT_EQ(lvl.manager->pieceRecolt, before) << "in a race the racer's character counts coins";
}

const std::vector<RaceCoinCase> kRaceCoinCases = {
    {"withoutMagnet", false, 0.0, true},
    {"underMagnet", true, 0.25, false},
};
INSTANTIATE_TEST_SUITE_P(Items, RaceCoin, ::testing::ValuesIn(kRaceCoinCases), [](auto& i) { return i.param.name; });

TEST(Items, ARacersStarAsksTheMasterClientToRemoveIt) {
    RaceLevel race(false, PlayLevel());
    ItemsLevel& lvl = race.lvl;
    sk::Ref<sk::GameObject> star(lvl.Spawn("Star"));
    auto* script = star->GetComponent<StarsScript>();
    ASSERT_TRUE(script->multi);
    // The star was instantiated locally and not through the service, so the test gives it a
    // network id by hand.
    script->viewId = sk::net::ViewId{7};
    const int before = lvl.manager->starsRecolter;
    script->OnTriggerEnter(lvl.Mover());
    lvl.Frames(1);
    ASSERT_TRUE(star) << "only the master client removes a race star";
    // The touching device hides the star at once, while the object itself waits for the master
    // client.
    EXPECT_FALSE(star->GetComponent<sk::MeshRenderer>()->enabled());
    ASSERT_EQ(race.net.calls.size(), 1u);
    EXPECT_EQ(race.net.calls[0].method, "DestructionByMaster");
    EXPECT_EQ(race.net.calls[0].target, sk::net::RpcTarget::MasterClient);
    EXPECT_EQ(lvl.manager->starsRecolter, before);
    // A device that is not master leaves the removal to the master client.
    script->DestructionByMaster();
    EXPECT_TRUE(race.net.destroyed.empty());
}

// Follows a basket through the whole exchange: the bump sends a request, the answer releases a
// fruit and removes the basket, and a timer brings the replacement. The order of the checks
// matters, because the recorder's lists only grow.
TEST(Items, ARacersBrokenBasketIsReleasedAndReplacedByTheMasterClient) {
    RaceLevel race(true, PlayLevel([](ParametreLevels& l) {
        l.Panier = true;
        l.Pomme = true;
        l.Nb_Pomme = 2;
    }));
    ItemsLevel& lvl = race.lvl;
    // The master client's own copy, as the service would have built it and the manager set it up.
    const glm::vec3 point = lvl.bonus->SpawnPointPanier[0]->transform.position();
    sk::Ref<sk::GameObject> obj(lvl.Spawn("Panier", point));
    auto* basket = obj->GetComponent<Panier>();
    basket->InitialiseObject(true, false, point, lvl.bonus);
    basket->viewId = sk::net::ViewId{42};
    lvl.Frames(1);
    // The collision is built by hand with the character as the other object, so no physics step is
    // needed to break the basket.
    sk::Collision bump;
    bump.gameObject = lvl.hero;
    basket->TotalToucher = 1;
    basket->OnCollisionEnter(bump);
    // The touching device only asks; the master client's copy answers the call.
    ASSERT_EQ(race.net.calls.size(), 1u);
    EXPECT_EQ(race.net.calls[0].method, "SpawnViaServer");
    EXPECT_EQ(race.net.calls[0].target, sk::net::RpcTarget::MasterClient);
    EXPECT_TRUE(race.net.spawns.empty());
    // The recorder does not deliver remote calls, so the test plays the master client's side and
    // calls the method itself.
    basket->SpawnViaServer();
    // Only apples are wanted in this level, so the released fruit must be a "Pomme".
    EXPECT_EQ(race.net.Spawned("Pomme", false), 1u);
    ASSERT_EQ(race.net.destroyed.size(), 1u);
    EXPECT_EQ(race.net.destroyed[0].value, 42);
    // The two runs bracket the respawn time: nothing 0.2 s before it, one basket 0.2 s after it.
    lvl.game->RunFor(lvl.bonus->timeRespawnPanier - 0.2);
    EXPECT_EQ(race.net.Spawned("Panier", false), 0u) << "replaced too early";
    lvl.game->RunFor(0.4);
    // The replacement belongs to the master client, unlike the room's first baskets.
    ASSERT_EQ(race.net.Spawned("Panier", false), 1u);
    EXPECT_EQ(race.net.Spawned("Panier", true), 0u);
    // The apple was recorded first, so the last entry is the replacement, and it must stand on the
    // old basket's point.
    EXPECT_LT(glm::distance(race.net.spawns.back().at, point), 1e-3f);
}

}  // namespace
}  // namespace skarvel::test
