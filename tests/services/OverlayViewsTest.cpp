// The stand-ins' own screens, pressed the way a finger would (through the UI hit test): they show
// while their model says so, sit above the game's UI, and their buttons drive the model.

#include <gtest/gtest.h>

#include "ServicesTestKit.h"
#include <fstream>

#include "engine/data/TemplateLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "services/DailyCalendar.h"
#include "services/RatePrompt.h"
#include "services/ads/HouseAdsService.h"
#include "services/ui/DailyCalendarView.h"
#include "services/ui/HouseAdsView.h"
#include "services/ui/OverlayWidgets.h"
#include "services/ui/RatePromptView.h"

namespace skarvel {
namespace {

using testkit::ServiceWorld;

struct UiRig {
    ServiceWorld w;
    sk::UISystem* ui = nullptr;
    sk::Button* gameButton = nullptr;   // a menu button in the middle of the screen
    int gameClicks = 0;
    // The UI must be installed before its system is looked up and before any canvas is made. The
    // closing step gives the menu a frame before the test adds anything over it.
    UiRig() {
        sk::InstallUI(w.world());
        ui = &sk::UISystem::Of(w.world());
        sk::GameObject* menu = OverlayWidgets::Canvas(w.world(), "Menu", 0);
        gameButton = OverlayWidgets::Button(*menu, "Play", {0, 0}, {300, 300}, "Play", sk::Color::Green());
        gameButton->onClick.AddListener([this] { ++gameClicks; });
        w.world().Step();
    }
};

TEST(HouseAdsView, InterstitialPanelCoversTheGameAndItsCloseButtonAnswers) {
    UiRig r;
    HouseAdsService ads;
    ads.Attach(r.w.world());
    // The test never creates a view: attaching the service to the world is what brings it in.
    auto* view = r.w.world().FindObjectOfType<HouseAdsView>(true);
    ASSERT_NE(view, nullptr);
    r.w.world().Step();
    EXPECT_FALSE(view->panel->activeSelf());
    // A control click: with no ad up the menu button must be reachable, or the blocked click
    // further down would prove nothing.
    EXPECT_TRUE(r.ui->Click(*r.gameButton));

    int closed = 0;
    ads.ShowInterstitial([&](const std::string&) { ++closed; });
    r.w.world().Step();
    EXPECT_TRUE(view->panel->activeSelf());
    EXPECT_FALSE(r.ui->Click(*r.gameButton));   // under the ad
    EXPECT_TRUE(r.ui->Click(*view->closeButton));
    // The answer comes during the click itself, while the panel needs the next step to disappear.
    EXPECT_EQ(closed, 1);
    r.w.world().Step();
    EXPECT_FALSE(view->panel->activeSelf());
    // Still 1 from the control click, so the one made under the ad never reached the menu.
    EXPECT_EQ(r.gameClicks, 1);
}

TEST(HouseAdsView, SurvivesSceneLoads) {
    UiRig r;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const auto root = std::filesystem::temp_directory_path() / ("skarvel-adsview-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scenes");
    // The unnamed stream is closed at the end of this statement, so the scene is fully on disk
    // before it is loaded.
    std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": [{"name": "Floor"}]})";
    static const sk::ComponentRegistry kNoTypes;   // the loaders keep a reference to it
    sk::InstallDataLayer(r.w.world(), root.string(), kNoTypes);
    HouseAdsService ads;
    ads.Attach(r.w.world());
    ASSERT_TRUE(r.w.world().scenes().LoadScene("Empty")) << r.w.world().scenes().lastError();
    r.w.world().RunFrames(2);
    // The second load replaces a scene that was itself loaded, so the view has to outlive both the
    // starting world content and a normal scene change.
    ASSERT_TRUE(r.w.world().scenes().LoadScene("Empty")) << r.w.world().scenes().lastError();
    r.w.world().RunFrames(2);
    EXPECT_NE(r.w.world().FindObjectOfType<HouseAdsView>(true), nullptr);
    std::filesystem::remove_all(root);
}

TEST(HouseAdsView, VideoShowsItsCountdownAndTheBannerItsStrip) {
    UiRig r;
    HouseAdsService ads;
    ads.Attach(r.w.world());
    ads.videoSeconds = 3.0f;
    ads.ShowRewardedVideo(nullptr);
    // A banner is not held back by the running video; both are on screen together.
    ads.ShowBanner();
    r.w.world().Step();
    auto* view = r.w.world().FindObjectOfType<HouseAdsView>(true);
    EXPECT_EQ(view->countdown->text, "Reward in 3 s");
    EXPECT_TRUE(view->banner->activeSelf());
    EXPECT_FALSE(view->bannerText->text.empty());
    // A copy taken while the banner is in its default place, to compare with after it moves.
    const auto bottom = view->banner->GetComponent<sk::RectTransform>()->screenRect();
    // Showing a banner that is already up moves it; no hide is needed in between.
    ads.ShowBanner(BannerPosition::Top, BannerType::SmartBanner);
    r.w.world().RunFrames(2);
    // Screen y grows upwards. The strip's lower edge must lie above the old strip's upper edge, so
    // the two places do not even overlap.
    EXPECT_GT(view->banner->GetComponent<sk::RectTransform>()->screenRect().min.y, bottom.max.y);
    ads.HideBanner();
    // Half a second more than the video lasts, so it ends by itself and takes the panel with it.
    r.w.world().RunFor(3.5);
    EXPECT_FALSE(view->panel->activeSelf());
    EXPECT_FALSE(view->banner->activeSelf());
}

TEST(DailyCalendarView, OnlyTodaysTileClaimsAndCloseHidesIt) {
    UiRig r;
    auto& cal = r.w.Add<DailyCalendar>("Calendar");
    // Only the first day gets a picture; the list may be shorter than the week.
    cal.rewardPictures = {"coin"};
    std::vector<int> days;
    cal.AddClickListener([&](int day, int, std::string) { days.push_back(day); });
    r.w.world().Step();   // Start builds the view
    auto* view = r.w.world().FindObjectOfType<DailyCalendarView>(true);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->panel->activeSelf());
    cal.ShowCalendar();
    r.w.world().Step();
    ASSERT_TRUE(view->panel->activeSelf());
    EXPECT_EQ(view->dayPictures[0]->sprite.name, "coin");
    // Tiles count from 0 and days from 1, so this is day 2, which cannot be claimed yet, and the
    // next line clicks day 1.
    EXPECT_FALSE(r.ui->Click(*view->days[1]));
    EXPECT_TRUE(r.ui->Click(*view->days[0]));
    r.w.world().Step();
    EXPECT_EQ(days, std::vector<int>{1});
    EXPECT_EQ(view->dayTexts[0]->text, "Taken");
    // Claiming leaves the panel open, so the tile is still there but no longer takes clicks.
    EXPECT_FALSE(r.ui->Click(*view->days[0]));
    EXPECT_TRUE(r.ui->Click(*view->closeButton));
    EXPECT_FALSE(cal.isShown());
}

TEST(DailyCalendarView, GoesWithItsCalendar) {
    UiRig r;
    auto& cal = r.w.Add<DailyCalendar>("Calendar");
    r.w.world().Step();
    // The reference to the calendar must not be used after this. The view is a separate object
    // that has to notice and go too, within the two frames that follow.
    r.w.world().Destroy(&cal.gameObject());
    r.w.world().RunFrames(2);
    EXPECT_EQ(r.w.world().FindObjectOfType<DailyCalendarView>(true), nullptr);
}

TEST(RatePromptView, RateAndLaterButtonsAnswerThePrompt) {
    UiRig r;
    auto& prompt = r.w.Add<RatePrompt>("Rate");
    r.w.world().Step();
    auto* view = r.w.world().FindObjectOfType<RatePromptView>(true);
    ASSERT_NE(view, nullptr);
    prompt.ShowNow();
    r.w.world().Step();
    EXPECT_TRUE(view->panel->activeSelf());
    EXPECT_TRUE(r.ui->Click(*view->laterButton));
    EXPECT_FALSE(prompt.rated());
    // Putting the prompt off is not final: it can be opened again, and only the rate button marks
    // the player as having rated.
    prompt.ShowNow();
    r.w.world().Step();
    EXPECT_TRUE(r.ui->Click(*view->rateButton));
    EXPECT_TRUE(prompt.rated());
    r.w.world().Step();
    EXPECT_FALSE(view->panel->activeSelf());
}

}  // namespace
}  // namespace skarvel
