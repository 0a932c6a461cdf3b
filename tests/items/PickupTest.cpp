// Coins, stars, fruit and the magnet field as the character meets them in single player.

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/input/InputCodes.h"
#include "engine/input/ScriptedInput.h"
#include "items/Fruit.h"
#include "items/Panier.h"
#include "items/MagnetEffect.h"
#include "items/Ppieces.h"
#include "items/StarsScript.h"
#include "ItemsFixture.h"

namespace skarvel::test {
namespace {

// --- which contact takes a coin

enum class Toucher { Body, Mover, MagnetColliderOn, MagnetColliderOff, StrangerWithMagnetCollider };

// One row of the contact table: the collider handed to the coin, and whether the coin must go.
struct CoinCase {
    const char* name;
    Toucher by;
    bool taken;
};

class CoinContact : public ::testing::TestWithParam<CoinCase> {};

// The contact is delivered by calling OnTriggerEnter directly. The coin spawns at the fixture's
// far default position, so the character does not touch it on its own and the chosen collider
// alone decides the result.
TEST_P(CoinContact, OnlyTheBodyOrThePullingMagnetsColliderTakesACoin) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    MagnetEffect* magnet = lvl.Magnet();
    ASSERT_NE(magnet, nullptr) << "the character carries no magnet field";
    // The registered collider need not be a capsule: a sphere stands in for a character's extra volume.
    auto* extra = lvl.hero->AddComponent<sk::SphereCollider>();
    // As a small trigger, the extra volume does not push against anything while the level runs.
    extra->isTrigger = true;
    extra->radius = 0.1f;
    sk::GameObject* coinObj = lvl.Spawn("Piece");
    // The Ref turns false once the object is destroyed, whereas the raw pointer would dangle after
    // the coin is taken.
    sk::Ref<sk::GameObject> alive(coinObj);
    lvl.Frames(2);
    auto* coin = coinObj->GetComponent<Ppieces>();
    // Without this precondition, the cases that expect a refusal could pass merely because the
    // coin was not ready to be taken.
    ASSERT_TRUE(coin->disponible);
    const int before = lvl.manager->pieceRecolt;

    sk::Collider* other = nullptr;
    switch (GetParam().by) {
        case Toucher::Body: other = &lvl.Body(); break;
        case Toucher::Mover: other = &lvl.Mover(); break;
        // Both magnet cases register the same collider and touch with it, so activeMagnet is the
        // only difference between taken and refused.
        case Toucher::MagnetColliderOn:
        case Toucher::MagnetColliderOff:
            magnet->activeMagnet = GetParam().by == Toucher::MagnetColliderOn;
            coin->colliderPlayer.Reset(extra);
            other = extra;
            break;
        case Toucher::StrangerWithMagnetCollider: {
            // A pulling magnet elsewhere does not let an untagged volume take the coin.
            magnet->activeMagnet = true;
            sk::Collider& stranger = lvl.Volume("Stranger", "Untagged");
            // The coin knows `extra` but is touched by the stranger, so the pulling magnet is on
            // and only the collider's identity is wrong.
            coin->colliderPlayer.Reset(extra);
            other = &stranger;
            break;
        }
    }
    coin->OnTriggerEnter(*other);
    lvl.Frames(1);
    EXPECT_EQ(lvl.manager->pieceRecolt, before + (GetParam().taken ? 1 : 0));
    EXPECT_EQ(static_cast<bool>(alive), !GetParam().taken);
}

const std::vector<CoinCase> kCoinCases = {
    {"body", Toucher::Body, true},
    {"capsuleMover", Toucher::Mover, false},
    {"magnetColliderWhilePulling", Toucher::MagnetColliderOn, true},
    {"magnetColliderMagnetOff", Toucher::MagnetColliderOff, false},
    {"untaggedStranger", Toucher::StrangerWithMagnetCollider, false},
};
INSTANTIATE_TEST_SUITE_P(Items, CoinContact, ::testing::ValuesIn(kCoinCases), [](auto& i) { return i.param.name; });

// --- the magnet's pull

struct PullCase {
    const char* name;
    bool magnetOn;
    glm::vec3 offset;   // from the field's centre
    bool caught;
};

class MagnetPull : public ::testing::TestWithParam<PullCase> {};

// Nothing calls the coin's contact method here: the running level has to catch the coin, pull it
// and let the character take it. The caught and uncaught cases part ways after the shared checks
// on the field's state.
TEST_P(MagnetPull, CaughtCoinsFlyStraightAtTheFieldAndAreTaken) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    MagnetEffect* magnet = lvl.Magnet();
    ASSERT_NE(magnet, nullptr) << "the character carries no magnet field";
    sk::GameObject* field = &magnet->gameObject();
    // Read once and used as the fixed centre for every later distance; the test gives no input
    // that would move the character.
    const glm::vec3 centre = field->transform.position();
    EXPECT_EQ(magnet->colliderPlayer.get(), static_cast<sk::Collider*>(&lvl.Body()));
    magnet->activeMagnet = GetParam().magnetOn;
    sk::GameObject* coinObj = lvl.Spawn("Piece", centre + GetParam().offset);
    sk::Ref<sk::GameObject> coin(coinObj);
    auto* body = coinObj->GetComponent<sk::Rigidbody>();
    const int before = lvl.manager->pieceRecolt;

