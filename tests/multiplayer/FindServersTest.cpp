// "Find servers" on the shipped menu, against the real skarvel-rooms on loopback: pressing the
// button lists the server that answered, with its name and counts, and picking it in the list puts
// its address in the server line, used and remembered as if typed.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ServerProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "gamefixture/HeadlessGame.h"
#include "multiplayer/RechercheServeurs.h"
#include "services/ui/DailyCalendarView.h"
#include "services/network/EnetNetworkService.h"
#include "services/network/StoredNetworkSettings.h"

namespace skarvel::test {
namespace {

// The shipped menu with the real network client, searching on loopback only: never the broadcast
// address in a test.
struct MenuOnline {
    static sk::net::NetworkSettings Settings(int discoveryPort, const std::string& host, int port) {
        sk::net::NetworkSettings s;
        s.embedServerOnLoopback = false;
        s.discoveryHosts = {"127.0.0.1"};
        s.discoveryPort = discoveryPort;
        s.host = host;
        s.port = port;
        return s;
    }
    static HeadlessOptions Options(sk::net::NetworkService* net) {
        HeadlessOptions o;
        o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
        o.network = net;
        return o;
    }
    MenuOnline(int discoveryPort, const std::string& host, int port)
        : net(Settings(discoveryPort, host, port)), game(Options(&net)) {
        game.RunFrames(3);
    }
    sk::net::EnetNetworkService net;
    HeadlessGame game;
};

// Clicks a button where a finger would, through the hit test: false when something covers it.
bool Press(HeadlessGame& game, sk::GameObject* o) {
    auto* button = o ? o->GetComponent<sk::Button>() : nullptr;
    if (!button || !sk::UISystem::Of(game.World()).Click(*button)) {
        glm::vec2 lo, hi;
        auto& ui = sk::UISystem::Of(game.World());
        sk::GameObject* top = o && ui.ScreenAreaOf(*o, lo, hi) ? ui.Raycast((lo + hi) * 0.5f) : nullptr;
        ADD_FAILURE() << "cannot click " << (o ? o->name : "nothing") << "; on top: " << (top ? top->name : "none");
        return false;
    }
    game.RunFrames(1);
    return true;
}

std::string TextOf(sk::GameObject* o) {
    auto* t = o ? o->GetComponentInChildren<sk::Text>(true) : nullptr;
    return t ? t->text : "";
}

// The search's own parts on the shipped menu (the list's lines start hidden, out of Find's reach).
struct SearchParts {
    sk::GameObject* button = nullptr;
    sk::GameObject* said = nullptr;
    std::vector<sk::GameObject*> lines;

    explicit SearchParts(HeadlessGame& game) {
        sk::GameObject* line = game.World().Find("CanvasUI/ServerLine");
        auto* search = line ? line->GetComponent<RechercheServeurs>() : nullptr;
        if (!search) return;
        button = game.World().Find("CanvasUI/ServerLine/BtnChercher");
        said = game.World().Find("CanvasUI/ServerLine/TxtRecherche");
        for (auto& e : search->entrees) lines.push_back(e.get());
    }
    std::string Said() const { return TextOf(said); }
};

// The day's calendar opens over the menu soon after the first start; the player closes it.
void CloseCalendar(HeadlessGame& game) {
    auto* calendar = game.World().FindObjectOfType<DailyCalendarView>(true);
    if (!calendar || !calendar->panel->activeInHierarchy()) return;
    EXPECT_TRUE(sk::UISystem::Of(game.World()).Click(*calendar->closeButton));
    game.RunFrames(1);
}

// Frames go by in real time while the answers come over loopback.
bool RunUntil(HeadlessGame& game, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        game.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

TEST(FindServers, TheServerThatAnsweredIsListedAndPickingItFillsTheServerLine) {
    sk::net::test::ServerProcess server{{"--discovery-port", "0", "--name", "Test rooms"}};
    ASSERT_TRUE(server.Serving());
    auto line = server.SeenLine("discovery on 127.0.0.1:");
    ASSERT_TRUE(line);

    // The line says something else until the pick.
    MenuOnline menu(std::stoi(*line), "10.0.0.5", server.Port());
    auto& net = menu.net;
    auto& game = menu.game;
    SearchParts parts(game);
    ASSERT_NE(parts.button, nullptr);
    ASSERT_GE(parts.lines.size(), 2u);
    ASSERT_NE(parts.lines[0], nullptr);
    EXPECT_FALSE(parts.lines[0]->activeInHierarchy()) << "a list before any search";

    ASSERT_TRUE(Press(game, parts.button));
    EXPECT_EQ(parts.Said(), "Searching...");
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    ASSERT_TRUE(RunUntil(game, [&] { return parts.Said() != "Searching..."; }, 5.0));
    EXPECT_EQ(parts.Said(), "1 server found");
    ASSERT_TRUE(parts.lines[0]->activeInHierarchy());
    const std::string shown = TextOf(parts.lines[0]);
    EXPECT_NE(shown.find("Test rooms"), std::string::npos) << shown;
    EXPECT_NE(shown.find(address), std::string::npos) << shown;
    EXPECT_NE(shown.find("0 rooms, 0 players"), std::string::npos) << shown;
    EXPECT_FALSE(parts.lines[1]->activeInHierarchy());

    CloseCalendar(game);
    // The line has room of its own above the server line: it touches none of the menu's
    // buttons around it (the left column's LOG IN sits just above).
    auto& ui = sk::UISystem::Of(game.World());
    ui.Layout();
    const auto items = sk::UIDrawList::Build(ui);
    sk::UIRect row;
    for (const sk::UIDrawItem& it : items)
        if (it.object == parts.lines[0] && it.kind == sk::UIDrawKind::Image) row = it.rect;
    ASSERT_GT(row.width(), 0.0f) << "the found server's line is not drawn";
    const sk::UIRect around{row.min - glm::vec2(2.0f), row.max + glm::vec2(2.0f)};
    for (const sk::UIDrawItem& it : items) {
        if (it.kind != sk::UIDrawKind::Image || !it.object || it.object == parts.lines[0] ||
            !it.object->GetComponent<sk::Button>())
            continue;
        const sk::UIRect meet = around.Intersect(it.rect);
        EXPECT_FALSE(meet.width() > 0.0f && meet.height() > 0.0f) << "the found server's line touches " << it.object->name;
    }
    ASSERT_TRUE(Press(game, parts.lines[0]));
    EXPECT_EQ(net.ServerAddress(), address);
    EXPECT_EQ(game.World().Find("CanvasUI/ServerLine/ChampServeur")->GetComponent<sk::InputField>()->text(), address);
    EXPECT_EQ(game.Store().GetString(sk::net::StoredNetworkSettings::kServerAddressKey), address);
    EXPECT_EQ(TextOf(game.World().Find("CanvasUI/ServerLine/TxtEtat")), "Saved");
}

TEST(FindServers, NoAnswerSaysSoAndListsNothing) {
    MenuOnline menu(9, "127.0.0.1", 9);   // discard: nothing answers there
    auto& game = menu.game;
    SearchParts parts(game);
    ASSERT_FALSE(parts.lines.empty());
    ASSERT_TRUE(Press(game, parts.button));
    ASSERT_TRUE(RunUntil(game, [&] { return parts.Said() != "Searching..."; }, 5.0));
    EXPECT_EQ(parts.Said(), "No server answered");
    EXPECT_FALSE(parts.lines[0]->activeInHierarchy());
}

}  // namespace
}  // namespace skarvel::test
