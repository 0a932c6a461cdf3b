#pragma once
// The race overview of "MainGame": one panel per player of the room, in the room's order, fed by
// the counters each device publishes as player properties (lives, stars, apples, bananas). A
// counter turns red when the lives run out and green when a collection is complete. It lives in
// the race part of the HUD and does nothing outside a race.

#include <map>

#include "engine/core/Component.h"
#include "engine/core/TemplateRef.h"
#include "engine/data/FieldCodec.h"
#include "services/network/NetworkCallbacks.h"

namespace sk::net {
class NetworkService;
}

namespace skarvel {

class GestionGame;
class GestionneurMultiplayer;
class PanelPlayer;
struct ParametreLevels;

class PlayerViewInGame : public sk::Component, public sk::net::NetworkCallbacks {
public:
    ~PlayerViewInGame() override;

    sk::TemplateRef PlayerOverviewEntryPrefab;
    std::map<int, sk::Ref<sk::GameObject>> playerListEntries;   // player number -> panel
    sk::Ref<GestionGame> gestion;
    sk::Ref<GestionneurMultiplayer> Gmultiplayer;
    sk::Color normalColor = sk::Color::White();
    sk::Color redColor = sk::Color::Red();
    sk::Color greenColor = sk::Color::Green();

    void Start() override;
    void OnDestroy() override;

    void OnPlayerLeftRoom(const sk::net::NetPlayer& player) override;
    void OnPlayerPropertiesUpdate(const sk::net::NetPlayer& player, const std::vector<std::string>& keys) override;

    // The panel of a player, or null.
    PanelPlayer* Panel(int actorNumber) const;

private:
    sk::net::NetworkService* Net() const;
    const ParametreLevels* Level() const;
    void AddPanel(const sk::net::NetPlayer& player);
    void FitPanel();

    sk::net::NetworkService* listening_ = nullptr;
};

}  // namespace skarvel