    // A few steps: the coin is caught, and its velocity points from where it is to the field.
    lvl.Frames(4);
    ASSERT_EQ(magnet->caughtRigidbodies.size(), GetParam().caught ? 1u : 0u);
    // The test sets only activeMagnet. The field's collider and its bubble object must have
    // followed that flag within the four frames.
    EXPECT_EQ(field->GetComponent<sk::SphereCollider>()->enabled(), GetParam().magnetOn);
    EXPECT_EQ(magnet->bulleMagnet->activeSelf(), GetParam().magnetOn);
    if (!GetParam().caught) {
        // A coin out of reach or facing an idle magnet must hold its place for another sixty
        // frames, which also shows that it does not fall.
        lvl.Frames(60);
        ASSERT_TRUE(coin);
        EXPECT_NEAR(glm::distance(coin->transform.position(), centre + GetParam().offset), 0.0f, 1e-3f);
        EXPECT_EQ(lvl.manager->pieceRecolt, before);
        return;
    }
    ASSERT_TRUE(coin);
    // Catching a coin also gives it the character's body as colliderPlayer, the collider it
    // recognises while the magnet pulls.
    EXPECT_EQ(coinObj->GetComponent<Ppieces>()->colliderPlayer.get(), static_cast<sk::Collider*>(&lvl.Body()));
    const glm::vec3 to = glm::normalize(centre - coin->transform.position());
    // A dot product above 0.99 allows about 8 degrees between the velocity and the line to the
    // centre.
    EXPECT_GT(glm::dot(glm::normalize(body->velocity), to), 0.99f);
    const float speed = glm::length(body->velocity);
    // The pull is proportional to distance, so a coin slows as it comes closer: at 6 units the
    // expected speed is 0.12 times magnetForce. The margin below leaves room for the distance
    // covered between setting the velocity and reading it.
    const float expected = 0.02f * magnet->magnetForce * glm::distance(centre, coin->transform.position());
    EXPECT_NEAR(speed, expected, expected * 0.25f + 0.05f);
    ASSERT_TRUE(lvl.game->RunUntil([&] { return !coin; }, 5.0)) << "the pulled coin never reached the character";
    EXPECT_EQ(lvl.manager->pieceRecolt, before + 1);
}

// The rows bracket the reach of the field: 6.5 units out is caught and 9 is not. The first row
// lies 2.5 away and the third about 4.7. The last row repeats the first row's offset, so only the
// switch differs.
const std::vector<PullCase> kPullCases = {
    {"near", true, {1.5f, 0.0f, 2.0f}, true},
    {"edgeOfField", true, {0.0f, 0.0f, 6.5f}, true},
    {"behindAndAbove", true, {-3.0f, 2.0f, -3.0f}, true},
    {"outsideField", true, {0.0f, 0.0f, 9.0f}, false},
    {"magnetOff", false, {1.5f, 0.0f, 2.0f}, false},
};
INSTANTIATE_TEST_SUITE_P(Items, MagnetPull, ::testing::ValuesIn(kPullCases), [](auto& i) { return i.param.name; });

