/*
 * Ties names used in scene data to the members of Finish, so that a loaded "FinishLevel" arrives
 * with its displays, sounds and pictures filled in. Registration has to happen before such a scene
 * is read, and it touches no Finish instance: it only describes where each named value goes.
 */
#include "stage/FinishRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage/Finish.h"

namespace skarvel {

// The quoted names are the contract with the scene data, the member pointers are not: a member can
// be renamed freely, a string only together with the scenes. "piecesManager" shows the difference,
// as it fills piecesManagerObject. A new public reference needs its own line here to be settable
// from a scene. The running state, such as the count-up and the paid flag, is private and left
// out.
void RegisterFinish(sk::ComponentRegistry& registry) {
    registry.Register<Finish>("Finish")
        .Field("Message", &Finish::Message)
        .Field("PanelBtn", &Finish::PanelBtn)
        .Field("TxtPieceCumuler", &Finish::TxtPieceCumuler)
        .Field("SonGameOver", &Finish::SonGameOver)
        .Field("SonGameWin", &Finish::SonGameWin)
        .Field("TxtTurbo", &Finish::TxtTurbo)
        .Field("TxtMagnet", &Finish::TxtMagnet)
        .Field("TxtLife", &Finish::TxtLife)
        .Field("TxtFinder", &Finish::TxtFinder)
        .Field("TxtCubeMagic", &Finish::TxtCubeMagic)
        .Field("TxtNbEssai", &Finish::TxtNbEssai)
        .Field("TxtKeys", &Finish::TxtKeys)
        .Field("TxtPiece", &Finish::TxtPiece)
        .Field("TxtVie", &Finish::TxtVie)
        .Field("PanelKeys", &Finish::PanelKeys)
        .Field("PanelCube", &Finish::PanelCube)
        .Field("NBlife", &Finish::NBlife)
        .Field("ImgPiece", &Finish::ImgPiece)
        .Field("EffectVFX", &Finish::EffectVFX)
        .Field("ImgFelicitation", &Finish::ImgFelicitation)
        .Field("BtnReplay", &Finish::BtnReplay)
        .Field("BtnNext", &Finish::BtnNext)
        .Field("BtnMenu", &Finish::BtnMenu)
        .Field("PiecesElements", &Finish::PiecesElements)
        .Field("etoile1", &Finish::etoile1)
        .Field("etoile2", &Finish::etoile2)
        .Field("etoile3", &Finish::etoile3)
        .Field("piecesManager", &Finish::piecesManagerObject)
        .Field("PanelKeysWin", &Finish::PanelKeysWin)
        .Field("txtKeysWin", &Finish::txtKeysWin)
        .Field("Sp_cubeMagique", &Finish::Sp_cubeMagique)
        .Field("Sp_Magnet", &Finish::Sp_Magnet)
        .Field("Sp_Turbo", &Finish::Sp_Turbo)
        .Field("Sp_Finder", &Finish::Sp_Finder)
        .Field("Sp_Life", &Finish::Sp_Life)
        .Field("Sp_NbEssai", &Finish::Sp_NbEssai)
        .Field("Sp_Coins", &Finish::Sp_Coins);
}

}  // namespace skarvel
