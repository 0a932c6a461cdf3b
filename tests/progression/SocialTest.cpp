// The social login over the offline local profile: login, name and picture, the picture file,
// the menu's share and its cool-down button.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/PngCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "services/FBShareCompteur.h"
#include "services/FBscript.h"
#include "services/ManualWallClock.h"
#include "services/RatePrompt.h"
#include "services/TimerButtons.h"
#include "services/social/OfflineSocialClient.h"
#include "services/social/SocialClient.h"

namespace skarvel::test {
namespace {

// Gives the game's FBscript its own texts and image, so each test can read what a login displays.
// Both pointers belong to the world of the first launch and must be fetched again after
// game.Restart().
class Social : public ::testing::Test {
protected:
    void SetUp() override {
        game.RunFrames(1);
        fb = game.World().FindObjectOfType<FBscript>(true);
        client = game.World().FindObjectOfType<OfflineSocialClient>(true);
        ASSERT_NE(fb, nullptr);
        ASSERT_NE(client, nullptr);
        // The lookup function used by the services must give the same client that the tests answer
        // through.
        ASSERT_EQ(SocialClientOf(game.World()), client);
        sk::World& w = game.World();
        fb->EtatConnection.Reset(w.CreateObject("Etat")->AddComponent<sk::Text>());
        fb->nameUser.Reset(w.CreateObject("Name")->AddComponent<sk::Text>());
        fb->ImgProfil.Reset(w.CreateObject("Photo")->AddComponent<sk::Image>());
        // Serves as a marker: as long as the sprite is still named "person", no profile picture
        // has been put in its place.
        fb->ImgProfil->sprite.name = "person";
    }
    static HeadlessOptions Player() {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"CalendarShow", 1}};
        return o;
    }
    // Plays both sides of a login: LancementFB() leaves a request pending, and AnswerLogin() gives
    // the player's reply. The results are checked without running a frame, so everything that
    // follows a reply happens inside that call. A failed ASSERT leaves only this helper, not the
    // calling test.
    void LogIn(const std::string& name) {
        fb->LancementFB();
        ASSERT_TRUE(client->loginPending());
        client->AnswerLogin(name);
    }
    HeadlessGame game{Player()};
    FBscript* fb = nullptr;
    OfflineSocialClient* client = nullptr;
};

TEST_F(Social, LoggingInTakesTheNameAndKeepsTheSquarePictureOnDisk) {
    EXPECT_EQ(fb->PicturePath(), game.folder() + "/me.png");
    LogIn("Ada");
    EXPECT_TRUE(fb->IsLoggedIn());
    EXPECT_EQ(fb->EtatConnection->text, "Connected");
    EXPECT_EQ(fb->EtatConnection->color, fb->clrConnected);
    EXPECT_EQ(fb->nameUser->text, "Ada");
    EXPECT_EQ(game.State().NomJoueur, "Ada");
    EXPECT_EQ(game.Store().GetString("NomPlayer"), "Ada");
    EXPECT_NE(fb->ImgProfil->sprite.name, "person");

    auto bytes = FBscript::LoadImage(fb->PicturePath());
    ASSERT_TRUE(bytes);
    // The file and the picture kept in the game state must be the same bytes, since a later visit
    // to the menu can load either.
    EXPECT_EQ(*bytes, game.State().PhotoProfil);
    sk::Picture pic;
    std::string err;
    // Decoded here to show that the saved bytes are a real PNG; the pixels are then compared with
    // a newly drawn avatar, which depends on the name alone.
    ASSERT_TRUE(sk::PngCodec::Decode(bytes->data(), bytes->size(), pic, err)) << err;
    EXPECT_EQ(pic.width, 256);
    EXPECT_EQ(pic.height, 256);
    EXPECT_EQ(OfflineSocialClient::Avatar("Ada").pixels, pic.pixels) << "the same avatar for the same name";
    EXPECT_NE(OfflineSocialClient::Avatar("Bob").pixels, pic.pixels);
}

TEST_F(Social, ACancelledLoginShowsDisconnectedAndChangesNothingElse) {
    // A name made only of blanks counts as a cancelled login.
    LogIn("   ");
    EXPECT_FALSE(fb->IsLoggedIn());
    EXPECT_EQ(fb->EtatConnection->text, "Disconnected");
    EXPECT_EQ(fb->EtatConnection->color, fb->clrDiconnected);
    // Without a login, neither the name nor the picture may be asked for.
    EXPECT_EQ(client->requestCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(fb->PicturePath()));
}

