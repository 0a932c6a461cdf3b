// The race result in the real "FinishLevel": the banner says won or lost and settles the keys
// before the first frame, the level result beside it pays the same keys again and the key lock
// turns that away, and the player's picture shows when the social login left one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/PictureGenerator.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "levels/LevelGame.h"
#include "multiplayer/FinishLevelMulti.h"
#include "stage/Finish.h"

namespace skarvel::test {
namespace {

// Saved values have to be in place when the game is built, so the key balance goes in here and not
// through the state afterwards.
HeadlessOptions Player(int keys) {
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}, {"Keys", keys}};
    return o;
}

// A race just ended with this outcome; "FinishLevel" opens on it.
struct Outcome {
    bool out = false;      // disqualified or gave up
    // Counts only for a racer who got in: Open puts 0 in the state when `out` is set, so `{.out =
    // true}` can leave this at its default.
    int keysWin = 2;
    bool race = true;
    int place = 1;         // where the standings put the player
};

class RaceResult : public ::testing::Test {
protected:
    // Brings the game to one frame after "FinishLevel" opened on outcome `o`. It returns void
    // because GoogleTest's fatal assertions need that. The outcome is written to the state before
    // the scene loads, since the banner settles from it before the first frame.
    void Open(int keys, const Outcome& o) {
        game = std::make_unique<HeadlessGame>(Player(keys));
        game->RunFrames(1);
        GestionGame& s = game->State();
        s.Actuel_Level = s.TousLesLevels->Find("A4");
        ASSERT_TRUE(s.Actuel_Level);
        s.Multijoueur = o.race;
        s.Abandonner = o.out;
        // Only first place in a race wins. With place 2 this is false while positionFinishMulti is
        // 2 and KeysWin still holds the pay.
        s.PlayerWinner = !o.out && o.race && o.place == 1;
        s.positionFinishMulti = o.out ? 0 : o.place;
        s.KeysWin = o.out ? 0 : o.keysWin;
        s.Piece_RecolterEnjeu = 0;
        s.viePlayerAfterStage = 2;
        ASSERT_TRUE(game->LoadScene("FinishLevel")) << game->World().scenes().lastError();
        banner = game->World().FindObjectOfType<FinishLevelMulti>(true);
        ASSERT_NE(banner, nullptr);
        game->RunFrames(1);
    }
    // Runs before the fixture's members are destroyed, so the game goes down with the race flag
    // off. Either check can fail when a test stopped early.
    void TearDown() override {
        if (game && game->FindState()) game->State().Multijoueur = false;
    }
    // Looks up by full path because short names repeat: TxtKeys sits under both the banner and the
    // counters. Hidden objects are found too. A missing path records a failure and returns null
    // without stopping the test.
    sk::GameObject* Obj(const std::string& path) {
        for (sk::GameObject* g : game->World().AllObjects())
            if (PathOf(g) == path) return g;
        ADD_FAILURE() << "no " << path;
        return nullptr;
    }
    // Climbs from the object to its root, putting each parent in front: "TxtKeys", then
    // "Keys/TxtKeys", up to "CanvasGagner/Banner/Keys/TxtKeys".
    static std::string PathOf(sk::GameObject* g) {
        std::string p = g->name;
        for (sk::Transform* t = g->transform.parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
        return p;
    }
    // An object under a hidden parent counts as hidden. A wrong path gives false but also a
    // failure from Obj, so expecting false cannot pass on a misspelt name.
    bool Shown(const std::string& path) {
        sk::GameObject* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    sk::Text* Txt(const std::string& path) {
        sk::GameObject* o = Obj(path);
        return o ? o->GetComponent<sk::Text>() : nullptr;
    }
    // The live balance; the saved one is read separately through Store().
    int Keys() { return game->State().Keys; }

    std::unique_ptr<HeadlessGame> game;
    // Set by Open alone, and null in tests that build their game themselves.
    FinishLevelMulti* banner = nullptr;
};

struct SettleCase {
    const char* name;
    int keysBefore;
    Outcome outcome;
    int keysAfter;
    const char* info;
    // The amount won with a plus sign, not the balance; a racer who loses a key still reads "+0".
    const char* txtKeys;
};

// Takes WithParamInterface and not TestWithParam, because RaceResult already brings in the
// ::testing::Test base.
class Settlement : public RaceResult, public ::testing::WithParamInterface<SettleCase> {};

TEST_P(Settlement, TheBannerSaysTheOutcomeAndTheKeysChangeOnce) {
    const SettleCase& c = GetParam();
    Open(c.keysBefore, c.outcome);
    EXPECT_TRUE(Shown("CanvasGagner"));
    sk::Text* info = Txt("CanvasGagner/Banner/TxtInfoGagner");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, c.info);
    EXPECT_EQ(Txt("CanvasGagner/Banner/Keys/TxtKeys")->text, c.txtKeys);
    const bool in = !c.outcome.out;
    const bool won = in && c.outcome.place == 1;
    // The first reads green, a racer behind it its own colour, a racer out red.
    if (won) EXPECT_EQ(info->color, sk::Color::Green());
    else if (in) EXPECT_TRUE(info->color != sk::Color::Green() && info->color != sk::Color::Red());
    else EXPECT_EQ(info->color, sk::Color::Red());
    EXPECT_EQ(banner->Background->color, won ? banner->greenColor : in ? banner->placedColor : banner->redColor);
    EXPECT_EQ(Shown("CanvasGagner/Banner/Particle"), won);
    // The title's text is still checked although the line itself must stay hidden.
    EXPECT_EQ(Txt("CanvasFinish/Panel/Title")->text, in ? std::string(c.info) : "Game Over");
    EXPECT_FALSE(Shown("CanvasFinish/Panel/Title")) << "the banner says it; the standings hang over this line";
    EXPECT_EQ(Keys(), c.keysAfter);
    EXPECT_EQ(Txt("CanvasFinish/Panel/Counters/PanelKeys/TxtKeys")->text, std::to_string(c.keysAfter));

    // The lock has long been released: nothing else comes to change the keys.
    game->RunFor(4.0);
    EXPECT_EQ(Keys(), c.keysAfter);
    EXPECT_EQ(game->Store().GetInt("Keys"), c.keysAfter) << "the settlement is saved at once";
}

// Being out costs one key but never goes below none: 4 becomes 3, 0 stays 0. Every racer in gets
// keysWin added once, so 4 with 2 won must end at 6; a second payment would show as 8.
const std::vector<SettleCase> kSettle = {
    {"disqualifiedPaysOneKey", 4, {.out = true}, 3, "You lose ! you have now 3 Keys.", "+0"},
    {"disqualifiedWithNoKeyStaysAtNone", 0, {.out = true}, 0, "You lose ! you have now 0 Keys.", "+0"},
    {"twoPlayerWinnerIsPaidTwoOnce", 4, {.keysWin = 2}, 6, "You finish in 1 first place ! You win 2 Keys.", "+2"},
    {"fourPlayerWinnerIsPaidThree", 1, {.keysWin = 3}, 4, "You finish in 1 first place ! You win 3 Keys.", "+3"},
    {"foundOutByTheRewardRuleGetsNothing", 2, {.keysWin = 0}, 2, "You finish in 1 first place ! You win 0 Keys.", "+0"},
    // Behind the first, still paid as the race pays every racer in, and told its own place.
    {"secondIsPaidAndReadsItsPlace", 4, {.keysWin = 2, .place = 2}, 6, "You finish 2nd ! You win 2 Keys.", "+2"},
    {"thirdOfFourIsPaidThree", 1, {.keysWin = 3, .place = 3}, 4, "You finish 3rd ! You win 3 Keys.", "+3"},
};

INSTANTIATE_TEST_SUITE_P(RaceResult, Settlement, ::testing::ValuesIn(kSettle),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(RaceResult, AnAdvertThatOutlastsTheKeyLockDoesNotPayTheWinnerTwice) {
    game = std::make_unique<HeadlessGame>(Player(4));
    // Set before the first frame, which is why this test builds its game without Open.
    game->Ads().interstitialAvailable = true;
    game->RunFrames(1);
    GestionGame& s = game->State();
    s.Actuel_Level = s.TousLesLevels->Find("A4");
    s.Multijoueur = true;
    s.PlayerWinner = true;
    s.positionFinishMulti = 1;
    s.KeysWin = 2;
    ASSERT_TRUE(game->LoadScene("FinishLevel"));
    game->RunFrames(1);
    // The banner has already paid, 4 + 2, while the advert still holds back the level result.
    EXPECT_EQ(Keys(), 6);
    ASSERT_TRUE(game->Ads().waiting());
    game->RunFor(4.0);
    // With the lock gone, it can no longer be what stops a second payment once the advert closes.
    EXPECT_FALSE(game->State().keysLocked());
    game->Ads().CloseInterstitial();
    game->RunFrames(2);
    auto* finish = game->World().FindObjectOfType<Finish>(true);
    ASSERT_NE(finish, nullptr);
    // Shows that the level result did reach its payment step, so the 6 below is not just a step
    // that never ran.
    EXPECT_TRUE(finish->paid());
    EXPECT_EQ(Keys(), 6);
    EXPECT_EQ(Txt("CanvasFinish/Panel/Counters/PanelKeys/TxtKeys")->text, "6");
}

TEST_F(RaceResult, ASinglePlayerResultKeepsTheBannerHiddenAndTheKeysAlone) {
    // KeysWin is still 2 here, so an unchanged 4 shows that the banner pays nothing outside a
    // race.
    Open(4, {.race = false});
    EXPECT_FALSE(Shown("CanvasGagner"));
    EXPECT_EQ(Keys(), 4);
    EXPECT_FALSE(game->State().keysLocked()) << "a key reward right after must still count";
}

class Photo : public RaceResult, public ::testing::WithParamInterface<bool> {};

TEST_P(Photo, ThePictureShowsItsCornerOrItsCanvasHides) {
    const bool withPhoto = GetParam();
    game = std::make_unique<HeadlessGame>(Player(1));
    if (withPhoto) {
        // Larger than 128 on both sides, with a single red pixel in the corner of a blue field.
        // Finding pure red at 0, 0 in the shown picture means that pixel arrived unblended.
        sk::Picture pic(300, 200, sk::Color{0.2f, 0.4f, 0.9f, 1.0f});
        pic.Set(0, 0, sk::Color::Red());
        std::string err;
        // The folder belongs to this game, so the file can only be written once the game exists,
        // and it is there before the first frame runs.
        ASSERT_TRUE(sk::PngCodec::Write(game->folder() + "/me.png", pic, err)) << err;
    }
    game->RunFrames(1);
    GestionGame& s = game->State();
    s.Actuel_Level = s.TousLesLevels->Find("A4");
    s.Multijoueur = true;
    s.PlayerWinner = true;
    s.KeysWin = 2;
    ASSERT_TRUE(game->LoadScene("FinishLevel"));
    game->RunFrames(1);
    EXPECT_EQ(Shown("CanvasGagner/Banner/CanvasPhoto"), withPhoto);
    sk::GameObject* photo = Obj("CanvasGagner/Banner/CanvasPhoto/PhotoP");
    ASSERT_NE(photo, nullptr);
    const std::string name = photo->GetComponent<sk::Image>()->sprite.name;
    if (!withPhoto) {
        // Without a photo the hidden image keeps its placeholder sprite, and there is no picture
        // to measure.
        EXPECT_EQ(name, "person");
        return;
    }
    sk::Picture shown;
    // The sprite holds only a name; the generator turns that name back into pixels to compare.
    ASSERT_TRUE(sk::PictureGenerator::Generate(name, shown)) << name;
    EXPECT_EQ(shown.width, 128);
    EXPECT_EQ(shown.height, 128);
    EXPECT_EQ(shown.At(0, 0), sk::Color::Red());
}

INSTANTIATE_TEST_SUITE_P(RaceResult, Photo, ::testing::Bool());

}  // namespace
}  // namespace skarvel::test
