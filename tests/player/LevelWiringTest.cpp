// What the shipped level shows as it starts and runs: the HUD's start animation, the challenge
// cards coming in and going out, the life-crystal and magic-cube counters.

#include <vector>

#include "engine/ui/PanelAnimation.h"
#include "levels/GestionAnim.h"
#include "player/MessageDefis.h"
#include "player/PlayFixture.h"

namespace skarvel::test {
namespace {

// Checks that the shipped scene's objects are connected to the code that drives them, by opening
// the level and watching its HUD. The tests ask Open not to launch, so they can look at the state
// or change it before play starts. They then run until the manager's PartieLancer turns true and
// check panels, cards and counters.
TEST(LevelWiring, TheHudAndControlsComeInWhenPlayStarts) {
    PlayLevelFixture f;
    // With launch false, Open returns once the manager is found, so f.hero and f.perso stay null
    // here.
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }), false);
    f.game->RunFrames(1);
    auto* anim = f.World().FindObjectOfType<GestionAnim>(true);
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(f.manager->GAnim.get(), anim);
    std::vector<sk::PanelAnimation*> panels;
    for (auto& e : anim->Elements) {
        ASSERT_TRUE(e);
        auto* p = e->GetComponent<sk::PanelAnimation>();
        ASSERT_NE(p, nullptr) << e->name << " has no animation to play";
        EXPECT_EQ(p->state(), sk::PanelState::Rest) << e->name << " waits for the start";
        panels.push_back(p);
    }
    ASSERT_GE(panels.size(), 4u);
    // The run stops at the frame where play starts, so the panels must already be playing in by
    // then.
    ASSERT_TRUE(f.game->RunUntil([&] { return f.manager->PartieLancer; }, 10.0));
    for (auto* p : panels) EXPECT_EQ(p->state(), sk::PanelState::PlayingIn) << p->gameObject().name;
}

TEST(LevelWiring, AChallengeCardComesInThenGoesOut) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }), false);
    MessageDefis* card = nullptr;
    // The condition also stores the card it finds, so the pointer is valid as soon as the wait
    // succeeds.
    ASSERT_TRUE(f.game->RunUntil([&] { return (card = f.World().FindObjectOfType<MessageDefis>()) != nullptr; }, 10.0));
    // The card destroys itself, and the Ref then tests false where the raw pointer would dangle.
    sk::Ref<MessageDefis> alive(card);
    auto* panel = card->GetComponent<sk::PanelAnimation>();
    ASSERT_NE(panel, nullptr) << "the card template carries its animation";
    EXPECT_EQ(card->transform().parent(), &f.World().Find("CanvasHUD/Cards")->transform);
    f.game->RunFrames(2);
    EXPECT_EQ(panel->state(), sk::PanelState::PlayingIn);
    // The card plays in during its first frames, is playing out about 2.1 s later, and is gone 1.2
    // s after that.
    f.game->RunFor(2.1);
    ASSERT_TRUE(alive);
    EXPECT_EQ(panel->state(), sk::PanelState::PlayingOut);
    f.game->RunFor(1.2);
    EXPECT_FALSE(alive) << "the card removes itself";
}

TEST(LevelWiring, TheLifeCrystalCounterShowsTheStockAndFollowsAContinue) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }), false);
    // Set before play starts, so the label has to show this 2 and not the saved stock.
    f.State().CristalDeVie = 2;
    ASSERT_TRUE(f.game->RunUntil([&] { return f.manager->PartieLancer; }, 10.0));
    sk::GameObject* txt = f.World().Find("CanvasHUD/CristalDeVie/TxtCristalDeVie");
    ASSERT_NE(txt, nullptr);
    ASSERT_EQ(f.manager->Boosters->TxtCristalDeVie.get(), txt->GetComponent<sk::Text>());
    EXPECT_EQ(txt->GetComponent<sk::Text>()->text, "2");
    // Continuing spends one crystal and must refresh the label at once, as no frame runs before
    // the check.
    f.manager->ContinuGame();
    EXPECT_EQ(txt->GetComponent<sk::Text>()->text, "1");
}

TEST(LevelWiring, TheMagicCubeCounterShowsOnlyWhenACubeIsInPlay) {
    // Each case opens a new level, because the cube flag has to be in place before play starts.
    for (bool cube : {false, true}) {
        PlayLevelFixture f;
        f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }), false);
        f.State().stageCubeMagic = cube;
        ASSERT_TRUE(f.game->RunUntil([&] { return f.manager->PartieLancer; }, 10.0));
        f.game->RunFrames(2);
        sk::GameObject* counter = f.manager->Boosters->CubeMagicGO.get();
        // The counter must exist in both cases, since without a cube it is merely inactive.
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->name, "CubeMagic");
        EXPECT_EQ(counter->activeSelf(), cube) << (cube ? "with" : "without") << " a cube";
    }
}

}  // namespace
}  // namespace skarvel::test
