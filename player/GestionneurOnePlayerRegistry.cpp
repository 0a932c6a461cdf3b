/*
 * Ties the names scene data uses to the C++ types and members of single-player play. Four helpers
 * each add one group of types to the registry passed in, pairing a name with a member pointer for
 * each field; the button helper also enters ButtonEvent's methods in the global call registry. The
 * names are plain strings that the compiler does not compare with the members, so renaming a
 * member can leave scenes working, while changing a string cuts off the scenes that use it.
 */
#include "player/TouchControls.h"
#include "player/GestionneurOnePlayerRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UICall.h"
#include "levels/GestionAnim.h"
#include "player/AnimationIcon.h"
#include "player/AnimeAfterGet.h"
#include "player/ButtonEvent.h"
#include "player/ColliderPlayer.h"
#include "player/EventButton.h"
#include "player/GestionneurBooster.h"
#include "player/GestionneurOnePlayer.h"
#include "player/MessageDefis.h"
#include "player/PersonnageOnePlayer.h"
#include "services/GestionSon.h"
#include "stage/GestionCamera.h"

namespace skarvel {

namespace {

void RegisterManager(sk::ComponentRegistry& registry) {
    using G = GestionneurOnePlayer;
    // The star, coin and fruit counters are plain fields because the stage set-up creates them
    // during play, so a scene may lack them. Run-time state such as vie, player and LevelActuel
    // has no entry. Neither has GestionneurGame, which FindLevelManagerLinks looks up while it is
    // null.
    registry.Register<G>("GestionneurOnePlayer")
        .Required("Boosters", &G::Boosters)
        .Required("GestionneurCameraEtautres", &G::GestionneurCameraEtautres)
        .Required("AnimIcon", &G::AnimIcon)
        .Field("TxtStars", &G::TxtStars)
        .Required("TxtDecompte", &G::TxtDecompte)
        .Required("TxtLevel", &G::TxtLevel)
        .Required("TxtInfoGame", &G::TxtInfoGame)
        .Required("TxtVie", &G::TxtVie)
        .Field("TxtPiece", &G::TxtPiece)
        .Field("TxtPomme", &G::TxtPomme)
        .Field("TxtBanane", &G::TxtBanane)
        .Field("PanelPommeColor", &G::PanelPommeColor)
        .Field("PanelBananeColor", &G::PanelBananeColor)
        .Field("PanelStarsColor", &G::PanelStarsColor)
        .Required("Stars", &G::Stars)
        .Required("Piece", &G::Piece)
        .Required("PanelLose", &G::PanelLose)
        .Required("soundManager", &G::soundManager)
        .Required("GAnim", &G::GAnim)
        .Required("positionRewardPopup", &G::positionRewardPopup)
        .Required("arrowRougeGO", &G::arrowRougeGO)
        .Required("arrowBleuGO", &G::arrowBleuGO)
        .Field("timeToCheckArrow", &G::timeToCheckArrow);
    // Both links belong to the card itself: the booster manager writes the picture and the text
    // through them.
    registry.Register<MessageDefis>("MessageDefis")
        .Required("imageMessageDefis", &MessageDefis::imageMessageDefis)
        .Required("txtMessageDefis", &MessageDefis::txtMessageDefis);
}

void RegisterContacts(sk::ComponentRegistry& registry) {
    using P = PersonnageOnePlayer;
    // Only the name tag and the flag rule's switch can be named by a scene. Gagner, Intouchable
    // and the other flags are play state and begin false in each new component.
    registry.Register<P>("PersonnageOnePlayer")
        .Field("CanvasName", &P::CanvasName)
        .Field("Compte_rebour", &P::Compte_rebour);
    registry.Register<ColliderPlayer>("ColliderPlayer")
        .Field("BtnDestructFruit", &ColliderPlayer::BtnDestructFruit)
        .Field("soundManager", &ColliderPlayer::soundManager)
        .Field("colliderPlayer", &ColliderPlayer::colliderPlayer);
    registry.Register<AnimeAfterGet>("AnimeAfterGet")
        .Field("ParticleAnime", &AnimeAfterGet::ParticleAnime)
        .Field("BalanceEffet", &AnimeAfterGet::BalanceEffet);
}

// The casts for EventButton are needed because a pointer to an inherited member has the base's
// type: &sk::Selectable::interactable is a bool sk::Selectable::*, not a bool EventButton::*.
// Converting it makes the field belong to the type being registered.
void RegisterButtons(sk::ComponentRegistry& registry) {
    using B = ButtonEvent;
    // The button links also serve the keyboard: PlayerControls::FindMissing copies BtnTurbo,
    // BtnMagnet, BtnFinder, BtnPierre and btnBouclier from here first, and searches by object name
    // only for those still empty.
    registry.Register<B>("ButtonEvent")
        .Field("TxtDecompteMagnet", &B::TxtDecompteMagnet)
        .Field("TimeMagnet", &B::TimeMagnet)
        .Field("ImgFlecheFind", &B::ImgFlecheFind)
        .Field("pointer", &B::pointer)
        .Field("PositionFleche", &B::PositionFleche)
        .Field("Booster", &B::Booster)
        .Field("BtnDestroy", &B::BtnDestroy)
        .Field("BtnFinder", &B::BtnFinder)
        .Field("BtnMagnet", &B::BtnMagnet)
        .Field("BtnTurbo", &B::BtnTurbo)
        .Field("BtnPierre", &B::BtnPierre)
        .Field("jaugePierre", &B::jaugePierre)
        .Field("tempsRecharge", &B::tempsRecharge)
        .Field("bouclierPanel", &B::bouclierPanel)
        .Field("btnBouclier", &B::btnBouclier);
    // An empty touchOnly list is harmless: Apply then has nothing to switch, though a first touch
    // is still remembered. Null entries are skipped.
    registry.Register<TouchControls>("TouchControls").Field("touchOnly", &TouchControls::touchOnly);
    // EventButton is a Button: the scene sets its click list and widget fields like any button's.
    registry.Register<EventButton>("EventButton")
        .Field("interactable", static_cast<bool EventButton::*>(&sk::Selectable::interactable))
        .Field("targetGraphic", static_cast<sk::Ref<sk::Graphic> EventButton::*>(&sk::Selectable::targetGraphic))
        .Field("colors", static_cast<sk::ColorBlock EventButton::*>(&sk::Selectable::colors))
        .Field("onClick", static_cast<sk::UIEvent<> EventButton::*>(&sk::Button::onClick));

    // These entries go to the global registry, not to the one passed in, so registering into a
    // second registry runs them again. Each pairs the type name registered above with a method
    // name, and both must match what a scene's click list names.
    auto& calls = sk::CallRegistry::Global();
    calls.Add("ButtonEvent", "Bouclier", &B::Bouclier);
    calls.Add("ButtonEvent", "Turbo", &B::Turbo);
    calls.Add("ButtonEvent", "Magnet", &B::Magnet);
    calls.Add("ButtonEvent", "FindObject", &B::FindObject);
    calls.Add("ButtonEvent", "LancerPierre", &B::LancerPierre);

    using A = AnimationIcon;
    registry.Register<A>("AnimationIcon")
        .Field("ImgVie", &A::ImgVie)
        .Field("ImgChrono", &A::ImgChrono)
        .Field("ImgStars", &A::ImgStars)
        .Required("ImgTurbo", &A::ImgTurbo)
        .Required("ImgCristal", &A::ImgCristal)
        .Required("ImgFinder", &A::ImgFinder)
        .Required("ImgMagnet", &A::ImgMagnet)
        .Required("PanelInfo", &A::PanelInfo)
        .Required("TxtInfo", &A::TxtInfo);
}

void RegisterBoosters(sk::ComponentRegistry& registry) {
    using GB = GestionneurBooster;
    // Spellings such as TxtManget and laceLave are the same in the string and in the member.
    // Correcting the string alone would lose the value in scenes that use the old spelling.
    registry.Register<GB>("GestionneurBooster")
        .Field("GestionOne", &GB::GestionOne)
        .Required("GestionCamera", &GB::GestionCamera)
        .Required("sonManager", &GB::sonManager)
        .Required("GestionBtn", &GB::GestionBtn)
        .Required("AnimIcon", &GB::AnimIcon)
        .Required("timerGO", &GB::timerGO)
        .Field("PourcentageRandomTimer", &GB::PourcentageRandomTimer)
        .Field("TimeDestroyTimer", &GB::TimeDestroyTimer)
        .Field("TimeToSpawnTimer", &GB::TimeToSpawnTimer)
        .Required("TxtTurbo", &GB::TxtTurbo)
        .Field("SpriteTurbo", &GB::SpriteTurbo)
        .Field("TimeTurbo", &GB::TimeTurbo)
        .Required("TxtCristalDeVie", &GB::TxtCristalDeVie)
        .Required("BtnContinue", &GB::BtnContinue)
        .Field("SpriteLife", &GB::SpriteLife)
        .Required("TxtManget", &GB::TxtManget)
        .Field("SpriteMagnet", &GB::SpriteMagnet)
        .Required("TxtFind", &GB::TxtFind)
        .Field("SpriteFinder", &GB::SpriteFinder)
        .Required("GO_NbEssai", &GB::GO_NbEssai)
        .Required("TxtNbEssai", &GB::TxtNbEssai)
        .Required("CubeMagicGO", &GB::CubeMagicGO)
        .Required("TxtNbCubeMagic", &GB::TxtNbCubeMagic)
        .Required("MessageDefisPrefab", &GB::MessageDefisPrefab)
        .Required("positionMessageDefis", &GB::positionMessageDefis)
        .Field("spPA", &GB::spPA)
        .Field("spStars", &GB::spStars)
        .Field("spBanane", &GB::spBanane)
        .Field("spPomme", &GB::spPomme)
        .Field("spChrono", &GB::spChrono)
        .Field("lacOcean", &GB::lacOcean)
        .Field("laceLave", &GB::laceLave)
        .Field("Lac", &GB::Lac);
}

}  // namespace

// The sole entry point, since the helpers are local to this file. No type name occurs in two
// groups, and no helper reads what another has registered, so their order is free.
void RegisterPlayerPlayComponents(sk::ComponentRegistry& registry) {
    RegisterManager(registry);
    RegisterContacts(registry);
    RegisterButtons(registry);
    RegisterBoosters(registry);
}

}  // namespace skarvel
