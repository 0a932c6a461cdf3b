/*
 * Ties the names used in scene data to the members of the result screen, in one chained
 * registration under the type name "Finish". The strings are the contract with the scene and the
 * member pointers are the code's side, so either can be read without the other.
 */
#include "stage/FinishRegistry.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage/Finish.h"

namespace skarvel {

// Has to run before a scene that names "Finish" is read, since the name is looked up in this
// registry.
void RegisterFinish(sk::ComponentRegistry& registry) {
    // A member can be renamed freely as long as its string stays; changing a string means changing
    // the scene data too. The two sides differ in one place: "piecesManager" fills
    // piecesManagerObject. The running state of the payout, such as paid_ and the count-up, is
    // private and is not bound here.
    registry.Register<Finish>("Finish")
        .Required("Message", &Finish::Message)
        .Required("PanelBtn", &Finish::PanelBtn)
        .Required("TxtPieceCumuler", &Finish::TxtPieceCumuler)
        .Required("SonGameOver", &Finish::SonGameOver)
        .Required("SonGameWin", &Finish::SonGameWin)
        .Required("TxtTurbo", &Finish::TxtTurbo)
        .Required("TxtMagnet", &Finish::TxtMagnet)
        .Required("TxtLife", &Finish::TxtLife)
        .Required("TxtFinder", &Finish::TxtFinder)
        .Required("TxtCubeMagic", &Finish::TxtCubeMagic)
        .Required("TxtNbEssai", &Finish::TxtNbEssai)
        .Required("TxtKeys", &Finish::TxtKeys)
        .Required("TxtPiece", &Finish::TxtPiece)
        .Required("TxtVie", &Finish::TxtVie)
        .Required("PanelKeys", &Finish::PanelKeys)
        .Required("PanelCube", &Finish::PanelCube)
        .Required("TxtSomme", &Finish::TxtSomme)
        .Required("TxtTemps", &Finish::TxtTemps)
        .Required("TxtEtoiles", &Finish::TxtEtoiles)
        .Required("NBlife", &Finish::NBlife)
        .Required("ImgPiece", &Finish::ImgPiece)
        .Required("EffectVFX", &Finish::EffectVFX)
        .Required("ImgFelicitation", &Finish::ImgFelicitation)
        .Required("BtnReplay", &Finish::BtnReplay)
        .Required("BtnNext", &Finish::BtnNext)
        .Required("BtnMenu", &Finish::BtnMenu)
        .Required("PiecesElements", &Finish::PiecesElements)
        .Required("etoile1", &Finish::etoile1)
        .Required("etoile2", &Finish::etoile2)
        .Required("etoile3", &Finish::etoile3)
        .Required("piecesManager", &Finish::piecesManagerObject)
        .Required("PanelKeysWin", &Finish::PanelKeysWin)
        .Required("txtKeysWin", &Finish::txtKeysWin)
        .Required("Sp_cubeMagique", &Finish::Sp_cubeMagique)
        .Required("Sp_Magnet", &Finish::Sp_Magnet)
        .Required("Sp_Turbo", &Finish::Sp_Turbo)
        .Required("Sp_Finder", &Finish::Sp_Finder)
        .Required("Sp_Life", &Finish::Sp_Life)
        .Required("Sp_NbEssai", &Finish::Sp_NbEssai)
        .Required("Sp_Coins", &Finish::Sp_Coins);
}

}  // namespace skarvel
