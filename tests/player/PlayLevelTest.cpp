// Single-player level play: the countdown, lives down to the lose panel, the star win, and whole
// levels played through the keyboard from spawn to the result screen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputCodes.h"
#include "engine/input/ScriptedInput.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "player/AnimationIcon.h"
#include "player/PlayFixture.h"

namespace skarvel::test {
namespace {

// One row of the countdown table. cleanTimeAfterFirstFrame is the CleanTime value expected after a
// single running frame: false once the clock is inside the 10..30 s band, true while it has not
// been there.
struct CountdownCase {
    const char* name;
    float start;
    bool cleanTimeAfterFirstFrame;
    sk::Color colourAfterFirstFrame;
};

class Countdown : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(Countdown, FirstRunningFrameSetsColourAndCleanTime) {
    const CountdownCase& c = GetParam();
    // Opened with false, the level is stepped to its launch by the test itself, so the clock can
    // be read in the very frame it starts.
    PlayLevelFixture f;
    // A timed flag level: the countdown is the level's own.
    f.Open(PlayLevel([&](ParametreLevels& p) {
        p.CR_PA = true;
        p.decompte = c.start;
    }), false);
    // RunUntil stops as soon as PartieLancer is set, before a running frame has taken time off the
    // clock. That is why the next check can ask for exactly the starting value.
    ASSERT_TRUE(f.game->RunUntil([&] { return f.manager->PartieLancer; }, 10.0));
    EXPECT_FLOAT_EQ(f.manager->decompte, c.start) << "the clock starts with the launch";
    EXPECT_TRUE(f.manager->CleanTime);
    ASSERT_TRUE(f.manager->paramettreIdle) << "the opening idle is shorter than the 3 s to launch";
    // One frame is enough to show the band: 25 drops just under 25, inside 10..30, so CleanTime
    // clears and the text turns magenta. 8 is already below the band, so the text turns red and
    // CleanTime stays set.
    f.game->RunFrames(1);
    EXPECT_LT(f.manager->decompte, c.start);
    EXPECT_EQ(f.manager->CleanTime, c.cleanTimeAfterFirstFrame);
    ASSERT_TRUE(f.manager->AnimIcon && f.manager->AnimIcon->ImgChrono);
    // FiniChrono is expected to be the opposite of CleanTime: true for the 25 s start, false for
    // the 8 s start, although the 8 s text is red.
    EXPECT_EQ(f.manager->AnimIcon->ImgChrono->GetBool("FiniChrono"), !c.cleanTimeAfterFirstFrame)
        << "the clock's alarm starts with the 10..30 s band";
    ASSERT_TRUE(f.manager->TxtDecompte);
    EXPECT_EQ(f.manager->TxtDecompte->color, c.colourAfterFirstFrame);
    // The text shows the time before this frame took its share.
    EXPECT_EQ(f.manager->TxtDecompte->text, std::to_string(static_cast<int>(c.start)));
}

// One start inside the 10..30 s band and one below it, so each side of the lower edge has its own
// colour and CleanTime result.
const std::vector<CountdownCase> kCountdowns = {
    {"from25", 25.0f, false, GestionneurOnePlayer::kMagenta},
    {"from8", 8.0f, true, sk::Color::Red()},
};
// GoogleTest builds the test names from this function, so each row's name must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Play, Countdown, ::testing::ValuesIn(kCountdowns),
                         [](const auto& i) { return std::string(i.param.name); });

// The level function receives the parameters after the shared ones are set and only switches on
// the challenge flags, so a row shows just what makes its text differ.
struct ChallengeCase {
    const char* name;
    std::function<void(ParametreLevels&)> level;
    const char* text;
};

class ChallengeText : public ::testing::TestWithParam<ChallengeCase> {};

TEST_P(ChallengeText, LaunchNamesTheChallengeThenTheInfoLineClears) {
    PlayLevelFixture f;
    f.Open(PlayLevel([&](ParametreLevels& p) {
        // Something left to collect, so the level is still running 5 s on.
        p._NbStars = 2;
        p.Nb_Pomme = p.Nb_Banane = 2;
        // Runs last, so a row could still override the two stars and the fruit counts set above.
        GetParam().level(p);
    }), false);
    ASSERT_TRUE(f.game->RunUntil([&] { return f.manager->PartieLancer; }, 10.0));
    EXPECT_EQ(f.Info(), GetParam().text);
    // The 0.2 s over the 5 s leaves room for the frame in which the line is emptied.
    f.game->RunFor(5.2);
    EXPECT_EQ(f.Info(), "") << "the info line empties 5 s after its panel came in";
}

// Besides one row per flag, three rows fix what happens with odd combinations. With stars and
// CR_PA both set the stars text wins, so stars is tested before CR_PA. Panier with both fruits
// names both, and Panier with neither falls back to that same text instead of leaving the line
// blank.
const std::vector<ChallengeCase> kChallenges = {
    {"flag", [](ParametreLevels& p) { p.Point_arriver = true; }, "Go to Flag !"},
    {"stars", [](ParametreLevels& p) { p.stars = true; }, "Pickup Stars !"},
    {"timedFlag", [](ParametreLevels& p) { p.CR_PA = true; }, "Go to Flag before end of Time !"},
    {"timedStars", [](ParametreLevels& p) { p.CR_Stars = true; }, "Pickup Stars before end of Time !"},
    {"starsThenFlag", [](ParametreLevels& p) { p.PA_Stars = true; }, "Pickup Stars and go to Flag !"},
    {"timedStarsThenFlag", [](ParametreLevels& p) { p.CR_PA_Stars = true; },
     "Pickup Stars and go to Flag before end of Time !"},
    {"firstFlagWins", [](ParametreLevels& p) { p.stars = p.CR_PA = true; }, "Pickup Stars !"},
    {"bothFruit", [](ParametreLevels& p) { p.Panier = p.Pomme = p.Banane = true; },
     "Pickup Apple and don't forget Banana !"},
    {"apples", [](ParametreLevels& p) { p.Panier = p.Pomme = true; }, "Pickup Apple !"},
    {"bananas", [](ParametreLevels& p) { p.Panier = p.Banane = true; }, "Pickup Banana !"},
    {"basketOfNothing", [](ParametreLevels& p) { p.Panier = true; }, "Pickup Apple and don't forget Banana !"},
};
INSTANTIATE_TEST_SUITE_P(Play, ChallengeText, ::testing::ValuesIn(kChallenges),
                         [](const auto& i) { return std::string(i.param.name); });

// The loss comes when the clock falls below 1 s, not at zero. From 8 s that is about 7 s of play:
// after 6.9 s some 1.1 s remain and the level must still run, and the next 1.0 s crosses the
// limit. If the end waited for zero, about 0.1 s would still be left and RunUntil would time out.
TEST(PlayCountdown, EightSecondsEndBelowOneSecondAsALoss) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.CR_PA = true;
        p.decompte = 8.0f;
    }));
    // The reference turns false if the manager is destroyed, so the check after the run can fail
    // properly instead of reading a dead object.
    sk::Ref<GestionneurOnePlayer> manager(f.manager);
    // 7 s and a little: still playing with less than 1 s shown... then the result.
    f.game->RunFor(6.9);
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->CleanTime) << "a countdown under 10 s never passes through 10..30";
    EXPECT_TRUE(manager->sonTimerOff);
    EXPECT_FALSE(f.Finished());
    ASSERT_TRUE(f.game->RunUntil([&] { return f.Finished(); }, 1.0)) << "the level did not end under 1 s";
    EXPECT_FALSE(f.State().PlayerWinner);
    // The same count as after the won run in PlainFlagLevelRunToTheFlagIsWon: running out of time
    // does not cost a life.
    EXPECT_EQ(f.State().viePlayerAfterStage, 3);
}

