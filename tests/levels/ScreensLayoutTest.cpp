// The real game in a real window under a private Xvfb at 1280x720, played with the mouse and keys
// through the input script and the UI's hit test: the menu, the settings and a rebind, the level
// selection, a level and its result, a first launch's tutorial, the character screen's live cards.
// Each screen is captured to a PNG (build/screens/) and checked from the layout: no two text boxes
// drawn in one frame overlap, and none leaves its panel. Skipped with a message without Xvfb.
// The online race's HUD is checked the same way at every window shape, from its layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "FrontFixture.h"
#include "engine/data/AssetLibrary.h"
#include "engine/render/EffectBudget.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PictureLibrary.h"
#include "engine/render/PngCodec.h"
#include "engine/render/TextLayoutCheck.h"
#include "engine/render/UILayerCache.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "gamefixture/UiDriver.h"
#include "player/GestionneurOnePlayer.h"
#include "render/XvfbServer.h"
#include "game/GestionGame.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/PanelPlayer.h"
#include "multiplayer/RaceHudRoom.h"
#include "services/DailyCalendar.h"

namespace skarvel::test {
namespace {

constexpr const char* kTutorial = "CanvasTutorial/Tuto";
constexpr const char* kNext = "CanvasTutorial/Tuto/Panel/BtnNext";

bool Shown(HeadlessGame& g, const std::string& path) { return g.World().Find(path) != nullptr; }

// How many pixels of `area` differ by more than a few steps between two frames.
int Changed(const sk::Picture& a, const sk::Picture& b, const sk::UIRect& area) {
    int n = 0;
    for (int y = std::max(0, static_cast<int>(area.min.y)); y < std::min(a.height, static_cast<int>(area.max.y)); ++y)
        for (int x = std::max(0, static_cast<int>(area.min.x)); x < std::min(a.width, static_cast<int>(area.max.x)); ++x) {
            const sk::Color p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f) ++n;
        }
    return n;
}

bool Inside(const sk::GameObject* o, const sk::GameObject* root) {
    for (const sk::Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

class Screens : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!xvfb.Start(why)) GTEST_SKIP() << why;
        sk::WindowOptions wo;
        wo.vsync = false;
        ASSERT_TRUE(window.Open(wo, why)) << why;
        ASSERT_TRUE(check.Load(why)) << why;
        std::filesystem::create_directories("screens");
    }
    void TearDown() override {
        ui.reset();
        game.reset();   // the renderer frees its GL objects while the window's context lives
    }

    // The game on that save, drawn into the window. With `effects` the world draws what only a
    // window shows (the menu's backdrop and live runner cards, the particles), as the windowed
    // game does: its first scene is loaded once that is set.
    void Start(HeadlessOptions save, bool effects = false) {
        const std::string first = save.scene;
        if (effects) save.scene = "";
        game = std::make_unique<HeadlessGame>(std::move(save));
        ui = std::make_unique<UiDriver>(*game);
        pictures = std::make_unique<sk::PictureLibrary>(sk::AssetLibrary::DefaultRoot());
        sk::World& w = game->World();
        if (!w.Get<sk::PictureLibrary>()) w.Provide<sk::PictureLibrary>(pictures.get());
        renderer = &w.AddSystem<sk::GLRenderer>(*w.Get<sk::PictureLibrary>());
        std::string why;
        ASSERT_TRUE(renderer->Init(why)) << why;
        renderer->SetViewport(1280, 720);
        sk::UISystem::Of(w).SetScreenSize({1280.0f, 720.0f});
        if (effects) {
            auto* budget = w.Get<sk::EffectBudget>();
            ASSERT_NE(budget, nullptr);
            budget->drawn = true;
            ASSERT_TRUE(game->Boot().LoadFirstScene(first, why)) << why;
        }
    }
    sk::Picture Capture() {
        sk::Picture pic;
        EXPECT_TRUE(renderer->Capture(pic));
        return pic;
    }
    // Where `path` is drawn this frame, in a captured picture's pixels (rows from the top); empty
    // when it is not drawn.
    sk::UIRect OnScreen(const std::string& path) {
        const sk::GameObject* o = game->World().Find(path);
        for (const sk::UIDrawItem& it : sk::UIDrawList::Build(sk::UISystem::Of(game->World())))
            if (o && it.object == o) return {{it.rect.min.x, 720.0f - it.rect.max.y}, {it.rect.max.x, 720.0f - it.rect.min.y}};
        return {};
    }
    static HeadlessOptions Player(int indexLevel) {
        return SaveWith(indexLevel, {{"Keys", 3}, {"Pieces", 450}, {"NbEssai", 4}, {"Magnet", 3}});
    }

