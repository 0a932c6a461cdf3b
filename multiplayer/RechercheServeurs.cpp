/*
 * Runs a timed search for room servers and shows the answers. Chercher starts the finder and sets
 * a deadline, Update polls until that deadline has passed and then closes the finder, and ShowList
 * copies the answers into the scene's lines. Line i is filled from answer i, which lets Choisir
 * turn a picked index back into an address.
 */
#include "multiplayer/RechercheServeurs.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "multiplayer/ChoixServeur.h"
#include "services/network/NetworkService.h"

namespace skarvel {

void RechercheServeurs::Start() {
    Say("");
    ShowList();
}

void RechercheServeurs::Say(const std::string& text) {
    if (TxtRecherche) TxtRecherche->text = text;
}

void RechercheServeurs::Chercher() {
    auto* net = world().Get<sk::net::NetworkService>();
    // Without a network service both target lists are empty; if the finder then refuses to start,
    // the message names that case instead of giving the finder's own reason.
    const sk::net::DiscoveryTargets targets = net ? net->Discovery() : sk::net::DiscoveryTargets{};
    std::string why;
    if (!finder_.Start(targets.hosts, targets.ports, &why)) {
        ShowList();
        Say(targets.hosts.empty() ? "This game cannot search for servers" : "Cannot search: " + why);
        return;
    }
    end_ = std::chrono::steady_clock::now() + kWindow;
    ShowList();
    Say("Searching...");
}

void RechercheServeurs::Update() {
    if (!finder_.Searching()) return;
    // Polled before the deadline is checked, so answers waiting in the frame that ends the search
    // still count.
    if (finder_.Poll()) ShowList();
    if (std::chrono::steady_clock::now() < end_) return;
    finder_.Close();
    const size_t n = finder_.Found().size();
    Say(n == 0 ? "No server answered" : n == 1 ? "1 server found" : std::to_string(n) + " servers found");
}

void RechercheServeurs::ShowList() {
    const auto& found = finder_.Found();
    // Answers beyond the last line are counted but not shown: with 4 lines and 6 answers, 4 appear
    // and the closing message says 6.
    for (size_t i = 0; i < entrees.size(); ++i) {
        sk::GameObject* line = entrees[i].get();
        if (!line) continue;
        line->SetActive(i < found.size());
        if (i >= found.size()) continue;
        const sk::net::FoundServer& s = found[i];
        if (auto* label = line->GetComponentInChildren<sk::Text>(true))
            label->text = s.name + "  " + s.Address() + "  " + std::to_string(s.rooms) + " rooms, " +
                          std::to_string(s.players) + " players  v" + s.version;
    }
}

void RechercheServeurs::Choisir(int index) {
    const auto& found = finder_.Found();
    if (index < 0 || static_cast<size_t>(index) >= found.size() || !ligne) return;
    ligne->SetServeur(found[static_cast<size_t>(index)].Address());
}

}  // namespace skarvel