TEST_F(Social, APlayerAlreadyLoggedInTriggersNoNewLoginNorRequests) {
    LogIn("Ada");
    const int requests = client->requestCount();
    // A login makes two requests. Asserting the number first keeps the comparison below from
    // passing with no requests at all.
    ASSERT_EQ(requests, 2);
    fb->LancementFB();
    EXPECT_FALSE(client->loginPending());
    EXPECT_EQ(client->requestCount(), requests);
}

TEST_F(Social, TheSavedProfileLogsInWithoutAskingAgainAtTheNextLaunch) {
    LogIn("Ada");
    game.Restart();
    game.RunFrames(1);
    // Found again because `fb` and `client` point into the world from before the restart.
    auto* fb2 = game.World().FindObjectOfType<FBscript>(true);
    auto* client2 = game.World().FindObjectOfType<OfflineSocialClient>(true);
    fb2->LancementFB();
    // Nothing calls AnswerLogin() in this run, so the login can only come from the saved profile.
    EXPECT_FALSE(client2->loginPending());
    EXPECT_TRUE(client2->IsLoggedIn());
    EXPECT_EQ(game.State().NomJoueur, "Ada");
}

TEST_F(Social, BackInTheMenuTheBadgeShowsTheProfileAgain) {
    fb->nameUser.Reset(nullptr);   // the menu's own badge, not the fixture's texts
    fb->EtatConnection.Reset(nullptr);
    fb->ImgProfil.Reset(nullptr);
    LogIn("Ada");
    // Leaving for another scene and coming back builds the menu anew, so the badge has to be
    // filled from the login that is still held.
    ASSERT_TRUE(game.LoadScene("ChoixPersonnage"));
    game.RunFrames(1);
    ASSERT_TRUE(game.LoadScene("Menu"));
    game.RunFrames(2);
    sk::GameObject* badge = game.World().Find("ImgProfil");
    ASSERT_NE(badge, nullptr);
    EXPECT_NE(badge->GetComponent<sk::Image>()->sprite.name, "person");
    EXPECT_EQ(game.World().Find("nameUser")->GetComponent<sk::Text>()->text, "Ada");
    EXPECT_EQ(game.World().Find("EtatConnection")->GetComponent<sk::Text>()->text, "Connected");
    // The menu has now been loaded twice, yet one client must remain; a second one would not share
    // the first one's login.
    EXPECT_EQ(game.World().FindObjectsOfType<OfflineSocialClient>(true).size(), 1u);
}

TEST_F(Social, TheGraphAnswersOnlyItsTwoRequests) {
    LogIn("Ada");
    SocialGraphResult got;
    // `got` is captured by reference and read straight after the call, so the client must answer
    // before GraphRequest() returns.
    client->GraphRequest("/me?fields=email", [&](const SocialGraphResult& r) { got = r; });
    EXPECT_FALSE(got.error.empty());
    const std::string before = fb->nameUser->text;
    // The failed result goes by hand to the handler of the name request, which must check the
    // error before it touches the text.
    fb->OnName(got);
    EXPECT_EQ(fb->nameUser->text, before) << "a request with an error changes nothing";
}

// --- the picture file

enum class FileState { Missing, Empty, Garbage, FolderMissing };
struct FileCase {
    const char* name;
    FileState state;
};
class PictureFile : public Social, public ::testing::WithParamInterface<FileCase> {};

TEST_P(PictureFile, AMissingEmptyOrUnreadablePictureLeavesTheProfileImageAsItWas) {
    const std::string path = fb->PicturePath();
    // Each case starts without a file, and "Missing" and "FolderMissing" stay that way. Removing a
    // file that does not exist is no error.
    std::filesystem::remove(path);
    // Opening the stream is enough to create an empty file. In both lines the stream is a
    // temporary, closed at the end of its statement, so the file is complete before it is loaded.
    if (GetParam().state == FileState::Empty) std::ofstream(path, std::ios::binary).flush();
    if (GetParam().state == FileState::Garbage) std::ofstream(path, std::ios::binary) << "not a picture at all";
    // Cleared first, so that finding it empty after the load shows that nothing was taken over.
    game.State().PhotoProfil.clear();
    fb->LoadImageFromDisk();
    EXPECT_EQ(fb->ImgProfil->sprite.name, "person");
    EXPECT_TRUE(game.State().PhotoProfil.empty());
    if (GetParam().state == FileState::FolderMissing) {
        // Reading from a folder that does not exist must give an empty result, as for a missing
        // file, and not throw.
        EXPECT_FALSE(FBscript::LoadImage(game.folder() + "/no/such/folder/me.png"));
    }
}
INSTANTIATE_TEST_SUITE_P(Social, PictureFile,
                         ::testing::Values(FileCase{"Missing", FileState::Missing}, FileCase{"Empty", FileState::Empty},
                                           FileCase{"Garbage", FileState::Garbage},
                                           FileCase{"FolderMissing", FileState::FolderMissing}),
                         [](auto& i) { return i.param.name; });

