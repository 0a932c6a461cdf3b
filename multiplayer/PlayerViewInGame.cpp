/*
 * Keeps one row per racer, fed by the network service's player list. Start looks up what the scene
 * left unset, registers for room callbacks and adds the rows; the callbacks then rewrite a row's
 * counters or remove it. The map playerListEntries, keyed by actor number, ties these steps
 * together: AddPanel fills it, Panel looks rows up in it and FitPanel sums it to size the box. The
 * level's settings decide which counters a row shows, so both the row set-up and the updates go
 * through Level.
 */
#include "multiplayer/PlayerViewInGame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/ParametreLevels.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/PanelPlayer.h"
#include "multiplayer/RaceStandings.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {

void Show(const sk::Ref<sk::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void SetCount(const sk::Ref<sk::Text>& txt, int value, const sk::Color& color) {
    if (!txt) return;
    txt->SetText(std::to_string(value));
    txt->color = color;
}

// A counter a player publishes; none when absent or not a number.
bool IntProperty(const sk::net::NetPlayer& player, const char* key, int& out) {
    auto it = player.properties.find(key);
    if (it == player.properties.end()) return false;
    // A bool is turned away before PropertyInt sees it. On a false return `out` keeps its earlier
    // value, so callers test the result before using it.
    if (std::holds_alternative<bool>(it->second)) return false;
    out = sk::net::PropertyInt(it->second);
    return true;
}

}  // namespace

PlayerViewInGame::~PlayerViewInGame() {
    // OnDestroy clears listening_, so this unregisters only when OnDestroy did not run; the
    // service must not keep a pointer to a dead object.
    if (listening_) listening_->RemoveCallbacks(this);
}

sk::net::NetworkService* PlayerViewInGame::Net() const { return world().Get<sk::net::NetworkService>(); }

// The race manager's level goes before the game state's. Null when neither has one, which callers
// must check.
const ParametreLevels* PlayerViewInGame::Level() const {
    if (Gmultiplayer && Gmultiplayer->LevelActuel) return Gmultiplayer->LevelActuel.get();
    return gestion && gestion->Actuel_Level ? gestion->Actuel_Level.get() : nullptr;
}

void PlayerViewInGame::Start() {
    if (!gestion) gestion.Reset(world().FindObjectOfType<GestionGame>(true));
    if (!Gmultiplayer) Gmultiplayer.Reset(world().FindObjectOfType<GestionneurMultiplayer>(true));
    sk::net::NetworkService* net = Net();
    // Outside a race in a room nothing is registered and listening_ stays null, so the teardown
    // has nothing to undo.
    if (!gestion || !gestion->Multijoueur || !net || !net->InRoom()) return;
    listening_ = net;
    net->AddCallbacks(this);
    for (const sk::net::NetPlayer& p : net->Players()) AddPanel(p);
    FitPanel();
}

// The overview's box holds its title and the rows there are: two racers leave no empty band
// under their rows. The box keeps its bottom edge, so it grows upward from its corner.
void PlayerViewInGame::FitPanel() {
    sk::Transform* parent = transform().parent();
    auto* box = parent ? parent->gameObject().GetComponent<sk::RectTransform>() : nullptr;
    auto* rows = gameObject().GetComponent<sk::RectTransform>();
    // With no rows left the box keeps its last height.
    if (!box || !rows || playerListEntries.empty()) return;
    float height = 0.0f;
    for (auto& [actor, entry] : playerListEntries)
        if (auto* rt = entry ? entry->GetComponent<sk::RectTransform>() : nullptr) height += rt->sizeDelta.y;
    constexpr float kMargin = 4.0f;   // under the last row, inside the box's rounded corners
    // The rows' object sits below the box's top edge, so its y is negative and is negated here. At
    // y = -30 with two rows 20 high, the box becomes 30 + 40 + 4 = 74 high.
    box->sizeDelta.y = -rows->anchoredPosition.y + height + kMargin;
}