// Nb_LifeLvl counts the respawns, not the falls: with 2, the first loss leaves 1, the second
// leaves 0 and is still playable, and only the third opens the lose panel.
TEST(PlayLives, TwoLivesThenLastChanceThenLosePanel) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.Point_arriver = true;
        p.Nb_LifeLvl = 2;
    }));
    GestionCamera* stage = f.World().FindObjectOfType<GestionCamera>(true);
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 2);
    EXPECT_TRUE(f.manager->CleanLife);

    f.perso->PerdreVie();
    f.game->RunFrames(1);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 1);
    EXPECT_FALSE(f.manager->CleanLife);
    EXPECT_TRUE(f.perso->Intouchable) << "a respawn comes with its grace";
    EXPECT_NE(f.Info(), "Last chance...");
    EXPECT_FALSE(stage->vignette->activeSelf());

    // Called again while Intouchable is still set from the last respawn, and a life goes all the
    // same: PerdreVie itself does not apply the grace.
    f.perso->PerdreVie();
    f.game->RunFrames(1);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 0);
    EXPECT_EQ(f.Info(), "Last chance...");
    EXPECT_TRUE(stage->vignette->activeSelf());
    EXPECT_EQ(f.manager->TxtVie->color, sk::Color::Black());
    ASSERT_TRUE(f.manager->AnimIcon && f.manager->AnimIcon->ImgVie);
    EXPECT_TRUE(f.manager->AnimIcon->ImgVie->GetBool("FinLife"));
    EXPECT_EQ(f.World().time().timeScale(), 1.0f) << "the last chance still plays";

    // A loss at 0 does not take Vie to -1. It freezes time and hides the controls instead, and the
    // level is not yet finished, since the player may still continue from the panel.
    f.perso->PerdreVie();
    f.game->RunFrames(2);
    EXPECT_EQ(f.World().time().timeScale(), 0.0f) << "the lose panel stops time";
    EXPECT_FALSE(stage->CanvasControl->activeSelf());
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 0);
    EXPECT_FALSE(f.Finished());
}