TEST(Items, MagnetPullsCoinsOnlyNotStars) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    MagnetEffect* magnet = lvl.Magnet();
    ASSERT_NE(magnet, nullptr);
    sk::GameObject* field = &magnet->gameObject();
    const glm::vec3 centre = field->transform.position();
    magnet->activeMagnet = true;
    sk::GameObject* star = lvl.Spawn("Star", centre + glm::vec3(0, 0, 4));
    // The star gets a body of its own, so an empty caught list cannot be explained by a missing
    // Rigidbody. At 4 units it is also well within the distance at which coins are caught.
    star->AddComponent<sk::Rigidbody>()->useGravity = false;
    lvl.Frames(30);
    EXPECT_TRUE(field->GetComponent<MagnetEffect>()->caughtRigidbodies.empty());
}

TEST(Items, StarReportsToTheLevelManagerAndGoes) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    sk::Ref<sk::GameObject> star(lvl.Spawn("Star"));
    lvl.Frames(1);
    const int before = lvl.manager->starsRecolter;
    // No frame runs between the two calls, so the star object still exists at the second one and
    // the script itself has to refuse it.
    star->GetComponent<StarsScript>()->OnTriggerEnter(lvl.Mover());
    // The same contact reported twice in one step counts once.
    star->GetComponent<StarsScript>()->OnTriggerEnter(lvl.Body());
    lvl.Frames(1);
    EXPECT_EQ(lvl.manager->starsRecolter, before + 1);
    EXPECT_FALSE(star);
}

// --- fruit

struct FruitCase {
    const char* name;
    const char* tpl;
    int pommeDone, bananeDone;   // already counted
    bool taken;
};

class FruitContact : public ::testing::TestWithParam<FruitCase> {};

// The level wants two of each fruit, and a fruit is taken only while its own count is below that
// number. A refused fruit goes through two later stages: its collider is switched off first, and
// the object is removed only after a further delay.
TEST_P(FruitContact, AFruitTheLevelStillWantsIsCountedOtherwiseItStaysAndLaterFades) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel([](ParametreLevels& l) {
        l.Pomme = l.Banane = true;
        l.Nb_Pomme = 2;
        l.Nb_Banane = 2;
    })));
    // The counts are written after the level has opened, which puts it straight into the state the
    // row describes without collecting anything.
    lvl.manager->nombre_Pomme = GetParam().pommeDone;
    lvl.manager->nombre_Banane = GetParam().bananeDone;
    sk::Ref<sk::GameObject> obj(lvl.Spawn(GetParam().tpl));
    lvl.Frames(1);
    Fruit* fruit = obj->GetComponent<Fruit>();
    fruit->OnTriggerEnter(lvl.Body());
    lvl.Frames(1);
    const bool pomme = std::string(GetParam().tpl) == "Pomme";
    // Only the counter of the touched kind may move; the other must keep the value it was given.
    EXPECT_EQ(lvl.manager->nombre_Pomme, GetParam().pommeDone + (GetParam().taken && pomme ? 1 : 0));
    EXPECT_EQ(lvl.manager->nombre_Banane, GetParam().bananeDone + (GetParam().taken && !pomme ? 1 : 0));
    EXPECT_EQ(static_cast<bool>(obj), !GetParam().taken);
    if (GetParam().taken) return;

    // Left where it is, it can still be taken later; its lifetime still runs out.
    EXPECT_TRUE(fruit->disponible);
    // The fruit's name is the first three letters of its template: "Pom" or "Ban".
    EXPECT_EQ(fruit->nomDuFruit, std::string(GetParam().tpl).substr(0, 3));
    // Just past its lifetime the fruit has faded but the object must still exist, since the next
    // lines read its collider.
    lvl.game->RunFor(fruit->time + 0.1);
    ASSERT_TRUE(obj);
    EXPECT_FALSE(fruit->colid->enabled()) << "the fruit should have faded";
    lvl.game->RunFor(lvl.bonus->timeRespawnPanier + 2.1);
    EXPECT_FALSE(obj) << "the faded fruit should be gone";
}

// In the refused rows the other fruit is still wanted: with 2 apples and 0 bananas counted, an
// apple stays. A check on the combined total would wrongly take it.
const std::vector<FruitCase> kFruitCases = {
    {"appleWanted", "Pomme", 0, 2, true},
    {"appleCountComplete", "Pomme", 2, 0, false},
    {"bananaWanted", "Banane", 2, 1, true},
    {"bananaCountComplete", "Banane", 0, 2, false},
};
INSTANTIATE_TEST_SUITE_P(Items, FruitContact, ::testing::ValuesIn(kFruitCases), [](auto& i) { return i.param.name; });