TEST_F(Social, AKeptPictureIsShownFromDiskWithoutARequest) {
    std::vector<uint8_t> png;
    std::string err;
    ASSERT_TRUE(sk::PngCodec::Encode(OfflineSocialClient::Avatar("Zed"), png, err));
    // The picture is put on disk without a login, so the request count of 0 below proves that it
    // was shown from the file alone.
    FBscript::SaveImage(fb->PicturePath(), png);
    fb->LoadImageFromDisk();
    EXPECT_NE(fb->ImgProfil->sprite.name, "person");
    EXPECT_EQ(game.State().PhotoProfil, png);
    EXPECT_EQ(fb->img, png);
    EXPECT_EQ(client->requestCount(), 0);
}

TEST_F(Social, SavingAPictureMakesItsFolderAndReplacesAnOldFile) {
    const std::string path = game.folder() + "/deeper/pictures/me.png";
    FBscript::SaveImage(path, {1, 2, 3, 4});
    // The second content is shorter on purpose: if the old file were not cut, {9, 9, 3, 4} would
    // come back. The bytes are no picture either, so LoadImage() must return them without
    // decoding.
    FBscript::SaveImage(path, {9, 9});
    auto back = FBscript::LoadImage(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, (std::vector<uint8_t>{9, 9}));
}

// --- sharing from the menu

TEST_F(Social, ACompletedShareGivesCoinsTwoAttemptsPastTheCapAndACube) {
    // The start values make each gain visible: 9 attempts + 2 = 11, one above the cap of 10; 50
    // coins + 100 = 150; and 0 cubes become 1.
    GestionGame& g = game.State();
    g.maxNb_essai = 10;
    g.nb_essai = 9;
    g.PieceTotal = 50;
    g.CubeMagic = 0;
    fb->FacebookShare();
    ASSERT_TRUE(client->sharePending());
    client->AnswerShare(true);
    EXPECT_EQ(g.nb_essai, 11);
    EXPECT_EQ(g.PieceTotal, 150);
    EXPECT_EQ(g.CubeMagic, 1);
    EXPECT_EQ(game.Store().GetInt("NbEssai"), 11);
    EXPECT_EQ(game.Store().GetInt("Pieces"), 150);
    // The reward must be saved at once: no change may be left waiting in the store.
    EXPECT_EQ(game.Store().pendingChanges(), 0u);
}

struct ShareFault {
    const char* name;
    SocialShareResult result;
};
class ShareFaults : public Social, public ::testing::WithParamInterface<ShareFault> {};

TEST_P(ShareFaults, AShareThatDidNotPlainlyGoThroughGrantsNothing) {
    GestionGame& g = game.State();
    const int coins = g.PieceTotal, attempts = g.nb_essai, cubes = g.CubeMagic;
    // The result goes straight to the handler, so results can be tried that AnswerShare(), with
    // its plain yes or no, does not offer.
    fb->OnShare(GetParam().result);
    EXPECT_EQ(g.PieceTotal, coins);
    EXPECT_EQ(g.nb_essai, attempts);
    EXPECT_EQ(g.CubeMagic, cubes);
}
// Besides a cancelled and a failed share there is one with only a post identifier. It has neither
// a cancel flag nor an error, yet it grants nothing either, so the handler may not treat the lack
// of both as success.
std::vector<ShareFault> ShareFaultCases() {
    SocialShareResult cancelled;
    cancelled.cancelled = true;
    SocialShareResult failed;
    failed.error = "network down";
    SocialShareResult posted;
    posted.postId = "1234_5678";
    return {{"Cancelled", cancelled}, {"Failed", failed}, {"WithAPostIdentifier", posted}};
}
INSTANTIATE_TEST_SUITE_P(Social, ShareFaults, ::testing::ValuesIn(ShareFaultCases()),
                         [](auto& i) { return i.param.name; });

// --- the cool-down buttons

class CooldownButton : public Social {
protected:
    // Builds a button by hand and runs one frame so that it starts up. The clock, the identifier
    // and the references must all be set before that frame. The timer's own state is decided
    // earlier, which is why the tests call ResetTimer() before Build().
    FBShareCompteur& Build(TimerButtonIDs id) {
        sk::World& w = game.World();
        w.Provide<WallClock>(&clock);
        sk::GameObject* o = w.CreateObject("ShareButton");
        auto* b = o->AddComponent<FBShareCompteur>();
        b->buttonID = id;
        b->buttonScript.Reset(o->AddComponent<sk::Button>());
        b->buttonText.Reset(w.CreateObject("ShareText")->AddComponent<sk::Text>());
        panel = w.CreateObject("PanelFbShare");
        b->PanelFbShare.Reset(panel);
        b->fb.Reset(fb);
        game.RunFrames(1);
        return *b;
    }
    sk::GameObject* panel = nullptr;
    ManualWallClock clock;
};

