// Registration of the menu and selection-screen components, with the fields scene data may set
// and the menu methods that take an argument (buttons name them with their "arg").

#include "levels/RegisterFront.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UICall.h"
#include "game/GestionGame.h"
#include "levels/ContentTypeStage.h"
#include "levels/GestionAnim.h"
#include "levels/GestionNiveau.h"
#include "levels/GestionPlayers.h"
#include "levels/InfoStageGame.h"
#include "levels/Level.h"
#include "levels/LevelGame.h"
#include "levels/Menu.h"
#include "levels/MultiJ.h"
#include "levels/Tutoriel.h"
#include "levels/swipe.h"
#include "progression/GestionneurJobs.h"
#include "progression/JobPrefab.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

// Every Field call pairs a text name with a member pointer. The compiler checks the pointer, not
// the text, so when a member is renamed in C++ its string has to stay as the scene data spells it.
// The type names given to Register follow the same rule.
void RegisterFrontComponents(sk::ComponentRegistry& registry) {
    // A new menu member stays out of reach of scene data until it gets its own line in this chain;
    // declaring it in the class is not enough.
    registry.Register<Menu>("Menu")
        .Field("CanvasMenu", &Menu::CanvasMenu)
        .Field("CanvasSelectLevel", &Menu::CanvasSelectLevel)
        .Field("PanelButton", &Menu::PanelButton)
        .Field("PanelShop", &Menu::PanelShop)
        .Field("CanvasCharacter", &Menu::CanvasCharacter)
        .Field("CanvasUI", &Menu::CanvasUI)
        .Field("Tuto", &Menu::Tuto)
        .Field("panelPlayers", &Menu::panelPlayers)
        .Field("KitPlayers", &Menu::KitPlayers)
        .Field("PanelCubeMagic", &Menu::PanelCubeMagic)
        .Field("BtnParametre", &Menu::BtnParametre)
        .Field("BtnReward", &Menu::BtnReward)
        .Field("GoBienvenu", &Menu::GoBienvenu)
        .Field("rewardDay", &Menu::rewardDay)
        .Field("LvlComingSoon", &Menu::LvlComingSoon)
        .Field("TxtKeys", &Menu::TxtKeys)
        .Field("TxtPieces", &Menu::TxtPieces)
        .Field("TxtGrade", &Menu::TxtGrade)
        .Field("TxtQuantiteTurbo", &Menu::TxtQuantiteTurbo)
        .Field("TxtQuantiteLife", &Menu::TxtQuantiteLife)
        .Field("TxtQuantiteMagnet", &Menu::TxtQuantiteMagnet)
        .Field("TxtQuantiteFinder", &Menu::TxtQuantiteFinder)
        .Field("TxtQuantiteCubeM", &Menu::TxtQuantiteCubeM)
        .Field("TxtNbEssai", &Menu::TxtNbEssai)
        .Field("NiveauTxt", &Menu::NiveauTxt)
        .Field("txtCompteurNombreEssai", &Menu::txtCompteurNombreEssai)
        .Field("imgNbEssai", &Menu::imgNbEssai)
        .Field("particle_NbEssai", &Menu::particle_NbEssai)
        .Field("indicateur", &Menu::indicateur)
        .Field("position", &Menu::position)
        .Field("etoileEtage", &Menu::etoileEtage)
        .Field("ContentEtoile2", &Menu::ContentEtoile2)
        .Field("TxtNbEtoiles", &Menu::TxtNbEtoiles)
        .Field("gestionNiveau", &Menu::gestionNiveau)
        .Field("TxtInfoGame", &Menu::TxtInfoGame)
        .Field("TxtErrorMulti", &Menu::TxtErrorMulti)
        .Field("btnBoiteMagique", &Menu::btnBoiteMagique)
        .Field("CouleurActiver", &Menu::CouleurActiver)
        .Field("CouleurDesactiver", &Menu::CouleurDesactiver)
        .Field("SizeLocalScale", &Menu::SizeLocalScale)
        .Field("Character", &Menu::Character)
        .Field("tutoScript", &Menu::tutoScript)
        .Field("gestionPlayer", &Menu::gestionPlayer)
        .Field("gestionneur", &Menu::gestionneur)
        .Field("GestionSon", &Menu::GestionSon);

    // GestionneurLevel and gestionneur are two separate fields despite their similar names, so
    // data that sets one leaves the other as it was.
    registry.Register<GestionNiveau>("GestionNiveau")
        .Field("GestionneurLevel", &GestionNiveau::GestionneurLevel)
        .Field("gestionneur", &GestionNiveau::gestionneur)
        .Field("clrActive", &GestionNiveau::clrActive)
        .Field("clrDesactive", &GestionNiveau::clrDesactive)
        .Field("PrefabLevel", &GestionNiveau::PrefabLevel)
        .Field("effect", &GestionNiveau::effect);

    // Stars and borders are single named fields, not lists: a fourth star would need a new member
    // and a new line here, and existing data would keep working unchanged.
    registry.Register<Level>("Level")
        .Field("maxLevel", &Level::maxLevel)
        .Field("TxtLvl", &Level::TxtLvl)
        .Field("ImgBackGround", &Level::ImgBackGround)
        .Field("Parent", &Level::Parent)
        .Field("ImgVie", &Level::ImgVie)
        .Field("ImgCoins", &Level::ImgCoins)
        .Field("ImgChrono", &Level::ImgChrono)
        .Field("ImgStars", &Level::ImgStars)
        .Field("ImgPanier", &Level::ImgPanier)
        .Field("ImgFinish", &Level::ImgFinish)
        .Field("TemplateType", &Level::TemplateType)
        .Field("Etoile1", &Level::Etoile1)
        .Field("Etoile2", &Level::Etoile2)
        .Field("Etoile3", &Level::Etoile3)
        .Field("clrDenierlvl", &Level::clrDenierlvl)
        .Field("Bordure1", &Level::Bordure1)
        .Field("Bordure2", &Level::Bordure2);

    // Components with one or two fields are written on a single line; the chain works the same way
    // as the long ones above.
    registry.Register<ContentTypeStage>("ContentTypeStage").Field("txtQuantite", &ContentTypeStage::txtQuantite);
    // The other public members are left out on purpose of use: Update rebuilds pos every frame, so
    // a value from data would be lost at once, and pointerHeld is set from code while the scene
    // runs.
    registry.Register<swipe>("swipe").Field("scrollbar", &swipe::scrollbar);
    // Registered without fields, so scene data can name this component but sets nothing on it
    // through this entry.
    registry.Register<InfoStageGame>("InfoStageGame");

    // p1 and p2 are separate entries, so data has to fill both names; setting one does not imply
    // the other.
    registry.Register<GestionPlayers>("GestionPlayers")
        .Field("p1", &GestionPlayers::p1)
        .Field("p2", &GestionPlayers::p2)
        .Field("Elements", &GestionPlayers::Elements)
        .Field("CadenatP2", &GestionPlayers::CadenatP2)
        .Field("btn", &GestionPlayers::btn);
    // The page index i is not offered because Start sets it back to 0. The order of txtTuto and
    // tutoTab in the data is the order in which their pages appear.
    registry.Register<Tutoriel>("Tutoriel")
        .Field("txtTuto", &Tutoriel::txtTuto)
        .Field("panel", &Tutoriel::panel)
        .Field("tutoTab", &Tutoriel::tutoTab);
    // Both fields are independent entries, and data may give either one without the other.
    registry.Register<MultiJ>("MultiJ").Field("solo", &MultiJ::solo).Field("multi", &MultiJ::multi);
    // Elements here and Elements of GestionPlayers do not clash, since a field name is bound to
    // the type of its own chain.
    registry.Register<GestionAnim>("GestionAnim")
        .Field("Elements", &GestionAnim::Elements)
        .Field("Trans", &GestionAnim::Trans)
        .Field("EffectLancement", &GestionAnim::EffectLancement);

    // This table is reached through a global accessor and not through the registry parameter, so
    // the entries below do not depend on which registry was passed in. Methods that take no
    // argument can be offered by the component itself with OfferCall, as the Tutoriel constructor
    // does.
    auto& calls = sk::CallRegistry::Global();
    // An entry is found by type name plus method name; both strings must match what the button
    // data says, while the pointer decides which code runs.
    calls.Add("Menu", "SetCubeMagic", &Menu::SetCubeMagic);
    calls.Add("Menu", "PlayBtnSoundPressed", &Menu::PlayBtnSoundPressed);
    // NextPlayer and BackPlayer are listed under GestionPlayers, so a button has to target that
    // component and not the Menu.
    calls.Add("GestionPlayers", "NextPlayer", &GestionPlayers::NextPlayer);
    calls.Add("GestionPlayers", "BackPlayer", &GestionPlayers::BackPlayer);
    // The jobs panel of the menu: its buttons reach the jobs manager and its rows.
    calls.Add("GestionneurJobs", "Close", &GestionneurJobs::Close);
    // The jobs types get calls here but no field registration in this function.
    calls.Add("GestionneurJobs", "Claim", &GestionneurJobs::Claim);
    calls.Add("GestionneurJobs", "ClosePanelSee", &GestionneurJobs::ClosePanelSee);
    // This one is bound to JobPrefab, the row, while the three calls before it are bound to the
    // manager.
    calls.Add("JobPrefab", "Seepanel", &JobPrefab::Seepanel);
}

}  // namespace skarvel
