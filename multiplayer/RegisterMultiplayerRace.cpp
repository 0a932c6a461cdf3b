/*
 * Registers the race manager and the networked character with the fields scene data sets. It only
 * fills the registry it is given and adds no calls by name.
 */
#include "multiplayer/RegisterMultiplayerRace.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "items/GestionneurBonus.h"
#include "levels/GestionAnim.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "player/AnimationIcon.h"
#include "player/GestionneurBooster.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"

namespace skarvel {

void RegisterRaceComponents(sk::ComponentRegistry& registry) {
    using G = GestionneurMultiplayer;
    // The string carries the full class name, since the alias G exists only inside this function.
    // Required marks what the race manager has to be given, such as Piece or CameraVue; entries
    // made with Field, such as TxtCountdown or countdownSeconds, are optional. Moving an entry
    // from Field to Required therefore affects scenes that leave it out.
    registry.Register<G>("GestionneurMultiplayer")
        .Required("Piece", &G::Piece)
        .Required("StarsGO", &G::StarsGO)
        .Field("TxtStars", &G::TxtStars)
        .Required("TxtDecompte", &G::TxtDecompte)
        .Required("TxtLevel", &G::TxtLevel)
        .Required("TxtInfoGame", &G::TxtInfoGame)
        .Field("TxtCountdown", &G::TxtCountdown)
        .Field("PanelCountdown", &G::PanelCountdown)
        .Field("TxtPiece", &G::TxtPiece)
        .Field("TxtPomme", &G::TxtPomme)
        .Field("TxtBanane", &G::TxtBanane)
        .Required("TxtVie", &G::TxtVie)
        .Field("PanelPommeColor", &G::PanelPommeColor)
        .Field("PanelBananeColor", &G::PanelBananeColor)
        .Field("PanelStarsColor", &G::PanelStarsColor)
        .Required("CameraVue", &G::CameraVue)
        .Required("GestionneurCameraEtautres", &G::GestionneurCameraEtautres)
        .Required("Boosters", &G::Boosters)
        .Required("AnimIcon", &G::AnimIcon)
        .Required("GAnim", &G::GAnim)
        .Required("soundManager", &G::soundManager)
        .Field("countdownSeconds", &G::countdownSeconds);
    using P = PersonnageMultiplayer;
    // The character's viewId is left out because it is not scene data: ReplicationReseau writes it
    // on each copy it spawns, before the copy's first frame.
    registry.Register<P>("PersonnageMultiplayer")
        .Field("CanvasName", &P::CanvasName)
        .Field("PlayerNameUI", &P::PlayerNameUI)
        .Field("nomUser", &P::nomUser);
}

}  // namespace skarvel
