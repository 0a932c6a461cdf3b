// Attempts: spending, the cap, gifts past the cap and the refill countdown.

#include <chrono>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "game/NbEssai.h"
#include "gamefixture/HeadlessGame.h"
#include "services/ManualWallClock.h"
#include "services/TimedRewards.h"

namespace skarvel::test {
namespace {

// Builds a game around a hand-driven clock, so the refill countdown moves only when a test
// advances it. The stock exists twice, as nb_essai in the running state and under "NbEssai" in the
// store, and the tests check that both agree.
class Attempts : public ::testing::Test {
protected:
    Attempts() : game(Options()) {
        game.World().Provide<WallClock>(&clock);
        state = &BuildGestionneur(game, 5);
        timer = state->GetComponent<TimedRewards>();
        // A short, known length: the tests step 61 seconds to pass it.
        timer->countdownSeconds = 60.0f;
        refill = state->GetComponent<NbEssai>();
        game.RunFrames(1);
    }
    static HeadlessOptions Options() {
        HeadlessOptions o;
        o.scene = "";
        return o;
    }
    // Sets both copies of the stock; setting one alone would start a test with the running state
    // and the store in disagreement.
    void SetStock(int n) {
        state->nb_essai = n;
        game.Store().SetInt("NbEssai", n);
    }
    // Lets the refill countdown run out once (wall time moves on; the frame sees it).
    void CountdownRunsOut() {
        clock.Advance(std::chrono::seconds(61));
        game.RunFrames(2);
    }

    // Declared before game so that it is destroyed after it, because the world keeps a pointer to
    // this clock.
    ManualWallClock clock;
    HeadlessGame game;
    // These three pointers belong to the world that the constructor filled; a test that restarts
    // the game has to fetch new ones.
    GestionGame* state = nullptr;
    TimedRewards* timer = nullptr;
    NbEssai* refill = nullptr;
};

TEST_F(Attempts, SpendingFromAFullStockStartsTheCountdownOnce) {
    SetStock(5);
    state->RetraitNbEssai();
    EXPECT_EQ(state->nb_essai, 4);
    EXPECT_EQ(refill->timerStarts(), 1);
    EXPECT_TRUE(timer->IsRunning());
    state->RetraitNbEssai();
    EXPECT_EQ(state->nb_essai, 3);
    EXPECT_EQ(refill->timerStarts(), 1) << "a second spend must not restart the countdown";
    EXPECT_EQ(game.Store().GetInt("NbEssai"), 3);
    // Spending also saves: no change is left waiting in the store.
    EXPECT_EQ(game.Store().pendingChanges(), 0u);
}

// The stock stops at zero and does not go negative, in memory or in the store.
TEST_F(Attempts, SpendingWithNoneLeftChangesNothing) {
    SetStock(0);
    state->RetraitNbEssai();
    EXPECT_EQ(state->nb_essai, 0);
    EXPECT_EQ(game.Store().GetInt("NbEssai"), 0);
}

struct GiftCase {
    const char* name;
    int stock;
    std::vector<int> gifts;   // AjoutNbEssai arguments, in order
    int expected;
};

class AttemptGifts : public Attempts, public ::testing::WithParamInterface<GiftCase> {};

// A gift of g adds g + 1 attempts if the stock is below the cap of 5, and nothing otherwise. The
// cap is tested before adding and does not trim the result, so one gift can go past it.
TEST_P(AttemptGifts, GiveCountPlusOneOnlyBelowTheCap) {
    SetStock(GetParam().stock);
    for (int g : GetParam().gifts) state->AjoutNbEssai(g);
    EXPECT_EQ(state->nb_essai, GetParam().expected);
    EXPECT_EQ(game.Store().GetInt("NbEssai"), GetParam().expected);
}

// In the third case 4 is below 5, so a gift of 5 gives 4 + 5 + 1 = 10. In the fourth the stock is
// then 10, and the next gift adds nothing. Four gifts of 0 add one each, taking 0 to 4.
const std::vector<GiftCase> kGiftCases = {
    {"zeroGivesOne", 2, {0}, 3},
    {"firstLaunchGiftOfFour", 0, {0, 0, 0, 0}, 4},
    {"bigGiftPassesTheCap", 4, {5}, 10},
    {"nothingMoreAboveTheCap", 4, {5, 0}, 10},
    {"nothingAtTheCap", 5, {0}, 5},
};
INSTANTIATE_TEST_SUITE_P(Attempts, AttemptGifts, ::testing::ValuesIn(kGiftCases),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Attempts, RefillsComeBackOneAtATimeUntilTheCap) {
    SetStock(5);
    state->RetraitNbEssai();
    state->RetraitNbEssai();   // 3 left, countdown running
    sk::GameObject* label = game.World().CreateObject("txtCompteurNombreEssai");
    auto* text = label->AddComponent<sk::Text>();
    refill->textInfo = text;

    // The stock goes from 3 to 4. The first timer start came from the spend at a full stock, the
    // second comes from this refill.
    CountdownRunsOut();
    EXPECT_EQ(state->nb_essai, 4);
    EXPECT_EQ(refill->timerStarts(), 2) << "still below the cap: the countdown starts again";
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_FALSE(text->text.empty());

    // From 4 to 5 the cap is reached, so no third start follows and the label is cleared.
    CountdownRunsOut();
    EXPECT_EQ(state->nb_essai, 5);
    EXPECT_EQ(refill->timerStarts(), 2) << "at the cap the countdown stays off";
    EXPECT_TRUE(text->text.empty());

    // No countdown is running any more, so letting the same time pass again must not add an
    // attempt.
    CountdownRunsOut();
    EXPECT_EQ(state->nb_essai, 5);
}

TEST_F(Attempts, ARefillArrivingAtAFullStockIsIgnored) {
    SetStock(5);
    // Calls the claim handler directly, without a countdown, to reach the case where the stock is
    // already full.
    refill->OnCanClaim();
    EXPECT_EQ(state->nb_essai, 5);
    EXPECT_EQ(refill->timerStarts(), 0);
}

TEST_F(Attempts, CountdownLabelShowsTheTimeLeftWhileRunning) {
    SetStock(5);
    state->RetraitNbEssai();
    sk::GameObject* label = game.World().CreateObject("txtCompteurNombreEssai");
    auto* text = label->AddComponent<sk::Text>();
    refill->textInfo = text;
    clock.Advance(std::chrono::seconds(15));
    game.RunFrames(1);
    // 60 seconds less the 15 that passed leaves 45, shown as hours, minutes and seconds.
    EXPECT_EQ(text->text, "00:00:45");
}

TEST_F(Attempts, StockAndCountdownSurviveARestart) {
    SetStock(5);
    state->RetraitNbEssai();
    // The clock, the manager and the countdown length are all set up again below, and state, timer
    // and refill from before the restart are no longer used.
    game.Restart();
    game.World().Provide<WallClock>(&clock);
    GestionGame& again = BuildGestionneur(game, 5);
    again.GetComponent<TimedRewards>()->countdownSeconds = 60.0f;
    game.RunFrames(1);
    // SetStock() is not called after the restart, so this 4 was read back from the store.
    EXPECT_EQ(again.nb_essai, 4);
    clock.Advance(std::chrono::seconds(61));
    game.RunFrames(2);
    EXPECT_EQ(again.nb_essai, 5) << "the countdown kept running while the game was closed";
}

}  // namespace
}  // namespace skarvel::test
