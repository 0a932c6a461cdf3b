// Panel animations, transition effects and tweens: where they start, how long they take in
// frames, where they end, and what happens when their object goes away or the game is paused.

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PanelAnimation.h"
#include "engine/ui/TransitionEffect.h"

namespace uitest {
namespace {

class Effects : public UIWorld {
protected:
    void SetUp() override {
        UIWorld::SetUp();
        canvas = MakeCanvas();
    }
    // Makes a 200x100 image with a panel animation. Adding the component to an active object
    // starts the default play-in before the flag can be set. With autoPlay true that motion is
    // left running; otherwise the panel is handed over at rest.
    sk::PanelAnimation* MakePanel(const std::string& name, glm::vec2 pos, bool autoPlay = false) {
        sk::Image* img = MakeImage(canvas->gameObject(), name, pos, {200, 100});
        auto* a = img->gameObject().AddComponent<sk::PanelAnimation>();
        a->playInOnEnable = autoPlay;
        if (!autoPlay) a->Reset();   // it woke with the default, which played it in
        return a;
    }
    sk::Canvas* canvas = nullptr;
};

TEST_F(Effects, PlayInGrowsThePanelFromNothingToItsAuthoredScaleInTheGivenTime) {
    sk::PanelAnimation* a = MakePanel("Panel", {0, 0});
    a->inMotion.duration = 0.5f;
    a->inMotion.ease = sk::Ease::Linear;
    int done = 0;
    a->onInComplete.AddListener([&] { ++done; });
    a->PlayIn();
    // The start pose is applied by PlayIn itself, before any frame runs, so the panel never
    // flashes at full size.
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 0.0f);
    world.RunFrames(15);
    EXPECT_NEAR(a->transform().localScale.x, 0.5f, 1e-4f);
    // A frame is 1/60 s, so 0.5 s takes 30 frames. After 15 + 14 = 29 the motion must still be
    // running, and the next one ends it.
    world.RunFrames(14);
    EXPECT_TRUE(a->isPlaying());
    world.RunFrames(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 1.0f);
    EXPECT_EQ(done, 1);
    // Further frames must not report completion again.
    world.RunFrames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(Effects, PlayOutLeavesTheScreenPastTheChosenEdgeAndResetBringsItBack) {
    sk::PanelAnimation* a = MakePanel("Turbo", {300, 0});
    // Clears the default motion so that only the edge slide is left.
    a->outMotion = {};
    a->outMotion.edge = sk::ScreenEdge::Right;
    a->outMotion.duration = 0.2f;
    a->PlayOut();
    // 0.2 s is 12 frames; the extra one leaves room for rounding in the summed frame times.
    world.RunFrames(13);
    ui().Layout();
    auto* rt = a->GetComponent<sk::RectTransform>();
    EXPECT_EQ(a->state(), sk::PanelState::Out);
    EXPECT_NEAR(rt->screenRect().min.x, 1280.0f, 1e-3f);
    EXPECT_EQ(ui().Raycast(At({300, 0})), nullptr);
    a->Reset();
    ui().Layout();
    // The authored offset of 300 from the screen centre: 640 + 300 = 940.
    EXPECT_NEAR(rt->screenRect().center().x, 940.0f, 1e-3f);
    EXPECT_EQ(a->state(), sk::PanelState::Rest);
}

TEST_F(Effects, PanelsPlayInByThemselvesWhenShownUnlessAutoPlayIsOff) {
    sk::PanelAnimation* a = MakePanel("Auto", {0, 0}, true);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->state(), sk::PanelState::PlayingIn);
    // Lets the play-in finish, so the next check starts from a resting panel.
    world.RunFrames(60);
    // This switch belongs to the whole UI system and wins over the panel's own playInOnEnable,
    // which is still true here.
    ui().autoPlayPanels = false;
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(a->state(), sk::PanelState::Rest);
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 1.0f);
}

TEST_F(Effects, SwitchingAutoPlayOffDuringTheLoadCallsOffPanelsThatWokeFirst) {
    sk::PanelAnimation* a = MakePanel("Early", {0, 0}, true);
    ASSERT_EQ(a->state(), sk::PanelState::PlayingIn);
    ui().autoPlayPanels = false;   // what a menu's own component does when it wakes
    // The panel was already playing when the switch went off. One frame is enough to call that off
    // and put it back at its authored scale, not leave it part-grown.
    world.Step();
    EXPECT_EQ(a->state(), sk::PanelState::Rest);
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 1.0f);
}

