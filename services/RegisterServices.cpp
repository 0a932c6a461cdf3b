/*
 * Binds the names used in scene data to C++ component types and their public members. One function
 * runs a chain per component: the type is registered under a string, then each member is attached
 * by its own string and a pointer to member. The function keeps no state of its own, as everything
 * goes into the registry passed in.
 */
#include "services/RegisterServices.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipRef.h"
#include "services/DailyCalendar.h"
#include "services/GestionSon.h"
#include "services/GestionneurMusique.h"
#include "services/RatePrompt.h"
#include "services/TimedRewards.h"
#include "services/TimerButtons.h"
#include "services/Vibrations.h"

namespace skarvel {

void RegisterServicesComponents(sk::ComponentRegistry& registry) {
    // The strings are separate from the identifiers, so renaming a member here does not rename its
    // key, and existing scene data depends on the key.
    registry.Register<GestionSon>("GestionSon")
        .Required("audioSource", &GestionSon::audioSource)
        .Required("audioSourceDivers", &GestionSon::audioSourceDivers)
        .Required("GetLife", &GestionSon::GetLife)
        .Required("GetStars", &GestionSon::GetStars)
        .Required("GetCoins", &GestionSon::GetCoins)
        .Required("DestructPanier", &GestionSon::DestructPanier)
        .Required("ToucherCar", &GestionSon::ToucherCar)
        .Required("GetCubeMagic", &GestionSon::GetCubeMagic)
        .Required("TimerOff", &GestionSon::TimerOff)
        .Required("GetFruit", &GestionSon::GetFruit)
        .Required("DestructionFruit", &GestionSon::DestructionFruit)
        .Required("PropulsionSaut", &GestionSon::PropulsionSaut)
        .Required("LancementPierre", &GestionSon::LancementPierre)
        .Required("JaugePierre", &GestionSon::JaugePierre)
        .Required("SlidePerso", &GestionSon::SlidePerso)
        .Required("ActiveTurbo", &GestionSon::ActiveTurbo)
        .Required("CarCrash", &GestionSon::CarCrash)
        .Required("Jump1", &GestionSon::Jump1)
        .Required("Jump2", &GestionSon::Jump2)
        .Required("JumpSurPlace", &GestionSon::JumpSurPlace)
        .Required("MissionAccompli", &GestionSon::MissionAccompli);

    // MusicParDefaut is left out because it is not scene data: it is the fallback level music,
    // kept at Start from the sonGame bound here.
    registry.Register<GestionneurMusique>("GestionneurMusique")
        .Required("sonMenu", &GestionneurMusique::sonMenu)
        .Required("sonGame", &GestionneurMusique::sonGame)
        .Required("sonNbEssai", &GestionneurMusique::sonNbEssai)
        .Required("sonBtn", &GestionneurMusique::sonBtn)
        .Required("sonBuySuccess", &GestionneurMusique::sonBuySuccess)
        .Required("sonDenied", &GestionneurMusique::sonDenied)
        .Required("sonCarsCollisionPierre", &GestionneurMusique::sonCarsCollisionPierre)
        .Required("sonEffectObjectDescendant", &GestionneurMusique::sonEffectObjectDescendant)
        .Required("sonTimerGet", &GestionneurMusique::sonTimerGet)
        .Required("As", &GestionneurMusique::As);

    // timerId becomes part of the stored key, so changing it in a scene leaves a running countdown
    // behind under the old key. A countdownSeconds of 0 or less makes Start report an error and
    // Claim do nothing.
    registry.Register<TimedRewards>("TimedRewards")
        .Field("timerId", &TimedRewards::timerId)
        .Field("countdownSeconds", &TimedRewards::countdownSeconds);

    // List order matters, since the button id is the index: entry 0 is CompteurShareFB, entry 1 is
    // RateUs.
    registry.Register<TimerButtons>("TimerButtons")
        .Field("cooldownSeconds", &TimerButtons::cooldownSeconds)
        .Field("completeTexts", &TimerButtons::completeTexts)
        .Field("defaultCooldownSeconds", &TimerButtons::defaultCooldownSeconds);

    registry.Register<DailyCalendar>("DailyCalendar")
        .Field("rewardValues", &DailyCalendar::rewardValues)
        .Field("rewardPictures", &DailyCalendar::rewardPictures);

    // No fields to bind: whether the panel is open is private run-time state, and the answers live
    // in the PackageStore.
    registry.Register<RatePrompt>("RatePrompt");
    registry.Register<Vibrations>("Vibrations");
}

}  // namespace skarvel