    void Run(double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            window.PollEvents(nullptr, nullptr);
            game->RunFrames(1);
            window.Swap();
        }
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
    // What is drawn over the panel at `path` (after it, on it) that is not part of it.
    std::vector<std::string> DrawnOver(const std::string& path) {
        const sk::GameObject* sheet = game->World().Find(path);
        std::vector<std::string> out;
        if (!sheet) return {path + " is not shown"};
        bool after = false;
        sk::UIRect area;
        for (const sk::UIDrawItem& it : sk::UIDrawList::Build(sk::UISystem::Of(game->World()))) {
            const sk::UIRect on = it.rect.Intersect(area);
            if (it.object == sheet) {
                after = true;
                area = it.rect;
            } else if (after && it.color.a > 0.02f && !Inside(it.object, sheet) && on.width() > 1.0f &&
                       on.height() > 1.0f) {
                out.push_back(sk::TextLayoutCheck::PathOf(*it.object) + (it.text.empty() ? "" : " '" + it.text + "'"));
            }
        }
        return out;
    }
    // The calendar of the run's first menu and, for a player this far, the rate prompt.
    void ClosePopups() {
        if (Shown(*game, "RatePromptPopup/Panel")) ui->Tap(sk::Key::Escape);
        if (Shown(*game, "DailyCalendarPopup/Panel")) {
            EXPECT_TRUE(ui->Click("DailyCalendarPopup/Panel/Box/Close"));
        }
        Run(0.5);
    }

    rendertest::XvfbServer xvfb;
    sk::Window window;
    sk::TextLayoutCheck check;
    std::unique_ptr<sk::PictureLibrary> pictures;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<UiDriver> ui;
    sk::GLRenderer* renderer = nullptr;
};

TEST_F(Screens, MenuSettingsLevelAndResultKeepTheirTextApartAndInsideTheirPanels) {
    Start(Player(12));
    Run(3.5);   // past the calendar's arrival
    ClosePopups();
    Run(1.0);
    Look("menu");

    ASSERT_TRUE(ui->Click("CanvasMenu/PanelButton/BtnParametre"));
    Run(1.0);
    Look("settings");
    EXPECT_EQ(DrawnOver("CanvasMenu/PanelSettings"), std::vector<std::string>{}) << "the menu's corner over the settings";
    // Waiting for a key: the prompt stands clear of the rows, the last one too.
    ASSERT_TRUE(ui->Click("CanvasMenu/PanelSettings/Bindings/camera"));
    Run(0.2);
    Look("settings-rebind");
    ui->Tap(sk::Key::Escape);
    ASSERT_TRUE(ui->Click("CanvasMenu/PanelSettings/BtnClose"));
    Run(1.2);
    ASSERT_TRUE(ui->Click("CanvasMenu/PanelButton/BtnShop"));
    Run(1.0);
    Look("shop");
    EXPECT_EQ(DrawnOver("CanvasMenu/PanelShop"), std::vector<std::string>{}) << "the menu's corner over the shop";
    ASSERT_TRUE(ui->Click("CanvasMenu/PanelShop/BtnBack"));
    Run(1.2);

    ASSERT_TRUE(ui->Click("CanvasMenu/PanelButton/BtnSolo"));
    Run(2.0);
    Look("selection");
    std::vector<Level*> tiles = Tiles(*game);
    ASSERT_FALSE(tiles.empty());
    ASSERT_TRUE(ui->Click(PathOf(&tiles.front()->gameObject())));
    ASSERT_TRUE(game->RunUntil([&] { return game->IsLoaded("MainGame"); }, 5.0));
    Run(5.0);   // the character is placed and play has started
    Look("level");
    // The magnet's countdown and the magnets left, both on its button.
    ui->Tap(sk::Key::M);
    Run(1.0);
    Look("level-magnet");

    auto* play = game->World().FindObjectOfType<GestionneurOnePlayer>();
    ASSERT_NE(play, nullptr);
    play->AfficheFinish();
    ASSERT_TRUE(game->RunUntil([&] { return game->ActiveScene() == "FinishLevel"; }, 3.0));
    Run(5.0);   // the coins have counted up and the total is shown
    Look("result");
}