TEST(Items, FruitSmashedByThePlayerGoesWithoutCounting) {
    ItemsLevel lvl;
    // Three apples are wanted and none is counted, so the zero at the end cannot come from a full
    // quota.
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel([](ParametreLevels& l) { l.Pomme = true; l.Nb_Pomme = 3; })));
    sk::Ref<sk::GameObject> obj(lvl.Spawn("Pomme"));
    lvl.Frames(1);
    obj->GetComponent<Fruit>()->AjouterAuCercle = true;
    obj->GetComponent<Fruit>()->AutoDestruction(true);
    lvl.Frames(1);
    EXPECT_FALSE(obj);
    EXPECT_EQ(lvl.manager->nombre_Pomme, 0);
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// The pull tests set activeMagnet by hand; this one goes through the button handler, which has to
// find the character's own field.
TEST(Items, TheMagnetButtonSwitchesTheCharactersFieldOnAndItPullsACoin) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel()));
    MagnetEffect* magnet = lvl.Magnet();
    ASSERT_NE(magnet, nullptr);
    auto* buttons = lvl.World().FindObjectOfType<ButtonEvent>(true);
    ASSERT_NE(buttons, nullptr);
    buttons->ActiveMagnet();
    EXPECT_TRUE(magnet->activeMagnet);
    // About 4.5 units from the field, inside the distance at which coins are caught.
    sk::Ref<sk::GameObject> coin(lvl.Spawn("Piece", magnet->transform().position() + glm::vec3(2, 0, 4)));
    const int before = lvl.manager->pieceRecolt;
    ASSERT_TRUE(lvl.game->RunUntil([&] { return !coin; }, 3.0));
    EXPECT_EQ(lvl.manager->pieceRecolt, before + 1);
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

// The real thing: the character runs up the course through a coin, a star, a basket and the
// apple the basket lets go.
TEST(Items, ARunningCharacterTakesWhatLiesOnItsWay) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(PlayLevel([](ParametreLevels& l) {
        l.Pomme = true;
        l.Nb_Pomme = 3;
    })));
    const glm::vec3 start = lvl.hero->transform.position();
    // The pickups lie at 4, 8 and 13 units along z, so the character meets the coin, then the
    // star, then the basket. The offsets are relative to where it stands, not to the world's
    // origin.
    sk::Ref<sk::GameObject> coin(lvl.Spawn("Piece", start + glm::vec3(0, 1, 4)));
    sk::Ref<sk::GameObject> star(lvl.Spawn("Star", start + glm::vec3(0, 1, 8)));
    sk::Ref<sk::GameObject> basketObj(lvl.Spawn("Panier", start + glm::vec3(0, 0, 13)));
    sk::Ref<Panier> basket(basketObj->GetComponent<Panier>());
    // The basket is spawned by hand, so the test also does the setup and passes the bonus manager.
    basket->InitialiseObject(true, false, basketObj->transform.position(), lvl.bonus);
    // One touch left: the first bump breaks the basket.
    basket->TotalToucher = 1;
    const int coins = lvl.manager->pieceRecolt, stars = lvl.manager->starsRecolter;

    lvl.game->Input()->Press(sk::Key::Up);
    // The apple is the last link of the chain, so the run stops when it is counted, or after six
    // seconds if something on the way fails.
    const bool done = lvl.game->RunUntil([&] { return lvl.manager->nombre_Pomme > 0; }, 6.0);
    lvl.game->Input()->Release(sk::Key::Up);
    EXPECT_FALSE(coin);
    EXPECT_EQ(lvl.manager->pieceRecolt, coins + 1);
    EXPECT_FALSE(star);
    EXPECT_EQ(lvl.manager->starsRecolter, stars + 1);
    // A broken basket may already be destroyed or merely be marked unavailable. The Ref is tested
    // first so that a destroyed one is not dereferenced.
    ASSERT_TRUE(!basket || !basket->Disponible) << "the character never broke the basket; it stands at z "
                                                << lvl.hero->transform.position().z;
    EXPECT_TRUE(done) << "the released apple was never taken";
}

}  // namespace
}  // namespace skarvel::test
