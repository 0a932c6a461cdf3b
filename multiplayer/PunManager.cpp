/*
 * Carries the player through the online flow as a chain of room service callbacks. connection()
 * connects or joins the lobby, OnConnectedToMaster goes on to the lobby, OnJoinedLobby asks for
 * the "Room" scene, and OnJoinedRoom makes the room's level current. Losing the lobby or the
 * connection leads back through GestionGame::LoadMenu. Awake must first settle which copy is the
 * instance, since only that copy registers for callbacks and fills the level list. Update delivers
 * a waiting menu message and drives the room availability.
 */
#include "multiplayer/PunManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "levels/LevelGame.h"
#include "levels/Menu.h"
#include "services/network/NetworkService.h"

namespace skarvel {

namespace {
constexpr const char* kLoaderName = "LoaderAnime";
}

// The name offered here must match the one OnDisconnected passes to Invoke.
PunManager::PunManager() { OfferCall("ClearInfo", &PunManager::ClearInfo); }

PunManager::~PunManager() {
    if (listening_) listening_->RemoveCallbacks(this);
}

// Only a copy whose Awake has claimed the role counts, so a copy asking during its own Awake finds
// an earlier one or nothing.
PunManager* PunManager::Instance(const sk::World& world) {
    for (PunManager* p : world.FindObjectsOfType<PunManager>(true))
        if (p->Alive() && p->awokeAsInstance_) return p;
    return nullptr;
}

sk::net::NetworkService* PunManager::Network() const { return world().Get<sk::net::NetworkService>(); }

// Searches again whenever the reference is empty; the result can still be null, so callers check
// it.
GestionGame* PunManager::Game() {
    if (!gestionGame) gestionGame.Reset(world().FindObjectOfType<GestionGame>());
    return gestionGame.get();
}

std::string PunManager::ActiveSceneName() const { return world().scenes().GetActiveScene().name; }

// "Forest-12-3" gives "Forest", a name without a dash comes back whole, and "-7" gives an empty
// string.
std::string PunManager::LevelOfRoom(const std::string& roomName) {
    const auto dash = roomName.find('-');
    return dash == std::string::npos ? roomName : roomName.substr(0, dash);
}

void PunManager::Awake() {
    // The network manager template is spawned by every lobby scene: the first copy stays.
    if (PunManager* other = Instance(world()); other && other != this) {
        // awokeAsInstance_ stays false on this copy and it never registers, so Instance passes it
        // over and each room event is handled once.
        gameObject().SetActive(false);
        world().Destroy(&gameObject());
        return;
    }
    awokeAsInstance_ = true;
    // Only a root object is kept by itself; a child lives as long as its parent.
    if (!gameObject().transform.parent()) world().DontDestroyOnLoad(&gameObject());
    if (sk::net::NetworkService* net = Network()) {
        listening_ = net;
        net->AddCallbacks(this);
    }
}

void PunManager::OnDestroy() {
    if (listening_) listening_->RemoveCallbacks(this);
    listening_ = nullptr;
}

void PunManager::Start() {
    if (!awokeAsInstance_) return;
    // Rebuilt from empty: a level is listed only when it is both marked for multiplayer and
    // available.
    LevelJouableMultiplayer.clear();
    GestionGame* g = Game();
    if (g && g->TousLesLevels)
        for (const LevelPtr& lvl : g->TousLesLevels->TousLesLevels)
            if (lvl && lvl->Multijoueur && lvl->disponible) LevelJouableMultiplayer.push_back(lvl->Level);
}

void PunManager::ShowLoader(bool on) {
    if (!loaderAnime) loaderAnime.Reset(world().Find(kLoaderName));
    // The menu keeps its loader hidden until it is needed, out of reach of a search by name.
    if (!loaderAnime)
        for (sk::GameObject* o : world().AllObjects())
            if (o->name == kLoaderName && o->Alive() && !o->destroying()) {
                // The scan skips objects being destroyed, so the reference is not tied to a loader
                // on its way out.
                loaderAnime.Reset(o);
                break;
            }
    if (loaderAnime) loaderAnime->SetActive(on);
}

void PunManager::ClearInfo() {
    if (txtInfo) txtInfo->text.clear();
}

void PunManager::connection() {
    GestionGame* g = Game();
    if (g && g->menu && g->menu->PanelButton) g->menu->PanelButton->SetActive(false);
    ShowLoader(true);
    if (g) g->Multijoueur = true;
    sk::net::NetworkService* net = Network();
    if (!net) return;
    // A fresh connection reaches the lobby later, through OnConnectedToMaster; an existing one
    // joins it straight away.
    if (!net->IsConnected()) {
        net->ConnectUsingSettings();
    } else {
        if (g) g->GamePlaying = true;
        net->JoinLobby();
    }
}

void PunManager::CreateOwnRoom(int players, const std::string& room) {
    // Clamped because maxPlayers holds 8 bits: 300 becomes 255 and -1 becomes 0, where a plain
    // cast would wrap 256 to 0.
    maxPlayers = static_cast<uint8_t>(players < 0 ? 0 : (players > 255 ? 255 : players));
    nameRoom = room;
    if (sk::net::NetworkService* net = Network()) {
        sk::net::RoomOptions options;
        options.maxPlayers = players;
        options.isVisible = true;
        options.isOpen = true;
        net->CreateRoom(room, options);
    }
}

void PunManager::OnConnectedToMaster() {
    sk::net::NetworkService* net = Network();
    // Joins only from outside both lobby and room, so a player already in either is left there.
    if (net && net->IsConnected() && !net->InLobby() && !net->InRoom()) net->JoinLobby();
}

void PunManager::OnJoinedLobby() {
    // The whole list follows the join; what is cached from an earlier visit may be stale.
    cachedRoomList.clear();
    ShowLoader(false);
    if (sk::net::NetworkService* net = Network()) net->LoadSceneForAll("Room");
}

void PunManager::OnRoomListUpdate(const std::vector<sk::net::RoomInfo>& rooms) {
    // An update is merged into the list, not swapped for it, which is why the list has to be
    // emptied whenever the lobby is entered or left.
    MergeRoomListUpdate(cachedRoomList, rooms);
}

void PunManager::OnLeftLobby() {
    cachedRoomList.clear();   // no updates come outside the lobby
    if (sk::GameObject* root = world().FindWithTag("Level")) world().Destroy(root);
    if (GestionGame* g = Game()) g->LoadMenu(false, false);
}

void PunManager::OnJoinedRoom() {
    cachedRoomList.clear();   // a room ends the lobby and its updates
    availability_.Reset();
    sk::net::NetworkService* net = Network();
    const sk::net::NetRoom* room = net ? net->CurrentRoom() : nullptr;
    if (!room) return;
    GestionGame* g = Game();
    if (!g || !g->TousLesLevels) return;
    // SetLevelActuel has to come first: the next line copies the level it selected into the game
    // state. A room named "Forest-3" selects "Forest".
    g->TousLesLevels->SetLevelActuel(LevelOfRoom(room->name));
    g->Actuel_Level = g->TousLesLevels->LevelActuel;
}

void PunManager::OnLeftRoom() {
    availability_.Reset();
    const std::string scene = ActiveSceneName();
    // Leaving a room from the lobby screen or the result screen returns to the lobby; from other
    // scenes no lobby is joined here.
    if (scene == "Room" || scene == "FinishLevel")
        if (sk::net::NetworkService* net = Network()) net->JoinLobby();
}

void PunManager::OnDisconnected(sk::net::DisconnectCause cause) {
    cachedRoomList.clear();
    GestionGame* g = Game();
    // Still in the menu, the connecting state is undone on the spot: the buttons come back and the
    // loader hides. Only an unreachable server gets a message here.
    if (ActiveSceneName() == "Menu") {
        ClearInfo();
        if (g && g->menu && g->menu->PanelButton) g->menu->PanelButton->SetActive(true);
        ShowLoader(false);
        Invoke("ClearInfo", 3.0f);
        if (cause == sk::net::DisconnectCause::ServerUnreachable) TellInMenu("No server answered");
    } else if (g) {
        // The player is dropped from the lobby, a room or a race: the menu says why.
        TellInMenu("Lost the connection to the server");
        // The message was stored just before, while another scene was active; it waits in
        // menuNotice_ until Update finds the menu up.
        g->LoadMenu(false, false);
    }
}

void PunManager::TellInMenu(const std::string& text) {
    menuNotice_ = text;
    ShowMenuNotice();
}

void PunManager::ShowMenuNotice() {
    if (menuNotice_.empty() || ActiveSceneName() != "Menu") return;
    Menu* menu = world().FindObjectOfType<Menu>();
    // Returning here keeps the message pending, so it is tried again on the next Update; it is
    // cleared only once it has been shown.
    if (!menu || !menu->TxtErrorMulti) return;
    menu->TxtErrorMulti->text = menuNotice_;
    menuNotice_.clear();
    // Read, then gone, as the menu's other messages.
    menu->CancelInvoke("ClearTxt");
    // The cancel above drops a clearing already scheduled, which could wipe this message before
    // its 6 seconds are over.
    menu->Invoke("ClearTxt", 6.0f);
}

void PunManager::Update() {
    ShowMenuNotice();
    if (sk::net::NetworkService* net = Network()) availability_.Update(*net, ActiveSceneName(), world().time().unscaledTime);
}

void PunManager::OnSceneLoadRequested(const std::string& scene) {
    if (scene.empty()) return;
    if (scene == "MainGame") {
        availability_.RaceCalled();
        // The stage set-up drives the loading bar from the game state's level load.
        auto op = world().scenes().LoadSceneAsync(scene, sk::LoadSceneMode::Single);
        if (GestionGame* g = Game()) g->levelLoad = op;
        return;
    }
    // Scenes other than the race load without a handle, as no loading bar follows them from here.
    world().scenes().LoadScene(scene, sk::LoadSceneMode::Single);
}

}  // namespace skarvel