TEST_F(CooldownButton, AClickSharesRestartsTheCooldownAndAClickBeforeItEndsDoesNothing) {
    TimerButtons* timers = TimerButtonsOf(game.World());
    ASSERT_NE(timers, nullptr);
    timers->ResetTimer(static_cast<int>(TimerButtonIDs::CompteurShareFB));
    FBShareCompteur& b = Build(TimerButtonIDs::CompteurShareFB);
    // After ResetTimer() the button is ready. `initialized` is true only while a cool-down is
    // being counted, so it is false here and again at the end.
    EXPECT_TRUE(b.buttonScript->interactable);
    EXPECT_FALSE(b.initialized);

    b.RewardButtonClicked();
    ASSERT_TRUE(client->sharePending());
    client->AnswerShare(false);   // even a cancelled share has spent the cool-down
    EXPECT_FALSE(b.buttonScript->interactable);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(b.initialized);
    const std::string shown = b.buttonText->text;
    EXPECT_NE(shown, timers->CompleteTextOf(0));

    b.RewardButtonClicked();
    EXPECT_FALSE(client->sharePending()) << "no share before the cool-down ends";
    clock.Advance(std::chrono::hours(1));
    // Moving the clock alone changes nothing on screen; the button reads it again while frames
    // run, and 0.4 seconds are enough for one refresh.
    game.RunFor(0.4);
    EXPECT_TRUE(b.initialized);
    EXPECT_NE(b.buttonText->text, shown) << "the countdown is refreshed";
    EXPECT_FALSE(b.buttonScript->interactable);

    // With the hour from before, 25 hours have passed since the click, which must be beyond the
    // end of the cool-down.
    clock.Advance(std::chrono::hours(24));
    game.RunFor(0.4);
    EXPECT_FALSE(b.initialized);
    EXPECT_TRUE(b.buttonScript->interactable);
    EXPECT_FALSE(panel->activeSelf());
    b.RewardButtonClicked();
    EXPECT_TRUE(client->sharePending()) << "available again once the cool-down ran out";
}

TEST_F(CooldownButton, TheRateButtonAsksForARatingAndFlagsItForTheGameState) {
    TimerButtons* timers = TimerButtonsOf(game.World());
    timers->ResetTimer(static_cast<int>(TimerButtonIDs::RateUs));
    FBShareCompteur& b = Build(TimerButtonIDs::RateUs);
    GestionGame& g = game.State();
    const int crystals = g.CristalDeVie;
    // The rating button shares the cool-down with the sharing one but opens the rating prompt
    // instead of a share. `rateGame` marks that a reward may be due and stays set until the player
    // answers.
    b.RateUS();
    EXPECT_TRUE(b.rateGame);
    EXPECT_FALSE(client->sharePending());
    EXPECT_FALSE(b.buttonScript->interactable);
    RatePrompt* prompt = RatePromptOf(game.World());
    ASSERT_TRUE(prompt && prompt->isShown());
    // Frames run while the prompt is unanswered, so a reward paid on the flag alone would show up
    // here.
    game.RunFrames(2);
    EXPECT_EQ(g.CristalDeVie, crystals) << "nothing before the player rates";
    prompt->Rate();
    // The game state pays 2 crystals during these frames and drops the flag, so later frames
    // cannot pay again.
    game.RunFrames(2);
    EXPECT_EQ(g.CristalDeVie, crystals + 2);
    EXPECT_FALSE(b.rateGame) << "paid once";
}

TEST_F(CooldownButton, ARatingPutOffIsNotPaid) {
    TimerButtonsOf(game.World())->ResetTimer(static_cast<int>(TimerButtonIDs::RateUs));
    FBShareCompteur& b = Build(TimerButtonIDs::RateUs);
    const int crystals = game.State().CristalDeVie;
    b.RateUS();
    RatePromptOf(game.World())->Later();
    game.RunFrames(2);
    EXPECT_FALSE(b.rateGame);
    // The payment is called directly after the prompt was put off: with the flag already dropped
    // it must add nothing.
    game.State().RecompenseRateGame();
    EXPECT_EQ(game.State().CristalDeVie, crystals);
}

}  // namespace
}  // namespace skarvel::test
