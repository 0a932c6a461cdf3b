#pragma once
// "Find servers" beside the menu's server line: asks the local network which room servers are
// there, lists the ones that answered within about a second, and a server picked in the list
// goes into the server line as if typed there (so it is used and remembered the same way).

#include <chrono>
#include <vector>

#include "engine/core/Component.h"
#include "services/network/ServerFinder.h"

namespace sk {
class Text;
}  // namespace sk

namespace skarvel {

class ChoixServeur;

class RechercheServeurs : public sk::Component {
public:
    sk::Ref<ChoixServeur> ligne;                   // the server line a pick fills
    sk::Ref<sk::Text> TxtRecherche;                // what the search found
    std::vector<sk::Ref<sk::GameObject>> entrees;  // the list's lines, each a button with a Label

    void Start() override;
    void Update() override;
    // The button: a new search (the list empties and fills again).
    void Chercher();
    // A line of the list was picked.
    void Choisir(int index);

    // Real time, not the game's clock: answers come over the network whatever the frame rate.
    static constexpr std::chrono::milliseconds kWindow{1000};

private:
    void ShowList();
    void Say(const std::string& text);

    sk::net::ServerFinder finder_;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace skarvel