TEST_F(Effects, PlayInAllAnimatesThePanelAndEveryAnimatedChildEvenWhenPaused) {
    sk::PanelAnimation* panel = MakePanel("Shop", {0, 0});
    sk::Image* icon = MakeImage(panel->gameObject(), "Icon", {0, 0}, {20, 20});
    auto* child = icon->gameObject().AddComponent<sk::PanelAnimation>();
    child->playInOnEnable = false;
    // The child fades instead of scaling, so the panel and the child run different motions from
    // one PlayInAll call.
    child->inMotion = {};
    child->inMotion.useAlpha = true;
    child->inMotion.alpha = 0.0f;
    world.time().SetTimeScale(0.0f);
    world.Step();
    panel->PlayInAll();
    EXPECT_TRUE(panel->isPlaying());
    EXPECT_TRUE(child->isPlaying());
    EXPECT_FLOAT_EQ(child->GetComponent<sk::CanvasGroup>()->alpha, 0.0f);
    // Time scale is zero, so the child can only finish if panel animations run on unscaled time.
    world.RunFrames(30);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_FLOAT_EQ(child->GetComponent<sk::CanvasGroup>()->alpha, 1.0f);
}

TEST_F(Effects, HidingAPanelThatPlayedOutShowsItNormallyNextTime) {
    sk::PanelAnimation* a = MakePanel("Jobs", {0, 0});
    a->deactivateAfterOut = true;
    a->PlayOut();
    world.RunFrames(30);
    EXPECT_FALSE(a->gameObject().activeSelf());
    // MakePanel switched the automatic play-in off, so nothing animates the panel back. The full
    // scale shows that hiding it also undid the pose left by the play-out.
    a->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(a->transform().localScale.x, 1.0f);
}

TEST_F(Effects, TransitionShowFadesInAndHidePlaysItBack) {
    sk::Image* img = MakeImage(canvas->gameObject(), "Trans", {0, 0}, {100, 100});
    auto* t = img->gameObject().AddComponent<sk::TransitionEffect>();
    t->duration = 0.5f;
    t->ease = sk::Ease::Linear;
    // The test never adds a CanvasGroup; the transition brings its own when it is added.
    auto* group = img->GetComponent<sk::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    int shown = 0;
    t->onShown.AddListener([&] { ++shown; });
    t->Show();
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    world.RunFrames(15);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
    world.RunFrames(15);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(shown, 1);
    t->Hide();
    world.RunFrames(30);
    // Hide takes the same 0.5 s as Show, so 30 frames bring it fully back.
    EXPECT_FLOAT_EQ(t->visibility(), 0.0f);
}

TEST_F(Effects, AFillTransitionRevealsTheImageAlongItsFill) {
    // Built inactive, as a scene load builds it: the settings are in place when it wakes.
    sk::RectTransform* rt = MakeRect(canvas->gameObject(), "Ring", {0, 0}, {100, 100});
    rt->gameObject().SetActive(false);
    sk::Image* img = rt->gameObject().AddComponent<sk::Image>();
    auto* t = rt->gameObject().AddComponent<sk::TransitionEffect>();
    t->effect = sk::TransitionKind::Fill;
    t->hiddenAtStart = true;
    t->ease = sk::Ease::Linear;
    t->duration = 1.0f;
    rt->gameObject().SetActive(true);
    // Waking with hiddenAtStart empties the fill before any Show call.
    EXPECT_FLOAT_EQ(img->fillAmount, 0.0f);
    t->Show();
    world.RunFrames(30);
    EXPECT_NEAR(img->fillAmount, 0.5f, 1e-4f);
}

