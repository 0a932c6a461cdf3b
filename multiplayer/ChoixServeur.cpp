/*
 * Takes a typed room server address, checks it, hands it to the network service and keeps it in
 * the save. SetServeur parses first, then asks the service, and stores the address only once both
 * have accepted it, so a refused entry leaves the save as it was. Say reports each outcome in
 * green or red.
 */
#include "multiplayer/ChoixServeur.h"

#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "services/network/NetworkService.h"
#include "services/network/NetworkSettings.h"
#include "services/network/StoredNetworkSettings.h"

namespace skarvel {

void ChoixServeur::Start() {
    auto* net = world().Get<sk::net::NetworkService>();
    const std::string address = net ? net->ServerAddress() : "";
    // With no service or no known address, the entry keeps the text it already has.
    if (champ && !address.empty()) champ->InitText(address);
    Say("", true);
}

void ChoixServeur::Say(const std::string& text, bool ok) {
    if (!TxtEtat) return;
    TxtEtat->text = text;
    TxtEtat->color = ok ? sk::Color{0.6f, 0.9f, 0.6f, 1.0f} : sk::Color{1.0f, 0.42f, 0.42f, 1.0f};
}

void ChoixServeur::SetServeur(const std::string& text) {
    auto* net = world().Get<sk::net::NetworkService>();
    GestionGame* g = GestionGame::Instance(world());
    std::string host, why;
    int port = sk::net::kDefaultRoomPort;   // "HOST" alone: the usual port
    if (!sk::net::ParseServerAddress(text, host, port, &why)) {
        Say("Not a server address: " + why, false);
        return;
    }
    const std::string address = host + ":" + std::to_string(port);
    if (!net || !net->UseServer(host, port)) {
        Say("This game cannot change its server", false);
        return;
    }
    if (g) {
        sk::net::StoredNetworkSettings::Remember(g->store(), address);
        g->store().Save();
    }
    // Writes the full form back, so that a host typed alone shows the port that was filled in.
    if (champ) champ->InitText(address);
    Say(net->IsConnected() ? "Used from the next connection" : "Saved", true);
}

}  // namespace skarvel
