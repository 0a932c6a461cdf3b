// Baskets: how many the floor gets, how they break, what they release and how they come back.

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "items/Fruit.h"
#include "items/Panier.h"
#include "ItemsFixture.h"

namespace skarvel::test {
namespace {

// Counts follow the flags, so a fruit that is off also has a count of zero; with both off the
// baskets have nothing to release.
LevelPtr BasketLevel(bool panier, int nombre, bool pomme = true, bool banane = false) {
    return PlayLevel([=](ParametreLevels& l) {
        l.Panier = panier;
        l.nombrePanier = nombre;
        l.Pomme = pomme;
        l.Nb_Pomme = pomme ? 3 : 0;
        l.Banane = banane;
        l.Nb_Banane = banane ? 3 : 0;
    });
}

// Baskets are matched by place. One that is broken and hidden but not yet destroyed is still found
// here, which the no-fruit case relies on.
std::vector<Panier*> BasketsAt(ItemsLevel& lvl, const glm::vec3& at) {
    std::vector<Panier*> out;
    for (Panier* p : lvl.World().FindObjectsOfType<Panier>())
        if (glm::distance(p->transform().position(), at) < 1e-3f) out.push_back(p);
    return out;
}

// --- how many baskets a floor gets

struct PlacementCase {
    const char* name;
    bool panier;
    int nombrePanier;   // baskets asked for; kAllPoints: as many as the floor has points, plus `extra`
    int extra;
    bool markersShown;
};
constexpr int kAllPoints = -1;

class BasketPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(BasketPlacement, TheFirstPointsGetBasketsTheRestAreSwitchedOff) {
    const PlacementCase c = GetParam();
    // The floor's own points say how many "all" is; the level asks before the floor opens.
    size_t pointCount = 0;
    {
        // The scope closes this level before the measured one opens, so the two games do not exist
        // side by side.
        ItemsLevel look;
        ASSERT_NO_FATAL_FAILURE(look.OpenLevel(BasketLevel(false, 0)));
        pointCount = look.bonus->SpawnPointPanier.size();
    }
    ASSERT_GE(pointCount, 3u) << "the floor needs a few basket points for this test";
    // With 4 points and an extra of 5, for example, 9 baskets are asked for, and the 5 too many
    // must come to nothing.
    const int asked = c.nombrePanier == kAllPoints ? static_cast<int>(pointCount) + c.extra : c.nombrePanier;

    ItemsLevel run;
    ASSERT_NO_FATAL_FAILURE(run.OpenLevel(BasketLevel(c.panier, asked)));
    const auto& points = run.bonus->SpawnPointPanier;
    size_t total = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        ASSERT_TRUE(points[i]);
        const bool wanted = c.panier && static_cast<int>(i) < asked;
        const bool basket = !BasketsAt(run, points[i]->transform.position()).empty();
        EXPECT_EQ(basket, wanted) << "point " << i;
        // Where the level has baskets, points without one are switched off; where it has none, the
        // points stay on and just their markers are hidden.
        EXPECT_EQ(points[i]->activeSelf(), wanted || !c.panier) << "point " << i;
        // The marker must be the point's first child. Its own flag is read, so a switched-off
        // point does not make its marker count as hidden.
        sk::GameObject& marker = points[i]->transform.children().front()->gameObject();
        EXPECT_EQ(marker.activeSelf(), c.markersShown) << "marker " << i;
        total += basket;
    }
    // No basket may stand anywhere but on a point.
    EXPECT_EQ(run.Count<Panier>(), total);
}

const std::vector<PlacementCase> kPlacementCases = {
    {"twoOfTheFloorsPoints", true, 2, 0, true},
    {"everyPoint", true, kAllPoints, 0, true},
    {"moreAskedThanPoints", true, kAllPoints, 5, true},
    {"noneAsked", true, 0, 0, true},
    {"levelWithoutBaskets", false, 2, 0, false},
};
INSTANTIATE_TEST_SUITE_P(Items, BasketPlacement, ::testing::ValuesIn(kPlacementCases), [](auto& i) { return i.param.name; });

// --- hits

struct HitCase {
    const char* name;
    int totalToucher;
    int hitsBeforeBreak;   // hits that redden and swell without breaking
};

class BasketHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(BasketHits, EachHitReddensAndSwellsTheLastBreaksAndReleasesAFruit) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(BasketLevel(true, 1)));
    const glm::vec3 point = lvl.bonus->SpawnPointPanier[0]->transform.position();
    auto found = BasketsAt(lvl, point);
    ASSERT_EQ(found.size(), 1u);
    Panier* basket = found[0];
    basket->TotalToucher = GetParam().totalToucher;
    ASSERT_TRUE(basket->colorMateriel);
    const sk::Color firstColour = basket->colorMateriel->material.color;
    const glm::vec3 firstScale = basket->colorMateriel->transform().localScale;

    sk::Collision bump;
    bump.gameObject = lvl.hero;
    // Something that is not the character does nothing.
    sk::Collision other;
    other.gameObject = &lvl.Volume("Crate", "Obstacle").gameObject();
    basket->OnCollisionEnter(other);
    EXPECT_EQ(basket->Toucher, 0);

    float grow = 1.0f;
    for (int hit = 1; hit <= GetParam().hitsBeforeBreak; ++hit) {
        basket->OnCollisionEnter(bump);
        // The swelling compounds: three hits give 1.325, about 1.756 and about 2.326 times the
        // first size.
        grow *= 1.325f;
        EXPECT_EQ(basket->Toucher, hit);
        // The hit that reaches TotalToucher reddens and swells like the others and also breaks:
        // with 3, hits 1 and 2 leave Disponible true and hit 3 clears it.
        const bool last = hit == GetParam().totalToucher;
        EXPECT_EQ(basket->Disponible, !last) << "hit " << hit;
        EXPECT_EQ(basket->colorMateriel->material.color, basket->Rouge) << "hit " << hit;
        EXPECT_NEAR(basket->colorMateriel->transform().localScale.x, firstScale.x * grow, 1e-4f) << "hit " << hit;
    }
    // With a total of 0 the first hit breaks the basket straight away: it is not counted, and
    // colour and scale keep their first values.
    if (GetParam().totalToucher == 0) {
        basket->OnCollisionEnter(bump);
        EXPECT_FALSE(basket->Disponible);
        EXPECT_EQ(basket->Toucher, 0);
        EXPECT_EQ(basket->colorMateriel->material.color, firstColour);
        EXPECT_EQ(basket->colorMateriel->transform().localScale, firstScale);
    }
    ASSERT_FALSE(basket->Disponible);
    // A broken basket takes no more hits.
    basket->OnCollisionEnter(bump);
    EXPECT_EQ(basket->Toucher, GetParam().totalToucher);

    lvl.Frames(1);
    auto fruits = lvl.World().FindObjectsOfType<Fruit>();
    // One fruit, though the basket was hit once more after breaking. Apples are the sole fruit
    // switched on, hence the name below.
    ASSERT_EQ(fruits.size(), 1u);
    EXPECT_EQ(fruits[0]->nomDuFruit, "Pom");
    EXPECT_LT(glm::distance(fruits[0]->transform().position(), point), 1e-3f);
}

