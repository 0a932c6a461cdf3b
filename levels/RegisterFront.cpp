// Registration of the menu and selection-screen components, with the fields scene data may set
// and the menu methods that take an argument (buttons name them with their "arg").

#include "levels/DemandeNom.h"
#include "levels/RegisterFront.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/PictureGenerator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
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
#include "levels/SelectionHints.h"
#include "levels/Level.h"
#include "levels/LevelGame.h"
#include "levels/Menu.h"
#include "levels/MenuScenery.h"
#include "levels/MultiJ.h"
#include "levels/StepsAside.h"
#include "levels/Tutoriel.h"
#include "levels/swipe.h"
#include "progression/GestionneurJobs.h"
#include "progression/JobPrefab.h"
#include "services/GestionneurMusique.h"

namespace skarvel {

// Fills three registries: named picture generators, the component registry passed in, and the
// global call registry. It has to run before scene data that uses these names is loaded. Each
// string is the key scene data uses, separate from the C++ member beside it: renaming a member
// leaves existing data valid, while changing a string cuts off the data that still uses the old
// one.
void RegisterFrontComponents(sk::ComponentRegistry& registry) {
    // The runners' portraits in the pickers, in the colours of their 3D models.
    for (const auto& [name, look] : {std::pair{"runner0", "runner:#E8413C:#F2C7A0:#2F4A8A"},
                                     std::pair{"runner1", "runner:#3CB371:#8D5A3B:#5A3E8A"}})
        sk::PictureGenerator::Register(name, [look = std::string(look)] {
            // The lambda owns a std::string copy of the look, so it stays valid after the loop's
            // variables are gone, whenever the generator is called. Generate fills p from that
            // text, so "runner0" gives the picture described by its own three colours. Another
            // portrait needs only another pair in the list above, of the same type as the others,
            // or the list no longer deduces.
            sk::Picture p;
            sk::PictureGenerator::Generate(look, p);
            return p;
        });
    registry.Register<DemandeNom>("DemandeNom")
        .Field("PanelNom", &DemandeNom::PanelNom)
        .Field("champ", &DemandeNom::champ)
        .Field("nameUser", &DemandeNom::nameUser);
    // The order of shownBy depends on the length of runners. With two runners, entries 0 and 2 are
    // images of runner 0, and entries 1 and 3 of runner 1, so adding a runner means reordering the
    // images. A list of exactly one image serves whichever runner was built. When backdrop is left
    // unset, no still is scheduled.
    registry.Register<MenuScenery>("MenuScenery")
        .Field("backdrop", &MenuScenery::backdrop)
        .Field("runners", &MenuScenery::runners)
        .Field("shownBy", &MenuScenery::shownBy)
        .Field("chosenOnly", &MenuScenery::chosenOnly);
    // The screens, texts and buttons the menu refers to are declared with Required. The ones
    // declared with plain Field are rewardDay, gestionNiveau, the two colours, SizeLocalScale,
    // gestionneur and GestionSon. A new member needs the same choice, because a key made Required
    // also concerns scenes already written without it.
    registry.Register<Menu>("Menu")
        .Required("CanvasMenu", &Menu::CanvasMenu)
        .Required("CanvasSelectLevel", &Menu::CanvasSelectLevel)
        .Required("PanelButton", &Menu::PanelButton)
        .Required("PanelShop", &Menu::PanelShop)
        .Required("CanvasCharacter", &Menu::CanvasCharacter)
        .Required("CanvasUI", &Menu::CanvasUI)
        .Required("Tuto", &Menu::Tuto)
        .Required("panelPlayers", &Menu::panelPlayers)
        .Required("KitPlayers", &Menu::KitPlayers)
        .Required("PanelCubeMagic", &Menu::PanelCubeMagic)
        .Required("BtnParametre", &Menu::BtnParametre)
        .Required("BtnReward", &Menu::BtnReward)
        .Required("GoBienvenu", &Menu::GoBienvenu)
        .Field("rewardDay", &Menu::rewardDay)
        .Required("LvlComingSoon", &Menu::LvlComingSoon)
        .Required("TxtKeys", &Menu::TxtKeys)
        .Required("TxtPieces", &Menu::TxtPieces)
        .Required("TxtGrade", &Menu::TxtGrade)
        .Required("TxtQuantiteTurbo", &Menu::TxtQuantiteTurbo)
        .Required("TxtQuantiteLife", &Menu::TxtQuantiteLife)
        .Required("TxtQuantiteMagnet", &Menu::TxtQuantiteMagnet)
        .Required("TxtQuantiteFinder", &Menu::TxtQuantiteFinder)
        .Required("TxtQuantiteCubeM", &Menu::TxtQuantiteCubeM)
        .Required("TxtNbEssai", &Menu::TxtNbEssai)
        .Required("NiveauTxt", &Menu::NiveauTxt)
        .Required("txtCompteurNombreEssai", &Menu::txtCompteurNombreEssai)
        .Required("imgNbEssai", &Menu::imgNbEssai)
        .Required("particle_NbEssai", &Menu::particle_NbEssai)
        .Required("indicateur", &Menu::indicateur)
        .Required("position", &Menu::position)
        .Required("etoileEtage", &Menu::etoileEtage)
        .Required("ContentEtoile2", &Menu::ContentEtoile2)
        .Required("TxtNbEtoiles", &Menu::TxtNbEtoiles)
        .Field("gestionNiveau", &Menu::gestionNiveau)
        .Required("TxtInfoGame", &Menu::TxtInfoGame)
        .Required("TxtErrorMulti", &Menu::TxtErrorMulti)
        .Required("btnBoiteMagique", &Menu::btnBoiteMagique)
        .Field("CouleurActiver", &Menu::CouleurActiver)
        .Field("CouleurDesactiver", &Menu::CouleurDesactiver)
        .Field("SizeLocalScale", &Menu::SizeLocalScale)
        .Required("Character", &Menu::Character)
        .Required("tutoScript", &Menu::tutoScript)
        .Required("gestionPlayer", &Menu::gestionPlayer)
        .Field("gestionneur", &Menu::gestionneur)
        .Field("GestionSon", &Menu::GestionSon);

    // Both keys can be left out: seconds then stays at 4, and without TxtHint a hint is dropped
    // silently. ExplainNoAttempts is absent from the calls below because it takes no argument and
    // the component offers it from its own constructor.
    registry.Register<SelectionHints>("SelectionHints")
        .Field("TxtHint", &SelectionHints::TxtHint)
        .Field("seconds", &SelectionHints::seconds);
    // SelectionHints walks this component's indicateur list to place the locks, but that list has
    // no key here. The "indicateur" key above belongs to Menu.
    registry.Register<GestionNiveau>("GestionNiveau")
        .Field("GestionneurLevel", &GestionNiveau::GestionneurLevel)
        .Field("gestionneur", &GestionNiveau::gestionneur)
        .Field("clrActive", &GestionNiveau::clrActive)
        .Field("clrDesactive", &GestionNiveau::clrDesactive)
        .Field("PrefabLevel", &GestionNiveau::PrefabLevel)
        .Field("effect", &GestionNiveau::effect);

    // This "Level" names a component type. It is unrelated to the "Level" key inside a catalogue
    // record, which holds a level's name such as "C10".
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

    registry.Register<ContentTypeStage>("ContentTypeStage").Field("txtQuantite", &ContentTypeStage::txtQuantite);
    // The class name is lower case, and the registered name follows it exactly.
    registry.Register<swipe>("swipe").Field("scrollbar", &swipe::scrollbar);
    // Registered without fields, so that scene data can still name the component.
    registry.Register<InfoStageGame>("InfoStageGame");

    // Its NextPlayer and BackPlayer methods are made callable from buttons in the call list at the
    // end of this function.
    registry.Register<GestionPlayers>("GestionPlayers")
        .Field("p1", &GestionPlayers::p1)
        .Field("p2", &GestionPlayers::p2)
        .Field("Elements", &GestionPlayers::Elements)
        .Field("CadenatP2", &GestionPlayers::CadenatP2)
        .Field("btn", &GestionPlayers::btn)
        .Field("TxtLockHint", &GestionPlayers::TxtLockHint);
    // Null entries are skipped in both lists. The parts are hidden while at least one of the
    // screens is active in the hierarchy, so a screen under an inactive parent does not count.
    registry.Register<StepsAside>("StepsAside")
        .Field("parts", &StepsAside::parts)
        .Field("screens", &StepsAside::screens);
    registry.Register<Tutoriel>("Tutoriel")
        .Field("txtTuto", &Tutoriel::txtTuto)
        .Field("panel", &Tutoriel::panel)
        .Field("tutoTab", &Tutoriel::tutoTab);
    // Only the two toggles are set from data. Multi and Solo take no argument, so they are not in
    // the call list below.
    registry.Register<MultiJ>("MultiJ").Field("solo", &MultiJ::solo).Field("multi", &MultiJ::multi);
    registry.Register<GestionAnim>("GestionAnim")
        .Field("Elements", &GestionAnim::Elements)
        .Field("Trans", &GestionAnim::Trans)
        .Field("EffectLancement", &GestionAnim::EffectLancement);

    // This registry is global, unlike the one passed in, so these entries are not tied to the
    // registry argument. Each entry joins a type name and a method name, and a button must give
    // both as spelled here. A new menu method that takes an argument needs its own line here
    // before a button can name it.
    auto& calls = sk::CallRegistry::Global();
    calls.Add("DemandeNom", "SetNom", &DemandeNom::SetNom);
    calls.Add("Menu", "SetCubeMagic", &Menu::SetCubeMagic);
    calls.Add("Menu", "GoToFloor", &Menu::GoToFloor);
    calls.Add("Menu", "PlayBtnSoundPressed", &Menu::PlayBtnSoundPressed);
    calls.Add("GestionPlayers", "NextPlayer", &GestionPlayers::NextPlayer);
    calls.Add("GestionPlayers", "BackPlayer", &GestionPlayers::BackPlayer);
    // The jobs panel of the menu: its buttons reach the jobs manager and its rows.
    calls.Add("GestionneurJobs", "Close", &GestionneurJobs::Close);
    // GestionneurJobs and JobPrefab get only their calls here; this function does not register
    // them as components.
    calls.Add("GestionneurJobs", "Claim", &GestionneurJobs::Claim);
    calls.Add("GestionneurJobs", "ClosePanelSee", &GestionneurJobs::ClosePanelSee);
    calls.Add("JobPrefab", "Seepanel", &JobPrefab::Seepanel);
}

}  // namespace skarvel
