/*
 * Registers the components that show a race and its room: the players' overview, the result, the
 * standings and the room panel. Their fields go into the registry passed in, so that scene data
 * can set them by name. Two RoomManager methods go into the global call registry instead, where
 * controls find them by class and method name.
 */
#include "multiplayer/RegisterMultiplayerHud.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICall.h"
#include "game/GestionGame.h"
#include "multiplayer/Classement.h"
#include "multiplayer/ClassementRow.h"
#include "multiplayer/ColorTxt.h"
#include "multiplayer/FinishLevelMulti.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/IdentitePlayer.h"
#include "multiplayer/MultiMain.h"
#include "multiplayer/PanelPlayer.h"
#include "multiplayer/PlayerViewInGame.h"
#include "multiplayer/PunManager.h"
#include "multiplayer/RoomManager.h"

namespace skarvel {

// Each component gets one chain, its name first and then its fields. A member left out of its
// chain cannot be set through this registry, so a new scene setting needs both the member and a
// Field entry here.
void RegisterRaceHudComponents(sk::ComponentRegistry& registry) {
    registry.Register<PlayerViewInGame>("PlayerViewInGame")
        .Field("PlayerOverviewEntryPrefab", &PlayerViewInGame::PlayerOverviewEntryPrefab)
        .Field("gestion", &PlayerViewInGame::gestion)
        .Field("Gmultiplayer", &PlayerViewInGame::Gmultiplayer)
        .Field("normalColor", &PlayerViewInGame::normalColor)
        .Field("redColor", &PlayerViewInGame::redColor)
        .Field("greenColor", &PlayerViewInGame::greenColor);
    // Vie, Stars, Banane and Pomme each have a partner whose name adds Txt in front. A string tied
    // to the wrong member of the same type would still compile, so check both halves of an entry
    // when editing these.
    registry.Register<PanelPlayer>("PanelPlayer")
        .Field("TxtName", &PanelPlayer::TxtName)
        .Field("TxtVie", &PanelPlayer::TxtVie)
        .Field("ImgProfil", &PanelPlayer::ImgProfil)
        .Field("Vie", &PanelPlayer::Vie)
        .Field("Stars", &PanelPlayer::Stars)
        .Field("Banane", &PanelPlayer::Banane)
        .Field("Pomme", &PanelPlayer::Pomme)
        .Field("TxtStars", &PanelPlayer::TxtStars)
        .Field("TxtPomme", &PanelPlayer::TxtPomme)
        .Field("TxtBanane", &PanelPlayer::TxtBanane);
    registry.Register<FinishLevelMulti>("FinishLevelMulti")
        .Field("CanvasGagner", &FinishLevelMulti::CanvasGagner)
        .Field("CanvasPhoto", &FinishLevelMulti::CanvasPhoto)
        .Field("particle", &FinishLevelMulti::particle)
        .Field("gestionneur", &FinishLevelMulti::gestionneur)
        .Field("TxtKeys", &FinishLevelMulti::TxtKeys)
        .Field("TxtInfoGagner", &FinishLevelMulti::TxtInfoGagner)
        .Field("PhotoP", &FinishLevelMulti::PhotoP)
        .Field("Background", &FinishLevelMulti::Background)
        .Field("greenColor", &FinishLevelMulti::greenColor)
        .Field("redColor", &FinishLevelMulti::redColor)
        .Field("placedColor", &FinishLevelMulti::placedColor)
        .Field("BtnRaceAgain", &FinishLevelMulti::BtnRaceAgain);
    // Entered by name alone: scene data can name the component but has no field of it to set.
    registry.Register<ColorTxt>("ColorTxt");
    registry.Register<Classement>("Classement")
        .Field("RowPrefab", &Classement::RowPrefab)
        .Field("content", &Classement::content)
        .Field("rowHeight", &Classement::rowHeight);
    // Field names need to be unique only within their own component: TxtName and ImgProfil also
    // belong to PanelPlayer, TxtKeys and Background to FinishLevelMulti, and each entry points to
    // its own class's member.
    registry.Register<ClassementRow>("ClassementRow")
        .Field("TxtPlace", &ClassementRow::TxtPlace)
        .Field("TxtName", &ClassementRow::TxtName)
        .Field("TxtTaken", &ClassementRow::TxtTaken)
        .Field("TxtTime", &ClassementRow::TxtTime)
        .Field("TxtKeys", &ClassementRow::TxtKeys)
        .Field("ImgProfil", &ClassementRow::ImgProfil)
        .Field("Background", &ClassementRow::Background);
    // Like ColorTxt, it exposes no field; a setting added to the class stays out of reach of scene
    // data until it is listed here.
    registry.Register<MultiMain>("MultiMain");
    registry.Register<IdentitePlayer>("IdentitePlayer")
        .Field("id", &IdentitePlayer::id)
        .Field("TxtGrade", &IdentitePlayer::TxtGrade)
        .Field("TxtReady", &IdentitePlayer::TxtReady)
        .Field("BtnRemove", &IdentitePlayer::BtnRemove);
    // redColor and greenColor are also fields of PlayerViewInGame and FinishLevelMulti, but each
    // component holds its own values. A new shade meant for all three has to be set on all three.
    registry.Register<RoomManager>("RoomManager")
        .Field("IdentitePlayerPrefab", &RoomManager::IdentitePlayerPrefab)
        .Field("content", &RoomManager::content)
        .Field("TxtInfoPlayersRoom", &RoomManager::TxtInfoPlayersRoom)
        .Field("TxtInfoRoom", &RoomManager::TxtInfoRoom)
        .Field("TxtNameRoom", &RoomManager::TxtNameRoom)
        .Field("TxtLevel", &RoomManager::TxtLevel)
        .Field("compteurBeforeLoadGame", &RoomManager::compteurBeforeLoadGame)
        .Field("manager", &RoomManager::manager)
        .Field("listeLevels", &RoomManager::listeLevels)
        .Field("nombrePlayers", &RoomManager::nombrePlayers)
        .Field("roomName", &RoomManager::roomName)
        .Field("BtnRefresh", &RoomManager::BtnRefresh)
        .Field("BtnQuitte", &RoomManager::BtnQuitte)
        .Field("redColor", &RoomManager::redColor)
        .Field("greenColor", &RoomManager::greenColor);

    // Text entries hand their value to the panel.
    auto& calls = sk::CallRegistry::Global();
    // Controls look these methods up as text. Renaming the C++ method is harmless while the string
    // stays the same; changing the string means changing the controls that name it as well.
    calls.Add("RoomManager", "SetPlayerCount", &RoomManager::SetPlayerCount);
    calls.Add("RoomManager", "SetRoomName", &RoomManager::SetRoomName);
}

}  // namespace skarvel
