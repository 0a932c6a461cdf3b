// The menu's server line, on the shipped menu with the real network client: it shows where the
// online button goes, and an address typed into it (clicked, typed, Enter, as a player does) is
// used for the next connection and remembered in the save; a bad one changes nothing.

#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gamefixture/HeadlessGame.h"
#include "services/network/EnetNetworkService.h"
#include "services/network/StoredNetworkSettings.h"

namespace skarvel::test {
namespace {

struct ServerCase {
    const char* name;
    const char* typed;
    const char* used;     // the service's server afterwards
    bool remembered;
    const char* said;     // the start of the line under the field
};

class ServerLine : public ::testing::TestWithParam<ServerCase> {};

TEST_P(ServerLine, ATypedAddressIsUsedAndRememberedOrRefused) {
    const ServerCase& c = GetParam();
    sk::net::NetworkSettings settings;
    settings.embedServerOnLoopback = false;
    sk::net::EnetNetworkService net(settings);
    HeadlessOptions o;
    o.savedInts = {{"NewPlayer", 1}, {"BoxWelcome", 1}, {"NbEssai", 3}};
    o.network = &net;
    HeadlessGame game(o);
    game.RunFrames(3);
    sk::GameObject* line = game.World().Find("CanvasUI/ServerLine/ChampServeur");
    ASSERT_NE(line, nullptr);
    auto* field = line->GetComponent<sk::InputField>();
    EXPECT_EQ(field->text(), "127.0.0.1:27960") << "loopback until the player says otherwise";

    auto& ui = sk::UISystem::Of(game.World());
    glm::vec2 lo, hi;
    ASSERT_TRUE(ui.ScreenAreaOf(*line, lo, hi));
    ui.Tap((lo + hi) * 0.5f);
    game.RunFrames(1);
    ASSERT_TRUE(field->isFocused());
    for (size_t i = 0; i < std::string("127.0.0.1:27960").size(); ++i) {
        game.Input()->Tap(sk::Key::Backspace);
        game.RunFrames(1);
    }
    game.Input()->Type(c.typed);
    game.RunFrames(1);
    game.Input()->Tap(sk::Key::Enter);
    game.RunFrames(1);

    EXPECT_EQ(net.ServerAddress(), c.used);
    const sk::SettingsStore& store = game.Store();
    EXPECT_EQ(store.HasKey(sk::net::StoredNetworkSettings::kServerAddressKey), c.remembered);
    if (c.remembered) {
        EXPECT_EQ(store.GetString(sk::net::StoredNetworkSettings::kServerAddressKey), c.used);
    }
    sk::GameObject* said = game.World().Find("CanvasUI/ServerLine/TxtEtat");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->GetComponent<sk::Text>()->text.rfind(c.said, 0), 0u) << said->GetComponent<sk::Text>()->text;
}

INSTANTIATE_TEST_SUITE_P(Menu, ServerLine, ::testing::Values(
    ServerCase{"hostAndPort", "192.168.1.20:28000", "192.168.1.20:28000", true, "Saved"},
    ServerCase{"hostAlone", "10.0.0.5", "10.0.0.5:27960", true, "Saved"},
    ServerCase{"badPort", "10.0.0.5:http", "127.0.0.1:27960", false, "Not a server address"},
    ServerCase{"empty", "", "127.0.0.1:27960", false, "Not a server address"}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace skarvel::test
