/*
 * Ties scene-data names to C++ members: each Register call binds a component class to its type
 * name, and the chained Field calls bind a name to a pointer to member. The strings are the
 * contract with the scene data, so a member can be renamed in C++ freely as long as its string
 * stays the same.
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
    // Names such as GetLife and DestructPanier read like actions but are registered as fields, the
    // same way as audioSource. The compiler cannot match a string to its member, so check each
    // pair when adding a line.
    registry.Register<GestionSon>("GestionSon")
        .Field("audioSource", &GestionSon::audioSource)
        .Field("audioSourceDivers", &GestionSon::audioSourceDivers)
        .Field("GetLife", &GestionSon::GetLife)
        .Field("GetStars", &GestionSon::GetStars)
        .Field("GetCoins", &GestionSon::GetCoins)
        .Field("DestructPanier", &GestionSon::DestructPanier)
        .Field("ToucherCar", &GestionSon::ToucherCar)
        .Field("GetCubeMagic", &GestionSon::GetCubeMagic)
        .Field("TimerOff", &GestionSon::TimerOff)
        .Field("GetFruit", &GestionSon::GetFruit)
        .Field("DestructionFruit", &GestionSon::DestructionFruit)
        .Field("PropulsionSaut", &GestionSon::PropulsionSaut)
        .Field("LancementPierre", &GestionSon::LancementPierre)
        .Field("JaugePierre", &GestionSon::JaugePierre)
        .Field("SlidePerso", &GestionSon::SlidePerso)
        .Field("ActiveTurbo", &GestionSon::ActiveTurbo)
        .Field("CarCrash", &GestionSon::CarCrash)
        .Field("Jump1", &GestionSon::Jump1)
        .Field("Jump2", &GestionSon::Jump2)
        .Field("JumpSurPlace", &GestionSon::JumpSurPlace)
        .Field("MissionAccompli", &GestionSon::MissionAccompli);

    registry.Register<GestionneurMusique>("GestionneurMusique")
        .Field("sonMenu", &GestionneurMusique::sonMenu)
        .Field("sonGame", &GestionneurMusique::sonGame)
        .Field("sonNbEssai", &GestionneurMusique::sonNbEssai)
        .Field("sonBtn", &GestionneurMusique::sonBtn)
        .Field("sonBuySuccess", &GestionneurMusique::sonBuySuccess)
        .Field("sonDenied", &GestionneurMusique::sonDenied)
        .Field("sonCarsCollisionPierre", &GestionneurMusique::sonCarsCollisionPierre)
        .Field("sonEffectObjectDescendant", &GestionneurMusique::sonEffectObjectDescendant)
        .Field("sonTimerGet", &GestionneurMusique::sonTimerGet)
        .Field("As", &GestionneurMusique::As);

    // timerId becomes part of the storage key: "menu" keeps its deadline under
    // "pkg.timedrewards.menu.deadline". Changing it in a scene leaves the running countdown
    // behind, and two timers with one id share a deadline.
    registry.Register<TimedRewards>("TimedRewards")
        .Field("timerId", &TimedRewards::timerId)
        .Field("countdownSeconds", &TimedRewards::countdownSeconds);

    // Both lists are indexed by button id, so their order matters: entry 0 is CompteurShareFB,
    // entry 1 RateUs. An id beyond cooldownSeconds takes defaultCooldownSeconds; one beyond
    // completeTexts gets an empty text.
    registry.Register<TimerButtons>("TimerButtons")
        .Field("cooldownSeconds", &TimerButtons::cooldownSeconds)
        .Field("completeTexts", &TimerButtons::completeTexts)
        .Field("defaultCooldownSeconds", &TimerButtons::defaultCooldownSeconds);

    registry.Register<DailyCalendar>("DailyCalendar")
        .Field("rewardValues", &DailyCalendar::rewardValues)
        .Field("rewardPictures", &DailyCalendar::rewardPictures);

    // These two have no settings to load, so the type name alone is enough.
    registry.Register<RatePrompt>("RatePrompt");
    registry.Register<Vibrations>("Vibrations");
}

}  // namespace skarvel