TEST_F(Screens, TheLastFloorsComingSoonSignKeepsClearOfItsTile) {
    Start(Player(45));
    Run(3.5);
    ClosePopups();
    ASSERT_TRUE(ui->Click("CanvasMenu/PanelButton/BtnSolo"));
    Run(2.0);
    ASSERT_TRUE(ui->Click("CanvasSelectLevel/Indicateurs/FloorG"));
    Run(1.0);
    ASSERT_TRUE(Shown(*game, "CanvasSelectLevel/LvlComingSoon"));
    ASSERT_EQ(TileNames(*game).front(), "G1");
    Look("selection-coming-soon");
    // The sign is an opaque card: laid over a tile it hides the tile's picture and counts.
    sk::UISystem::Of(game->World()).Layout();
    const auto* sign = game->World().Find("CanvasSelectLevel/LvlComingSoon")->GetComponent<sk::RectTransform>();
    for (Level* tile : Tiles(*game)) {
        const sk::UIRect both = sign->screenRect().Intersect(tile->GetComponent<sk::RectTransform>()->screenRect());
        EXPECT_FALSE(both.width() > 0.0f && both.height() > 0.0f) << "the sign lies over " << tile->NomLevel;
    }
}

// The character screen's runner cards, reached with the mouse in the game as a window draws it:
// each shows its runner live, its idle moving from one second to the next, so the UI's kept layer
// (which would freeze the picture a card shows) is set aside while a card is up.
TEST_F(Screens, EachRunnerCardMovesAndTheUILayerNeverFreezesIt) {
    Start(Player(12), true);
    Run(3.5);
    ClosePopups();
    ASSERT_TRUE(ui->Click("CanvasMenu/PanelButton/BtnCharacter"));
    struct Card {
        const char* path;
        const char* reachedBy;   // the button pressed to bring it up ("": the screen opens on it)
        const char* shot;
    };
    for (const Card& card : {Card{"CanvasCharacter/Character1", "", "character-card1"},
                             Card{"CanvasCharacter/Character2", "CanvasCharacter/BtnNext", "character-card2"}}) {
        SCOPED_TRACE(card.path);
        if (*card.reachedBy) {
            ASSERT_TRUE(ui->Click(card.reachedBy));
        }
        Run(1.0);   // long past the frames a steady UI needs to be kept in its layer
        const sk::UIRect area = OnScreen(card.path);
        ASSERT_GT(area.width() * area.height(), 100.0f * 100.0f) << "the card is not on the screen";
        const sk::Picture before = Capture();
        Run(1.0);
        Look(card.shot);
        const sk::Picture after = Capture();
        const sk::UILayerPlan* plan = renderer->lastUILayer();
        ASSERT_NE(plan, nullptr);
        EXPECT_FALSE(plan->layered) << "the UI came from its kept layer while a card showed a live picture";
        const int changed = Changed(before, after, area);
        EXPECT_GT(changed, 200) << "one second apart, the runner on the card did not move";
        // The rest of the screen stands still: what moves is the card's own picture.
        EXPECT_LT(Changed(before, after, {{0.0f, 0.0f}, {area.min.x - 2.0f, 720.0f}}), changed / 4 + 50)
            << "the screen beside the card moved as much as the card";
    }
}