TEST(PlayLives, ALifeCrystalContinuesFromTheLosePanel) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.Point_arriver = true;
        // With no lives to spare, a single PerdreVie goes straight to the lose panel.
        p.Nb_LifeLvl = 0;
    }));
    f.State().CristalDeVie = 0;
    f.perso->PerdreVie();
    f.game->RunFrames(2);
    ASSERT_EQ(f.World().time().timeScale(), 0.0f);
    // Tried first with no crystal: the call must leave time stopped. Only then are crystals given,
    // so the later restart can be put down to them.
    f.manager->ContinuGame();
    f.game->RunFrames(2);
    EXPECT_EQ(f.World().time().timeScale(), 0.0f) << "no crystal, no continue";
    // Two crystals, so that spending exactly one shows: CristalDeVie goes from 2 to 1 while Vie
    // goes from 0 to 1.
    f.State().CristalDeVie = 2;
    f.manager->ContinuGame();
    f.game->RunFrames(2);
    EXPECT_EQ(f.World().time().timeScale(), 1.0f);
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 1);
    EXPECT_EQ(f.State().CristalDeVie, 1);
    // The crystal count is stored under the key "Life". That is not the level's Vie, although both
    // happen to be 1 here.
    EXPECT_EQ(f.game->Store().GetInt("Life"), 1) << "the spent crystal is saved";
    GestionCamera* stage = f.World().FindObjectOfType<GestionCamera>(true);
    EXPECT_TRUE(stage->CanvasControl->activeSelf());
    EXPECT_FALSE(stage->vignette->activeSelf());
    EXPECT_FALSE(f.manager->AnimIcon->ImgVie->GetBool("FinLife")) << "a life back ends the last-chance pulse";
}

TEST(PlayLives, EveryRespawnPicksAnyPointAfresh) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.Point_arriver = true;
        p.Nb_LifeLvl = 50;
    }));
    GestionCamera* stage = f.World().FindObjectOfType<GestionCamera>(true);
    // The three points differ only in z, so z alone tells which one was picked.
    stage->RespawnPlayerPosition = {{0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 50.0f}, {0.0f, 0.5f, 100.0f}};
    std::set<float> used;
    int repeats = 0;
    for (int i = 0; i < 30; ++i) {
        // RespawnPlayer takes the number of lives to remove and returns what is left. The caller
        // has to store it in Vie, and thirty calls bring 50 down to 20.
        f.manager->Vie = f.manager->RespawnPlayer(1);
        f.game->RunFrames(1);
        const float z = f.manager->respawnHistory().back().z;
        used.insert(z);
        // Index i - 1 is the previous pick only because the history is empty before the loop and
        // grows by one entry with each respawn.
        if (i > 0 && z == f.manager->respawnHistory()[i - 1].z) ++repeats;
        EXPECT_NEAR(f.hero->transform.position().z, z, 0.5f);
    }
    // If picks are even and independent, thirty draws from three points miss a point, or never
    // repeat one, in far fewer than 1 run in 10,000, so both checks can rely on chance.
    EXPECT_EQ(used.size(), 3u) << "every point can be chosen";
    EXPECT_GT(repeats, 0) << "a point may come twice in a row: there are no checkpoints";
    EXPECT_EQ(static_cast<int>(f.manager->Vie), 20);
}

