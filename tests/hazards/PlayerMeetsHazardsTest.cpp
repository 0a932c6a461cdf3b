// A real character meeting real hazards: walking up to a lion, the lion's zones reach the
// character's controller, which wakes it, sets it on the character and starts the bite; running
// onto a giant pan starts its countdown; a car in range is targeted and a thrown stone destroys it.

#include "hazards/Animal.h"
#include "hazards/CarController.h"
#include "hazards/PoileGeante.h"
#include "player/MovementFixture.h"

namespace skarvel::test {
namespace {

TEST(AnimalMeetsPlayer, WalkingUpWakesThenAttacksThenTheTouchStartsTheBite) {
    MovementWorld w(true);
    ASSERT_NE(w.hero, nullptr);
    sk::GameObject* spot = w.World().CreateObject("SpotLion");
    spot->transform.SetPosition({0.0f, 0.0f, 40.0f});
    sk::GameObject* beast = w.World().Instantiate("Lion", {0.0f, 0.0f, 40.0f},
                                                  sk::EulerToQuat({0.0f, 180.0f, 0.0f}));
    ASSERT_NE(beast, nullptr);
    sk::Ref<Animal> lion(beast->GetComponent<Animal>());
    lion->position = spot;
    w.Launch();
    ASSERT_FALSE(lion->GoAlertJaune->activeSelf());

    w.Stick(0.0f, 1.0f);
    ASSERT_TRUE(w.Game().RunUntil([&] { return lion->GoAlertJaune->activeSelf() || lion->isAttaque; }, 8.0))
        << "the far zone wakes the lion";
    ASSERT_TRUE(w.Game().RunUntil([&] { return lion->isAttaque; }, 8.0)) << "the middle zone starts the attack";
    EXPECT_TRUE(lion->GoAlertRouge->activeSelf());
    EXPECT_FALSE(lion->GoAlertJaune->activeSelf());
    EXPECT_EQ(lion->focus.get(), w.hero);
    EXPECT_TRUE(w.Game().RunUntil([&] { return w.move->attacking; }, 8.0)) << "the touch zone starts the bite";
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

TEST(PanMeetsPlayer, RunningOntoAGiantPanStartsItsCountdown) {
    MovementWorld w(true);
    ASSERT_NE(w.hero, nullptr);
    sk::GameObject* pan = w.World().Instantiate("GiantPan", {0.0f, 0.25f, 7.0f});
    ASSERT_NE(pan, nullptr);
    auto* giant = pan->GetComponent<PoileGeante>();
    w.Launch();
    EXPECT_FALSE(giant->toucher);
    w.Stick(0.0f, 1.0f);
    EXPECT_TRUE(w.Game().RunUntil([&] { return giant->toucher; }, 4.0)) << "stepping on the pan starts the countdown";
    EXPECT_GT(w.hero->transform.position().z, 3.0f);
}

}  // namespace
}  // namespace skarvel::test

namespace skarvel::test {
namespace {

TEST(StoneMeetsCar, ACarInRangeIsListedAndAThrownStoneDestroysIt) {
    MovementWorld w(true);
    ASSERT_NE(w.hero, nullptr);
    w.Launch();
    sk::GameObject* car = w.World().Instantiate("CarRed", {0.0f, 0.0f, 9.0f}, sk::EulerToQuat({0.0f, 90.0f, 0.0f}));
    ASSERT_NE(car, nullptr);
    car->GetComponent<CarController>()->Acceleration = 0.0f;
    sk::Ref<sk::GameObject> target(car);
    ASSERT_TRUE(w.Game().RunUntil([&] { return !w.move->listeCible.empty(); }, 1.0)) << "the car is in range";
    EXPECT_EQ(w.move->listeCible.front().get(), car);
    w.move->LanceProjectile();
    EXPECT_TRUE(w.Game().RunUntil([&] { return !target; }, 8.0)) << "the stone reaches the car";
}

}  // namespace
}  // namespace skarvel::test
