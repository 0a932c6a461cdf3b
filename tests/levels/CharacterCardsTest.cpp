// The character screen's runner cards, in the real game drawn into a real window under a private
// Xvfb at 1280x720 and reached with the mouse as a player reaches them: each card shows its runner
// live (the idle moves from one second to the next), so the UI's kept layer, which would freeze
// the picture the card shows, is set aside while a card is up. Each card's frame is kept in
// build/screens/. Skipped with a message without Xvfb.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "FrontFixture.h"
#include "engine/data/AssetLibrary.h"
#include "engine/render/EffectBudget.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/PngCodec.h"
#include "engine/render/UILayerCache.h"
#include "engine/render/Window.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "gamefixture/UiDriver.h"
#include "render/XvfbServer.h"

namespace skarvel::test {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

class CharacterCards : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!xvfb.Start(why)) GTEST_SKIP() << why;
        sk::WindowOptions wo;
        wo.vsync = false;
        ASSERT_TRUE(window.Open(wo, why)) << why;
        // A returning player's save; the menu is loaded once the world draws, as in the window.
        HeadlessOptions o = SaveWith(12, {{"NbEssai", 4}});
        o.scene = "";
        game = std::make_unique<HeadlessGame>(std::move(o));
        ui = std::make_unique<UiDriver>(*game);
        sk::World& w = game->World();
        auto* budget = w.Get<sk::EffectBudget>();
        ASSERT_NE(budget, nullptr);
        budget->drawn = true;
        pictures = std::make_unique<sk::PictureLibrary>(sk::AssetLibrary::DefaultRoot());
        if (!w.Get<sk::PictureLibrary>()) w.Provide<sk::PictureLibrary>(pictures.get());
        renderer = &w.AddSystem<sk::GLRenderer>(*w.Get<sk::PictureLibrary>());
        ASSERT_TRUE(renderer->Init(why)) << why;
        renderer->SetViewport(kWidth, kHeight);
        sk::UISystem::Of(w).SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
        ASSERT_TRUE(game->Boot().LoadFirstScene("Menu", why)) << why;
    }
    void TearDown() override {
        ui.reset();
        game.reset();   // the renderer frees its GL objects while the window's context lives
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            window.PollEvents(nullptr, nullptr);
            game->RunFrames(1);
            window.Swap();
        }
    }
    sk::Picture Capture() {
        sk::Picture pic;
        EXPECT_TRUE(renderer->Capture(pic));
        return pic;
    }
    // The card's rect on the screen as it is drawn this frame, in the captured picture's pixels
    // (rows from the top); empty when it is not drawn.
    sk::UIRect CardOnScreen(const std::string& path) {
        const sk::GameObject* card = game->World().Find(path);
        for (const sk::UIDrawItem& it : sk::UIDrawList::Build(sk::UISystem::Of(game->World())))
            if (card && it.object == card)
                return {{it.rect.min.x, kHeight - it.rect.max.y}, {it.rect.max.x, kHeight - it.rect.min.y}};
        return {};
    }
    // How many pixels of `area` differ by more than a few steps between two frames.
    static int Changed(const sk::Picture& a, const sk::Picture& b, const sk::UIRect& area) {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(area.min.y)); y < std::min(a.height, static_cast<int>(area.max.y)); ++y)
            for (int x = std::max(0, static_cast<int>(area.min.x)); x < std::min(a.width, static_cast<int>(area.max.x)); ++x) {
                const sk::Color p = a.At(x, y), q = b.At(x, y);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f) ++n;
            }
        return n;
    }

    rendertest::XvfbServer xvfb;
    sk::Window window;
    std::unique_ptr<sk::PictureLibrary> pictures;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<UiDriver> ui;
    sk::GLRenderer* renderer = nullptr;
};

TEST_F(CharacterCards, EachCardShowsItsRunnerMovingAndTheUILayerNeverFreezesIt) {
    Run(3.5);   // past the calendar's arrival
    if (game->World().Find("RatePromptPopup/Panel")) ui->Tap(sk::Key::Escape);
    if (game->World().Find("DailyCalendarPopup/Panel")) {
        EXPECT_TRUE(ui->Click("DailyCalendarPopup/Panel/Box/Close"));
    }
    Run(0.5);
    ASSERT_TRUE(ui->Click("CanvasMenu/PanelButton/BtnCharacter"));
    struct Card {
        const char* path;
        const char* reachedBy;   // the button pressed to bring it up ("": the screen opens on it)
        const char* shot;        // the frame kept in screens/ to look at
    };
    for (const Card& card : {Card{"CanvasCharacter/Character1", "", "character-card1"},
                             Card{"CanvasCharacter/Character2", "CanvasCharacter/BtnNext", "character-card2"}}) {
        SCOPED_TRACE(card.path);
        if (*card.reachedBy) {
            ASSERT_TRUE(ui->Click(card.reachedBy));
        }
        Run(1.0);   // long past the frames a steady UI needs to be kept in its layer
        const sk::UIRect area = CardOnScreen(card.path);
        ASSERT_GT(area.width() * area.height(), 100.0f * 100.0f) << "the card is not on the screen";
        const sk::Picture before = Capture();
        Run(1.0);
        const sk::Picture after = Capture();
        std::string error;
        std::filesystem::create_directories("screens");
        EXPECT_TRUE(sk::PngCodec::Write("screens/" + std::string(card.shot) + ".png", after, error)) << error;
        const sk::UILayerPlan* plan = renderer->lastUILayer();
        ASSERT_NE(plan, nullptr);
        EXPECT_FALSE(plan->layered) << "the UI came from its kept layer while a card showed a live picture";
        const int changed = Changed(before, after, area);
        EXPECT_GT(changed, 200) << "one second apart, the runner on the card did not move";
        // The rest of the screen stands still: what moves is the card's own picture.
        EXPECT_LT(Changed(before, after, {{0.0f, 0.0f}, {area.min.x - 2.0f, static_cast<float>(kHeight)}}), changed / 4 + 50)
            << "the screen beside the card moved as much as the card";
    }
}

}  // namespace
}  // namespace skarvel::test