TEST_F(Effects, ATweenMovesToItsTargetInTimeAndCallsBackOnce) {
    sk::GameObject* coin = world.CreateObject("Coin");
    coin->transform.SetPosition({0, 0, 0});
    int completed = 0;
    tweens().Move(coin->transform, {10, 0, 0}, 0.5f).SetEase(sk::Ease::Linear).OnComplete([&] { ++completed; });
    world.RunFrames(15);
    EXPECT_NEAR(coin->transform.position().x, 5.0f, 1e-4f);
    // Frame 29 of 30: the callback must not come early.
    world.RunFrames(14);
    EXPECT_EQ(completed, 0);
    world.RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(coin->transform.position().x, 10.0f);
    world.RunFrames(10);
    EXPECT_EQ(completed, 1);
    // A finished tween leaves the active list instead of staying on at its end value.
    EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(Effects, AnOvershootingEaseGoesPastTheTargetAndSettlesOnIt) {
    sk::GameObject* o = world.CreateObject("Pop");
    tweens().Scale(o->transform, {2, 2, 2}, 0.5f).SetEase(sk::Ease::OutBack);
    float peak = 0.0f;
    // Exactly the 30 frames of the tween, sampling the scale after each one because the overshoot
    // is gone by the end. The peak must pass 2, and the last frame must land on exactly 2.
    for (int i = 0; i < 30; ++i) {
        world.Step();
        peak = std::max(peak, o->transform.localScale.x);
    }
    EXPECT_GT(peak, 2.0f);
    EXPECT_FLOAT_EQ(o->transform.localScale.x, 2.0f);
}

TEST_F(Effects, ATweenOnADestroyedObjectEndsWithoutItsCallback) {
    sk::GameObject* coin = world.CreateObject("Coin");
    int completed = 0;
    sk::Tween tw = tweens().Move(coin->transform, {10, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    world.RunFrames(5);
    world.Destroy(coin);
    // Far longer than the 25 frames the tween had left, so a callback that was merely late would
    // show up.
    world.RunFrames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tw.active());
    tw.Kill(true);   // a stale handle does nothing
    EXPECT_EQ(completed, 0);
}

TEST_F(Effects, ScaledTweensWaitOutAPauseAndUnscaledOnesDoNot) {
    sk::GameObject* a = world.CreateObject("A");
    sk::GameObject* b = world.CreateObject("B");
    tweens().MoveLocal(a->transform, {1, 0, 0}, 0.25f).SetEase(sk::Ease::Linear);
    tweens().MoveLocal(b->transform, {1, 0, 0}, 0.25f).SetEase(sk::Ease::Linear).SetUnscaled();
    world.time().SetTimeScale(0.0f);
    // Twice the 15 frames that 0.25 s needs, so B arrives while A has not moved at all.
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(a->transform.localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(b->transform.localPosition.x, 1.0f);
}

TEST_F(Effects, ANewTweenOfTheSameKindTakesOverAndKillCanComplete) {
    sk::GameObject* o = world.CreateObject("O");
    int first = 0, second = 0;
    tweens().MoveLocal(o->transform, {10, 0, 0}, 1.0f).OnComplete([&] { ++first; });
    world.RunFrames(10);
    // A second MoveLocal on the same transform replaces the first instead of competing with it.
    // One tween stays active, and the replaced one never calls back.
    sk::Tween tw = tweens().MoveLocal(o->transform, {-5, 0, 0}, 1.0f).OnComplete([&] { ++second; });
    EXPECT_EQ(tweens().activeCount(), 1u);
    // Passing true finishes the tween on the spot: the object jumps to the target and the
    // completion callback runs.
    tw.Kill(true);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, -5.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A delayed tween holds still through its delay.
    tweens().MoveLocal(o->transform, {0, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(sk::Ease::Linear);
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(o->transform.localPosition.x, -5.0f);
    // The 30 delay frames are used up, so these 15 are half of the 0.5 s move from -5 to 0, which
    // gives -2.5.
    world.RunFrames(15);
    EXPECT_NEAR(o->transform.localPosition.x, -2.5f, 1e-4f);
}

TEST_F(Effects, ACallbackMayStartTheNextTween) {
    sk::GameObject* o = world.CreateObject("O");
    // The callback adds a tween during the frame update that finished the first one, so the tween
    // system has to accept additions at that point. Each move takes 0.1 s, or 6 frames, and the 12
    // frames below leave none to spare: the second must start as soon as the first ends.
    tweens().MoveLocal(o->transform, {1, 0, 0}, 0.1f).OnComplete([&] {
        tweens().MoveLocal(o->transform, {1, 1, 0}, 0.1f).SetEase(sk::Ease::Linear);
    });
    world.RunFrames(12);
    EXPECT_FLOAT_EQ(o->transform.localPosition.y, 1.0f);
}

}  // namespace
}  // namespace uitest