// A first launch: the tutorial covers the whole menu (its corner lines too) and takes the clicks,
// its pages and tour keep their text in their panels, and the daily calendar waits for its end.
TEST_F(Screens, AFirstLaunchsTutorialCoversTheMenuAndTheCalendarWaitsForIt) {
    Start(HeadlessOptions{});
    Run(0.5);
    ASSERT_TRUE(Shown(*game, kTutorial));
    Look("tutorial-1");
    EXPECT_EQ(DrawnOver(kTutorial), std::vector<std::string>{});
    for (const char* corner : {"CanvasUI/ServerLine/ChampServeur", "CanvasUI/PanelNom/ChampNom",
                               "CanvasMenu/ModeJeu/TogMulti", "CanvasUI/BtnShare"})
        EXPECT_TRUE(Inside(game->World().Find(ui->HitAt(corner)), game->World().Find(kTutorial)))
            << "a click on " << corner << " lands on '" << ui->HitAt(corner) << "'";

    for (int page = 2; page <= 3; ++page) {
        ASSERT_TRUE(ui->Click(kNext));
        Run(0.3);
        Look("tutorial-" + std::to_string(page));
    }
    Run(3.0);   // past the calendar's time
    EXPECT_FALSE(Shown(*game, "DailyCalendarPopup/Panel")) << "the calendar came up over the tutorial";
    ASSERT_TRUE(ui->Click(kNext));
    for (int stop = 1; stop <= 3; ++stop) {
        Run(1.5);
        Look("tour-" + std::to_string(stop));
        EXPECT_EQ(DrawnOver(kTutorial), std::vector<std::string>{}) << "tour stop " << stop;
        Run(1.5);
    }
    Run(1.0);
    EXPECT_FALSE(Shown(*game, kTutorial));
    ASSERT_TRUE(Shown(*game, "DailyCalendarPopup/Panel")) << "the calendar comes once the tour is over";
    Look("calendar");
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

// A four-player online race on the shipped HUD, at every window shape the game supports: the
// race overview sits clear of the player's own panels (lives, attempts, life crystals, the info
// strip, the challenges), whole on screen, and its rows' texts stay apart and inside their rows.
struct RaceShapeCase {
    const char* name;
    glm::vec2 screen;
    const char* level;
    int racers;
};
class RaceHudShapes : public ::testing::TestWithParam<RaceShapeCase> {};

bool Within(const sk::GameObject* o, const sk::GameObject* root) {
    for (const sk::Transform* t = o ? &o->transform : nullptr; t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

TEST_P(RaceHudShapes, TheRaceOverviewCoversNoOtherPanelAndItsRowsReadApart) {
    const RaceShapeCase& c = GetParam();
    RaceHudRoom room{c.racers, c.racers};   // outlives the game
    const char* names[] = {"Player4552", "Marguerite", "Player1087", "Bo"};
    for (int actor = 1; actor <= c.racers; ++actor) room.Rename(actor, names[actor - 1]);
    HeadlessOptions o;
    o.network = &room;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}, {"CubeMagic", 2}};
    HeadlessGame game(o);
    auto& ui = sk::UISystem::Of(game.World());
    ui.SetScreenSize(c.screen);
    game.RunFrames(1);
    auto& state = game.State();
    state.Actuel_Level = state.TousLesLevels->Find(c.level);
    ASSERT_TRUE(state.Actuel_Level) << c.level;
    state.Multijoueur = true;
    struct BackToSolo {   // the state is shared by the scenes torn down with the game
        HeadlessGame& g;
        ~BackToSolo() {
            if (g.FindState()) g.State().Multijoueur = false;
        }
    } solo{game};
    ASSERT_TRUE(game.LoadScene("MainGame")) << game.World().scenes().lastError();
    game.RunFor(1.0);
    ui.Layout();

    const sk::GameObject* overview = game.World().Find("CanvasHUD/PanelInfoGame");
    ASSERT_TRUE(overview && overview->activeInHierarchy());
    sk::TextLayoutCheck check;
    std::string why;
    ASSERT_TRUE(check.Load(why)) << why;
    auto look = [&](const std::string& when) {
        ui.Layout();
        const auto items = sk::UIDrawList::Build(ui);
        sk::UIRect panel;
        int rows = 0;
        float lowestRow = 1e9f;
        for (const sk::UIDrawItem& it : items) {
            if (it.kind != sk::UIDrawKind::Image) continue;
            if (it.object == overview) panel = it.rect;
            if (it.object && it.object->GetComponent<PanelPlayer>()) {
                ++rows;
                lowestRow = std::min(lowestRow, it.rect.min.y);
            }
        }
        ASSERT_GT(panel.width(), 0.0f) << when << ": the race overview is not drawn";
        EXPECT_GE(panel.min.x, -0.5f) << when;
        EXPECT_GE(panel.min.y, -0.5f) << when;
        EXPECT_LE(panel.max.x, c.screen.x + 0.5f) << when;
        EXPECT_LE(panel.max.y, c.screen.y + 0.5f) << when;
        EXPECT_EQ(rows, c.racers) << when << ": every racer has a row";
        EXPECT_LE(lowestRow - panel.min.y, 8.0f * panel.height() / 236.0f) << when << ": an empty band under the rows";
        // Every other picture of the HUD drawn this frame, full-screen tints aside.
        for (const sk::UIDrawItem& it : items) {
            if (!it.object || Within(it.object, overview) || it.color.a <= 0.02f) continue;
            const sk::UIRect meet = it.rect.Intersect(panel);
            const bool fullScreen = it.rect.width() >= c.screen.x - 1.0f && it.rect.height() >= c.screen.y - 1.0f;
            if (fullScreen || meet.width() <= 1.0f || meet.height() <= 1.0f) continue;
            ADD_FAILURE() << when << ": the race overview covers " << sk::TextLayoutCheck::PathOf(*it.object);
        }
        // A row's texts run into none of its icons (a name over the heart cannot be read).
        for (const sk::TextLayoutCheck::Box& b : check.Boxes(items)) {
            if (!Within(b.object, overview)) continue;
            for (const sk::UIDrawItem& it : items) {
                if (it.kind != sk::UIDrawKind::Image || !it.object || it.object->GetComponent<PanelPlayer>() ||
                    it.object == overview || !Within(it.object, overview))
                    continue;
                const sk::UIRect meet = it.rect.Intersect(b.box);
                if (meet.width() > 1.0f && meet.height() > 1.0f)
                    ADD_FAILURE() << when << ": '" << b.text << "' runs into " << sk::TextLayoutCheck::PathOf(*it.object);
            }
        }
        for (const std::string& p : check.Problems(items)) ADD_FAILURE() << when << ": " << p;
    };
    look("racing");

    // Done or out, the racer watches from the overview camera, with the spectating bar shown.
    auto* race = game.World().FindObjectOfType<GestionneurMultiplayer>();
    ASSERT_TRUE(race && race->CameraVue);
    race->CameraVue->SetActive(true);
    game.RunFrames(2);
    const sk::GameObject* bar = game.World().Find("CanvasHUD/PanelSpectateur");
    ASSERT_TRUE(bar && bar->activeInHierarchy());
    look("spectating");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RaceHudShapes,
    ::testing::Values(RaceShapeCase{"hd16by9Stars", {1280, 720}, "A4", 4},
                      RaceShapeCase{"hd16by9StarsAndApplesTwoRacers", {1280, 720}, "F3", 2},
                      RaceShapeCase{"fourByThreeStarsAndApples", {1024, 768}, "F3", 4},
                      RaceShapeCase{"ultraWide21by9ArrivalThreeRacers", {2560, 1080}, "E4", 3},
                      RaceShapeCase{"smallestStarsAndApples", {960, 540}, "F3", 4},
                      RaceShapeCase{"tallFourByThreeBaskets", {1600, 1200}, "B3", 4}),
    [](auto& i) { return i.param.name; });

}  // namespace
}  // namespace skarvel::test
