// The real game in a real window under a private Xvfb at 1280x720: the menu, the settings, a level
// and its result, each captured to a PNG (build/screens/) and checked from the layout: no two text
// boxes drawn in one frame overlap, and none leaves its panel. Skipped with a message without Xvfb.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "FrontFixture.h"
#include "engine/data/AssetLibrary.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextLayoutCheck.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "player/GestionneurOnePlayer.h"
#include "render/XvfbServer.h"
#include "services/DailyCalendar.h"

namespace skarvel::test {
namespace {

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!xvfb.Start(why)) GTEST_SKIP() << why;
        sk::WindowOptions wo;
        wo.vsync = false;
        ASSERT_TRUE(window.Open(wo, why)) << why;
        ASSERT_TRUE(check.Load(why)) << why;
        game = std::make_unique<HeadlessGame>(SaveWith(12, {{"Keys", 3}, {"Pieces", 450}, {"NbEssai", 4}}));
        pictures = std::make_unique<sk::PictureLibrary>(sk::AssetLibrary::DefaultRoot());
        sk::World& w = game->World();
        if (!w.Get<sk::PictureLibrary>()) w.Provide<sk::PictureLibrary>(pictures.get());
        renderer = &w.AddSystem<sk::GLRenderer>(*w.Get<sk::PictureLibrary>());
        ASSERT_TRUE(renderer->Init(why)) << why;
        renderer->SetViewport(1280, 720);
        sk::UISystem::Of(w).SetScreenSize({1280.0f, 720.0f});
        std::filesystem::create_directories("screens");
    }
    void TearDown() override {
        game.reset();   // the renderer frees its GL objects while the window's context lives
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            window.PollEvents(nullptr, nullptr);
            game->RunFrames(1);
            window.Swap();
        }
    }
    bool Click(const std::string& path) {
        sk::GameObject* o = game->World().Find(path);
        auto* b = o ? o->GetComponent<sk::Button>() : nullptr;
        return b && sk::UISystem::Of(game->World()).Click(*b);
    }
    // Captures the frame just drawn as screens/NAME.png and checks its text layout.
    void Look(const std::string& name) {
        sk::Picture pic;
        ASSERT_TRUE(renderer->Capture(pic)) << name;
        std::string error;
        EXPECT_TRUE(sk::PngCodec::Write("screens/" + name + ".png", pic, error)) << error;
        const auto items = sk::UIDrawList::Build(sk::UISystem::Of(game->World()));
        const auto boxes = check.Boxes(items);
        EXPECT_GT(boxes.size(), 2u) << name << ": the screen shows almost no text";
        for (const std::string& p : check.Problems(items)) ADD_FAILURE() << name << ": " << p;
    }
    void CloseCalendar() {
        if (auto* cal = CalendarOf(game->World()); cal && TheMenu(*game).calendarOffered()) cal->ClosePopup();
    }

    rendertest::XvfbServer xvfb;
    sk::Window window;
    sk::TextLayoutCheck check;
    std::unique_ptr<sk::PictureLibrary> pictures;
    std::unique_ptr<HeadlessGame> game;
    sk::GLRenderer* renderer = nullptr;
};

TEST_F(Screens, MenuSettingsLevelAndResultKeepTheirTextApartAndInsideTheirPanels) {
    Run(3.5);   // past the calendar's arrival
    CloseCalendar();
    Run(1.0);
    Look("menu");

    ASSERT_TRUE(Click("CanvasMenu/PanelButton/BtnParametre"));
    Run(1.0);
    Look("settings");
    ASSERT_TRUE(Click("CanvasMenu/PanelSettings/BtnClose"));
    Run(1.2);

    ASSERT_TRUE(Click("CanvasMenu/PanelButton/BtnSolo"));
    Run(2.0);
    Look("selection");
    std::vector<Level*> tiles = Tiles(*game);
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(sk::UISystem::Of(game->World()).Click(*tiles.front()->GetComponent<sk::Button>()));
    ASSERT_TRUE(game->RunUntil([&] { return game->IsLoaded("MainGame"); }, 5.0));
    Run(5.0);   // the character is placed and play has started
    Look("level");

    auto* play = game->World().FindObjectOfType<GestionneurOnePlayer>();
    ASSERT_NE(play, nullptr);
    play->AfficheFinish();
    ASSERT_TRUE(game->RunUntil([&] { return game->ActiveScene() == "FinishLevel"; }, 3.0));
    Run(5.0);   // the coins have counted up and the total is shown
    Look("result");
}

// Window shapes from 4:3 to 21:9, portrait and the smallest window allowed: the settings open
// whole on screen, with their text inside their panels and apart (layout only, no window).
struct ShapeCase {
    const char* name;
    glm::vec2 screen;
};
class SettingsShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SettingsShapes, TheSettingsFitTheWindowAndKeepTheirTextApart) {
    HeadlessGame game(SaveWith(12));
    auto& ui = sk::UISystem::Of(game.World());
    ui.SetScreenSize(GetParam().screen);
    game.RunFrames(2);
    sk::GameObject* btn = game.World().Find("CanvasMenu/PanelButton/BtnParametre");
    ASSERT_TRUE(btn && ui.Click(*btn->GetComponent<sk::Button>()));
    game.RunFor(1.0);
    ui.Layout();
    const sk::GameObject* panel = game.World().Find("CanvasMenu/PanelSettings");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    bool found = false;
    for (const sk::UINode& n : ui.nodes()) {
        if (n.object != panel) continue;
        found = true;
        EXPECT_GE(n.screen.min.x, -0.5f);
        EXPECT_GE(n.screen.min.y, -0.5f);
        EXPECT_LE(n.screen.max.x, GetParam().screen.x + 0.5f);
        EXPECT_LE(n.screen.max.y, GetParam().screen.y + 0.5f);
    }
    EXPECT_TRUE(found);
    sk::TextLayoutCheck check;
    std::string why;
    ASSERT_TRUE(check.Load(why)) << why;
    for (const std::string& p : check.Problems(sk::UIDrawList::Build(ui))) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsShapes,
                         ::testing::Values(ShapeCase{"hd16by9", {1280, 720}}, ShapeCase{"fourByThree", {1024, 768}},
                                           ShapeCase{"ultraWide21by9", {2560, 1080}},
                                           ShapeCase{"portrait", {720, 1280}}, ShapeCase{"smallest", {960, 540}}),
                         [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