const std::vector<HitCase> kHitCases = {
    {"breaksOnFirstHit", 0, 0},
    {"threeHits", 3, 3},
};
INSTANTIATE_TEST_SUITE_P(Items, BasketHits, ::testing::ValuesIn(kHitCases), [](auto& i) { return i.param.name; });

// --- replacement

struct ReplaceCase {
    const char* name;
    bool pomme, banane;
    // Template names in the order the basket lists them, apples before bananas.
    std::vector<std::string> spawnable;
};

class BasketReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(BasketReplace, ABrokenBasketComesBackAtItsPointWithTheSameFruitChoice) {
    ItemsLevel lvl;
    ASSERT_NO_FATAL_FAILURE(lvl.OpenLevel(BasketLevel(true, 2, GetParam().pomme, GetParam().banane)));
    // The second of two points, so a replacement put at the first one would be noticed.
    const glm::vec3 point = lvl.bonus->SpawnPointPanier[1]->transform.position();
    // A Ref turns empty when its basket is destroyed, which the check further down needs; a plain
    // pointer would dangle. at(0) throws if no basket stands there.
    sk::Ref<Panier> basket(BasketsAt(lvl, point).at(0));
    std::vector<std::string> names;
    for (auto& t : basket->ObjectSpawnable) names.push_back(t.name);
    EXPECT_EQ(names, GetParam().spawnable);

    sk::Collision bump;
    bump.gameObject = lvl.hero;
    basket->TotalToucher = 1;
    basket->OnCollisionEnter(bump);
    lvl.game->RunFor(0.6);
    if (GetParam().spawnable.empty()) {
        // Nothing to release: the broken basket stays, hidden, and no new one comes.
        ASSERT_TRUE(basket);
        EXPECT_FALSE(basket->GetComponent<sk::Collider>()->enabled());
        // Waits until a second after a replacement would have been due.
        lvl.game->RunFor(lvl.bonus->timeRespawnPanier + 1.0);
        EXPECT_EQ(BasketsAt(lvl, point).size(), 1u);
        EXPECT_EQ(lvl.Count<Fruit>(), 0u);
        return;
    }
    EXPECT_FALSE(basket) << "the broken basket should be gone half a second later";
    EXPECT_TRUE(BasketsAt(lvl, point).empty());
    // The respawn time counts from the break. 0.6 s have gone by, so this stops 0.2 s before it is
    // due and the 0.4 s below end 0.2 s after: with a time of 10, the two looks fall at 9.8 and
    // 10.2.
    lvl.game->RunFor(lvl.bonus->timeRespawnPanier - 0.6 - 0.2);
    EXPECT_TRUE(BasketsAt(lvl, point).empty()) << "replaced too early";
    lvl.game->RunFor(0.4);
    auto back = BasketsAt(lvl, point);
    ASSERT_EQ(back.size(), 1u) << "no basket came back";
    std::vector<std::string> again;
    for (auto& t : back[0]->ObjectSpawnable) again.push_back(t.name);
    EXPECT_EQ(again, GetParam().spawnable);
    EXPECT_TRUE(back[0]->Disponible);
    EXPECT_EQ(back[0]->Toucher, 0);
    // The new basket must carry the link to the manager too, not just the fruit list.
    EXPECT_EQ(back[0]->bonus.get(), lvl.bonus);
}

const std::vector<ReplaceCase> kReplaceCases = {
    {"apples", true, false, {"Pomme"}},
    {"applesAndBananas", true, true, {"Pomme", "Banane"}},
    {"bananas", false, true, {"Banane"}},
    {"noFruit", false, false, {}},
};
INSTANTIATE_TEST_SUITE_P(Items, BasketReplace, ::testing::ValuesIn(kReplaceCases), [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