TEST(PlayStars, StarsDropInsideTheFloorsStarFields) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.stars = p.StarsLvl = true;
        p._NbStars = 6;
    }));
    f.game->RunFrames(2);
    std::vector<sk::GameObject*> fields;
    // The fields are the direct children of StarFields. A floor without them is skipped, not
    // failed.
    if (sk::GameObject* root = f.World().Find("StarFields"))
        for (sk::Transform* t : root->transform.children()) fields.push_back(&t->gameObject());
    if (fields.empty()) GTEST_SKIP() << "this floor has no star fields";
    const auto stars = f.World().FindGameObjectsWithTag("Stars");
    ASSERT_EQ(stars.size(), 6u);
    for (sk::GameObject* star : stars) {
        const glm::vec3 p = star->transform.position();
        bool inside = false;
        for (sk::GameObject* field : fields) {
            const glm::vec3 c = field->transform.position(), sc = field->transform.lossyScale();
            // Each field is taken as a box lying along the axes and centred on its position: one
            // at x 10 with scale 4 accepts x from 8 to 12. Being inside any one field is enough.
            inside = inside || (std::abs(p.x - c.x) <= sc.x / 2 + 1e-3f && std::abs(p.z - c.z) <= sc.z / 2 + 1e-3f &&
                                std::abs(p.y - c.y) < 0.5f);   // stars bob
        }
        EXPECT_TRUE(inside) << "a star at " << p.x << "," << p.y << "," << p.z;
    }
}

TEST(PlayCoins, LinesOfTwentyCoinsSixApartOneMarkerEveryTwoSeconds) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.Point_arriver = p.piecesLvl = true;
    }), false);
    // The 5 s wait is counted from the launch, so the test has to start its own timing there.
    ASSERT_TRUE(f.game->RunUntil([&] { return f.manager->PartieLancer; }, 10.0));
    sk::GameObject* marker = f.World().Find("A/CoinPoints/Coin0");
    if (!marker) GTEST_SKIP() << "this floor has no coin markers";
    // Position and direction are copied before the coins appear, because the marker itself is
    // moved along as it lays its line.
    const glm::vec3 start = marker->transform.position();
    const glm::vec3 forward = marker->transform.forward();
    auto coins = [&] { return f.World().FindGameObjectsWithTag("Pieces"); };
    f.game->RunFor(4.9);
    EXPECT_TRUE(coins().empty()) << "the lines wait 5 s";
    f.game->RunFor(0.2);
    // At 5.1 s only the first line is out. The second is due at 7 s and the check at 7.1 s finds
    // 40, well before a third could follow at 9 s.
    auto first = coins();
    ASSERT_EQ(first.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        // Coins sit at 0, 6, 12 and so on up to 114. The marker ends one step past the last one,
        // at 120.
        const glm::vec3 expected = start + forward * (6.0f * static_cast<float>(i));
        bool found = false;
        // Searched by position, as the order in which tagged objects are returned is not relied
        // on.
        for (sk::GameObject* c : first) found = found || glm::distance(c->transform.position(), expected) < 0.05f;
        EXPECT_TRUE(found) << "no coin " << i << " along the line";
    }
    EXPECT_NEAR(glm::distance(marker->transform.position(), start + forward * 120.0f), 0.0f, 1e-3f);
    f.game->RunFor(2.0);
    EXPECT_EQ(coins().size(), 40u) << "the next marker's line comes 2 s later";
}

struct ArrowCase {
    const char* name;
    bool interstitial;
    bool video;
    bool arrows;
};