void PlayerViewInGame::OnDestroy() {
    if (listening_) listening_->RemoveCallbacks(this);
    listening_ = nullptr;
}

void PlayerViewInGame::AddPanel(const sk::net::NetPlayer& player) {
    // One row per actor number: a second call for the same player adds nothing.
    if (!PlayerOverviewEntryPrefab || playerListEntries.count(player.actorNumber)) return;
    sk::GameObject* entry =
        world().Instantiate(PlayerOverviewEntryPrefab, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), &transform());
    if (!entry) return;
    entry->transform.localScale = glm::vec3(1.0f);
    // Recorded before the panel is checked, so a row without a PanelPlayer still counts in the box
    // height and is still destroyed when its player leaves.
    playerListEntries[player.actorNumber] = sk::Ref<sk::GameObject>(entry);
    auto* panel = entry->GetComponent<PanelPlayer>();
    if (panel && panel->TxtName) {
        panel->TxtName->text = player.nickname;
        panel->TxtName->color = RaceStandings::ColorOf(world(), player.actorNumber);
    }
    const ParametreLevels* level = Level();
    // Without a level the row keeps its name and colour, and its counters stay as the template has
    // them.
    if (!panel || !level) return;
    // Starting figures until the player publishes its own: the level's lives, and zero for each
    // collection in use.
    SetCount(panel->TxtVie, level->Nb_LifeLvl, normalColor);
    Show(panel->Stars, level->StarsLvl);
    if (level->StarsLvl) SetCount(panel->TxtStars, 0, normalColor);
    // A fruit counter needs both the basket and that fruit switched on in the level.
    const bool apples = level->Panier && level->Pomme;
    const bool bananas = level->Panier && level->Banane;
    Show(panel->Pomme, apples);
    if (apples) SetCount(panel->TxtPomme, 0, normalColor);
    Show(panel->Banane, bananas);
    if (bananas) SetCount(panel->TxtBanane, 0, normalColor);
}

// Null for an unknown player, for a row whose object is gone and for a row without a PanelPlayer.
PanelPlayer* PlayerViewInGame::Panel(int actorNumber) const {
    auto it = playerListEntries.find(actorNumber);
    if (it == playerListEntries.end() || !it->second) return nullptr;
    return it->second->GetComponent<PanelPlayer>();
}

void PlayerViewInGame::OnPlayerLeftRoom(const sk::net::NetPlayer& player) {
    auto it = playerListEntries.find(player.actorNumber);
    if (it == playerListEntries.end()) return;
    if (it->second) world().Destroy(it->second.get());
    // The entry has to go before FitPanel runs, or the box would still make room for the row that
    // left.
    playerListEntries.erase(it);
    FitPanel();
}

void PlayerViewInGame::OnPlayerPropertiesUpdate(const sk::net::NetPlayer& player, const std::vector<std::string>&) {
    PanelPlayer* panel = Panel(player.actorNumber);
    const ParametreLevels* level = Level();
    if (!panel || !level) return;
    // Whatever key changed, the panel shows every counter as the player has it now.
    int n = 0;
    if (IntProperty(player, "Vie", n)) SetCount(panel->TxtVie, n, n == 0 ? redColor : normalColor);
    // A collection turns green when its count equals the level's target: with 5 stars to take, 4
    // shows in the normal colour and 5 in green.
    if (level->StarsLvl && IntProperty(player, "Stars", n))
        SetCount(panel->TxtStars, n, n == level->_NbStars ? greenColor : normalColor);
    if (level->Panier && level->Pomme && IntProperty(player, "Pomme", n))
        SetCount(panel->TxtPomme, n, n == level->Nb_Pomme ? greenColor : normalColor);
    if (level->Panier && level->Banane && IntProperty(player, "Banane", n))
        SetCount(panel->TxtBanane, n, n == level->Nb_Banane ? greenColor : normalColor);
}

}  // namespace skarvel
