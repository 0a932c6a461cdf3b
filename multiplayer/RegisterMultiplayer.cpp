/*
 * Ties the lobby's component classes to the names scene data uses for them, and starts the
 * registration of the other multiplayer parts. Components and their fields go into the registry
 * passed in, while the methods that controls call by name go into the one global call registry.
 * RegisterMultiplayerComponents does the lobby first, then hands the same registry to the race,
 * replica and HUD parts.
 */
#include "multiplayer/RegisterMultiplayer.h"
#include "multiplayer/RegisterMultiplayerHud.h"
#include "multiplayer/RegisterMultiplayerRace.h"
#include "multiplayer/RegisterMultiplayerReplica.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICall.h"
#include "game/GestionGame.h"
#include "engine/ui/InputField.h"
#include "multiplayer/ChoixServeur.h"
#include "multiplayer/RechercheServeurs.h"
#include "multiplayer/ListLevelMulti.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/PlayerListEntry.h"
#include "multiplayer/PunManager.h"
#include "multiplayer/RoomListEntry.h"
#include "multiplayer/SpwanerReseau.h"

namespace skarvel {

namespace {
// Scene data knows a field by its string, C++ by its member pointer. A member can therefore be
// renamed without touching the scenes as long as its string stays as it is; changing the string
// cuts off the scenes that use it.
void RegisterLobby(sk::ComponentRegistry& registry) {
    registry.Register<PunManager>("PunManager")
        .Field("gestionGame", &PunManager::gestionGame)
        .Field("loaderAnime", &PunManager::loaderAnime)
        .Field("txtInfo", &PunManager::txtInfo)
        .Field("maxPlayers", &PunManager::maxPlayers)
        .Field("LevelJouableMultiplayer", &PunManager::LevelJouableMultiplayer);
    // Capitals vary from field to field (TxtInfo but txtPlayers, TxtTurbo but Txtfinder), and each
    // string repeats its member letter for letter. Copy the spelling exactly when naming one of
    // these in scene data.
    registry.Register<LobbyMainPanel>("LobbyMainPanel")
        .Field("LoginPanel", &LobbyMainPanel::LoginPanel)
        .Field("SelectionPanel", &LobbyMainPanel::SelectionPanel)
        .Field("CreateRoomPanel", &LobbyMainPanel::CreateRoomPanel)
        .Field("JoinRandomRoomPanel", &LobbyMainPanel::JoinRandomRoomPanel)
        .Field("RoomListPanel", &LobbyMainPanel::RoomListPanel)
        .Field("InsideRoomPanel", &LobbyMainPanel::InsideRoomPanel)
        .Field("RoomListContent", &LobbyMainPanel::RoomListContent)
        .Field("RoomListEntryPrefab", &LobbyMainPanel::RoomListEntryPrefab)
        .Field("contentParent", &LobbyMainPanel::contentParent)
        .Field("PlayerListEntryPrefab", &LobbyMainPanel::PlayerListEntryPrefab)
        .Field("TxtInfo", &LobbyMainPanel::TxtInfo)
        .Field("StartGameButton", &LobbyMainPanel::StartGameButton)
        .Field("room_Name", &LobbyMainPanel::room_Name)
        .Field("nb_Players", &LobbyMainPanel::nb_Players)
        .Field("txtPlayers", &LobbyMainPanel::txtPlayers)
        .Field("txtRoomLevel", &LobbyMainPanel::txtRoomLevel)
        .Field("gestion", &LobbyMainPanel::gestion)
        .Field("BtnNewMatch", &LobbyMainPanel::BtnNewMatch)
        .Field("NeedKey", &LobbyMainPanel::NeedKey)
        .Field("Txtfinder", &LobbyMainPanel::Txtfinder)
        .Field("TxtTurbo", &LobbyMainPanel::TxtTurbo)
        .Field("Txtmagnet", &LobbyMainPanel::Txtmagnet)
        .Field("Txtkeys", &LobbyMainPanel::Txtkeys);
    registry.Register<PlayerListEntry>("PlayerListEntry")
        .Field("PlayerNameText", &PlayerListEntry::PlayerNameText)
        .Field("PlayerReadyButton", &PlayerListEntry::PlayerReadyButton)
        .Field("PlayerReadyImage", &PlayerListEntry::PlayerReadyImage);
    registry.Register<RoomListEntry>("RoomListEntry")
        .Field("RoomNameText", &RoomListEntry::RoomNameText)
        .Field("RoomPlayersText", &RoomListEntry::RoomPlayersText)
        .Field("JoinRoomButton", &RoomListEntry::JoinRoomButton);
    registry.Register<ChoixServeur>("ChoixServeur")
        .Field("champ", &ChoixServeur::champ)
        .Field("TxtEtat", &ChoixServeur::TxtEtat);
    // The order of entrees matters: ShowList fills line i from answer i, so the button on the
    // third line has to pass 2 to Choisir. The length of the search is not a field, because
    // kWindow is a compile-time constant of 1000 ms.
    registry.Register<RechercheServeurs>("RechercheServeurs")
        .Field("ligne", &RechercheServeurs::ligne)
        .Field("TxtRecherche", &RechercheServeurs::TxtRecherche)
        .Field("entrees", &RechercheServeurs::entrees);
    registry.Register<ListLevelMulti>("ListLevelMulti")
        .Field("txtLvl", &ListLevelMulti::txtLvl)
        .Field("txtPlayers", &ListLevelMulti::txtPlayers)
        .Field("listLvl", &ListLevelMulti::listLvl);
    registry.Register<SpwanerReseau>("SpwanerReseau").Field("Reseau", &SpwanerReseau::Reseau);

    // Lobby buttons hand themselves to their handler, which blocks a double press.
    auto& calls = sk::CallRegistry::Global();
    // SetServeur is reached in two ways: by name from a control, and directly from
    // RechercheServeurs::Choisir, which passes the address of the picked server. A change to its
    // parameter has to suit both.
    calls.Add("ChoixServeur", "SetServeur", &ChoixServeur::SetServeur);
    // Chercher takes no argument and Choisir takes an int; Add accepts both forms, so the control
    // has to supply what the method it names expects.
    calls.Add("RechercheServeurs", "Chercher", &RechercheServeurs::Chercher);
    // The int is a 0-based position in the list. A negative one, or one with no answer behind it,
    // leaves the server line unchanged.
    calls.Add("RechercheServeurs", "Choisir", &RechercheServeurs::Choisir);
    // The compiler checks the method pointers but not the two strings, so a misspelt class or
    // method name shows up only when a control looks it up.
    calls.Add("LobbyMainPanel", "OnCreateRoomButtonClicked", &LobbyMainPanel::OnCreateRoomButtonClicked);
    calls.Add("LobbyMainPanel", "OnJoinRandomRoomButtonClicked", &LobbyMainPanel::OnJoinRandomRoomButtonClicked);
    calls.Add("LobbyMainPanel", "OnLeaveGameButtonClicked", &LobbyMainPanel::OnLeaveGameButtonClicked);
    calls.Add("LobbyMainPanel", "OnLoginButtonClicked", &LobbyMainPanel::OnLoginButtonClicked);
    calls.Add("LobbyMainPanel", "OnStartGameButtonClicked", &LobbyMainPanel::OnStartGameButtonClicked);
    calls.Add("LobbyMainPanel", "SetPanelCreateRoomActive", &LobbyMainPanel::SetPanelCreateRoomActive);
    calls.Add("LobbyMainPanel", "OnBackButtonClicked", &LobbyMainPanel::OnBackButtonClicked);
    calls.Add("LobbyMainPanel", "OnRoomListButtonClicked", &LobbyMainPanel::OnRoomListButtonClicked);
    calls.Add("ListLevelMulti", "SetLevel", &ListLevelMulti::SetLevel);
    calls.Add("ListLevelMulti", "SetNbPlayers", &ListLevelMulti::SetNbPlayers);
    // The string follows the method's own small first letter, unlike the other names in this list.
    calls.Add("PunManager", "connection", &PunManager::connection);
}
}  // namespace

// No class is registered by two of the four parts, so a new component belongs in just one of them.
// The lobby and HUD parts also fill the global call registry, so running this function does more
// than change the registry it is given.
void RegisterMultiplayerComponents(sk::ComponentRegistry& registry) {
    RegisterLobby(registry);
    RegisterRaceComponents(registry);
    RegisterReplicaComponents(registry);
    RegisterRaceHudComponents(registry);
}

}  // namespace skarvel