class AdArrows : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(AdArrows, ArePlacedOnlyWhileAnAdvertIsAvailable) {
    const ArrowCase& c = GetParam();
    PlayLevelFixture f;
    // Availability is set before the level opens, so its first frame already sees it.
    f.game->Ads().interstitialAvailable = c.interstitial;
    f.game->Ads().rewardedAvailable = c.video;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }));
    int seen = 0;
    for (int i = 0; i < 60 * 45; ++i) {
        // Adds the arrows present in every frame of the 2700, or 45 s at 60 frames a second. One
        // arrow is counted many times over, so only zero or not zero has a meaning.
        seen += static_cast<int>(f.World().FindGameObjectsWithTag("ArrowRouge").size() +
                                 f.World().FindGameObjectsWithTag("ArrowBleu").size());
        f.game->RunFrames(1);
    }
    EXPECT_EQ(seen > 0, c.arrows);
}

const std::vector<ArrowCase> kArrows = {
    {"noAdvert", false, false, false},
    {"interstitialReady", true, false, true},
    {"videoReady", false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Play, AdArrows, ::testing::ValuesIn(kArrows),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(PlayStars, StarsLevelIsWonInTheFrameOfTheLastStar) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.stars = p.StarsLvl = true;
        p._NbStars = 3;
    }));
    EXPECT_FALSE(f.perso->StagePointArriver) << "the flag does not count in a stars level";
    // The argument tells a coin from a star: false counts towards _NbStars, true goes to
    // Piece_RecolterEnjeu. Two stars of three must leave the level running.
    f.manager->UpNombreStarsRecolter(false);
    f.manager->UpNombreStarsRecolter(false);
    f.game->RunFrames(3);
    EXPECT_FALSE(f.Finished());
    EXPECT_FALSE(f.State().PlayerWinner);
    f.manager->UpNombreStarsRecolter(true);   // a coin is not a star
    f.manager->UpNombreStarsRecolter(false);
    f.game->RunFrames(1);
    EXPECT_TRUE(f.Finished());
    EXPECT_TRUE(f.State().PlayerWinner);
    EXPECT_EQ(f.State().Piece_RecolterEnjeu, 1);
    EXPECT_TRUE(f.State().CleanLife);
}

// The whole level through the keyboard: spawn, the 3 s to launch, the opening idle, then running
// up the course into the arrival.
TEST(PlayRun, PlainFlagLevelRunToTheFlagIsWon) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) { p.Point_arriver = true; }), false);
    ASSERT_NE(f.game->Input(), nullptr);
    // Held down from spawn to result, through the countdown and the opening idle, as a player
    // might do.
    f.game->Input()->Press(sk::Key::Up);
    sk::Ref<GestionneurOnePlayer> manager(f.manager);
    float furthest = 0.0f;
    ASSERT_TRUE(f.game->RunUntil([&] {
        // Keeps the last z seen while the manager and its player still exist, since they may be
        // gone by the time the level has finished.
        if (manager && manager->player) furthest = manager->player->transform.position().z;
        return f.Finished();
    }, 60.0)) << "the runner never reached the flag; furthest z " << furthest;
    EXPECT_GT(furthest, 130.0f) << "won before reaching the arrival";
    // The least time the course can take: 3 s to launch, 2 s of idle and 130 units at 12 a second,
    // about 15.8 s together. A quicker win would mean the runner skipped part of it.
    EXPECT_GT(f.World().time().time, 3.0 + 2.0 + 130.0 / 12.0) << "faster than the character can run";
    EXPECT_TRUE(f.State().PlayerWinner);
    EXPECT_TRUE(f.State().CleanLife);
    EXPECT_EQ(f.State().viePlayerAfterStage, 3);
    f.game->Input()->Release(sk::Key::Up);
}

TEST(PlayRun, StandingStillUntilTheTimeRunsOutLoses) {
    PlayLevelFixture f;
    f.Open(PlayLevel([](ParametreLevels& p) {
        p.Point_arriver = true;
        // This flag level is not a timed challenge, so its limit comes from decompteGeneral, not
        // from decompte. The 30 s allowed below cover the launch and these 6 s.
        p.decompteGeneral = 6.0f;
    }), false);
    ASSERT_TRUE(f.game->RunUntil([&] { return f.Finished(); }, 30.0)) << "the countdown never ended the level";
    EXPECT_FALSE(f.State().PlayerWinner);
    EXPECT_FALSE(f.State().GamePlaying);
}

}  // namespace
}  // namespace skarvel::test
