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
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gamefixture/HeadlessGame.h"
#include "services/network/EnetNetworkService.h"
#include "services/network/StoredNetworkSettings.h"

namespace skarvel::test {
namespace {

bool TapObject(HeadlessGame& game, const std::string& path) {
    sk::GameObject* o = game.World().Find(path);
    if (!o) return false;
    auto& ui = sk::UISystem::Of(game.World());
    glm::vec2 lo, hi;
    if (!ui.ScreenAreaOf(*o, lo, hi)) return false;
    ui.Tap((lo + hi) * 0.5f);
    game.RunFrames(1);
    return true;
}

std::string TextOf(HeadlessGame& game, const std::string& path) {
    sk::GameObject* o = game.World().Find(path);
    auto* t = o ? o->GetComponentInChildren<sk::Text>(true) : nullptr;
    return t ? t->text : "";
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

    sk::net::NetworkSettings settings;
    settings.embedServerOnLoopback = false;
    settings.discoveryHosts = {"127.0.0.1"};   // never the broadcast address in a test
    settings.discoveryPort = std::stoi(*line);
    settings.host = "10.0.0.5";                // the line says something else until the pick
    settings.port = server.Port();
    sk::net::EnetNetworkService net(settings);
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
    o.network = &net;
    HeadlessGame game(o);
    game.RunFrames(3);
    const std::string base = "CanvasUI/ServerLine/";
    sk::GameObject* first = game.World().Find(base + "Trouves/Serveur0");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->activeInHierarchy()) << "a list before any search";

    ASSERT_TRUE(TapObject(game, base + "BtnChercher"));
    EXPECT_EQ(TextOf(game, base + "TxtRecherche"), "Searching...");
    const std::string address = "127.0.0.1:" + std::to_string(server.Port());
    ASSERT_TRUE(RunUntil(game, [&] { return TextOf(game, base + "TxtRecherche") != "Searching..."; }, 5.0));
    EXPECT_EQ(TextOf(game, base + "TxtRecherche"), "1 server found");
    ASSERT_TRUE(first->activeInHierarchy());
    const std::string shown = TextOf(game, base + "Trouves/Serveur0");
    EXPECT_NE(shown.find("Test rooms"), std::string::npos) << shown;
    EXPECT_NE(shown.find(address), std::string::npos) << shown;
    EXPECT_NE(shown.find("0 rooms, 0 players"), std::string::npos) << shown;
    EXPECT_FALSE(game.World().Find(base + "Trouves/Serveur1")->activeInHierarchy());

    ASSERT_TRUE(TapObject(game, base + "Trouves/Serveur0"));
    EXPECT_EQ(net.ServerAddress(), address);
    EXPECT_EQ(game.World().Find(base + "ChampServeur")->GetComponent<sk::InputField>()->text(), address);
    EXPECT_EQ(game.Store().GetString(sk::net::StoredNetworkSettings::kServerAddressKey), address);
    EXPECT_EQ(TextOf(game, base + "TxtEtat"), "Saved");
}

TEST(FindServers, NoAnswerSaysSoAndListsNothing) {
    sk::net::NetworkSettings settings;
    settings.embedServerOnLoopback = false;
    settings.discoveryHosts = {"127.0.0.1"};
    settings.discoveryPort = 9;                // discard: nothing answers there
    settings.port = 9;
    sk::net::EnetNetworkService net(settings);
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
    o.network = &net;
    HeadlessGame game(o);
    game.RunFrames(3);
    const std::string base = "CanvasUI/ServerLine/";
    ASSERT_TRUE(TapObject(game, base + "BtnChercher"));
    ASSERT_TRUE(RunUntil(game, [&] { return TextOf(game, base + "TxtRecherche") != "Searching..."; }, 5.0));
    EXPECT_EQ(TextOf(game, base + "TxtRecherche"), "No server answered");
    EXPECT_FALSE(game.World().Find(base + "Trouves/Serveur0")->activeInHierarchy());
}

}  // namespace
}  // namespace skarvel::test
