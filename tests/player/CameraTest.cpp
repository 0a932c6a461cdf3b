// The four level cameras: the cycle, first person, the follow blend.

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "player/CameraPlayer.h"
#include "player/CameraScript.h"
#include "player/MovementFixture.h"
#include "stage/GestionCamera.h"

#include "stage/Pause.h"

namespace skarvel::test {
namespace {

// Checks how the character's CameraPlayer switches between the stage's four cameras and how
// CameraScript moves them. The fixture fills a disabled GestionCamera with the cameras of the real
// rig and runs one frame so the character can take them up. Tests then switch by key or by
// ChangeCamera and let time pass until the views settle. The remaining tests build their own
// MovementWorld, because they need another owner, another camera name or no rig.
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        sk::World& world = w.World();
        sk::GameObject* stage = world.CreateObject("GestionCamera");
        // The set-up's own start would look for a level to build: only its camera list is used here.
        ges = stage->AddComponent<GestionCamera>();
        ges->SetEnabled(false);
        // The level's camera rig, in the order the stage lists it.
        sk::GameObject* rig = world.Instantiate("LevelCameras");
        ASSERT_NE(rig, nullptr);
        // The order sets the indexes used below: 0 is Camera1, 1 is Camera3, 2 is Camera4 and 3 is
        // the first-person camera.
        for (const char* name : {"Camera1", "Camera3", "Camera4", "CameraFPS"}) {
            sk::Transform* cam = rig->transform.Find(name);
            ASSERT_NE(cam, nullptr) << name;
            ges->Camera.emplace_back(&cam->gameObject());
        }
        player = w.hero->GetComponent<CameraPlayer>();
        // The list must be complete before this frame, since the tests expect the character to
        // know all four cameras after it.
        w.World().RunFrames(1);
    }
    bool Active(int i) const { return ges->Camera[i]->activeSelf(); }
    // Gives the lowest active index, or -1 when none is active, so a second active camera with a
    // higher index would go unnoticed here.
    int ActiveIndex() const {
        for (int i = 0; i < 4; ++i)
            if (Active(i)) return i;
        return -1;
    }

    MovementWorld w;
    GestionCamera* ges = nullptr;
    CameraPlayer* player = nullptr;
};

TEST_F(CameraRig, CameraKeyCyclesThroughFirstPersonAndBack) {
    ASSERT_EQ(player->CameraPlayers.size(), 4u);
    sk::GameObject* body = w.hero->transform.Find("Body") ? &w.hero->transform.Find("Body")->gameObject() : nullptr;
    ASSERT_NE(body, nullptr);
    // Camera 0 is active at the start, so four presses give 1, 2, 3 and back to 0. Index 3 is
    // first person.
    const int expected[] = {1, 2, 3, 0};
    for (int press = 0; press < 4; ++press) {
        w.Script().Tap(sk::Key::V);
        w.World().RunFrames(1);
        EXPECT_EQ(ActiveIndex(), expected[press]) << "press " << press + 1;
        const bool fps = expected[press] == 3;
        EXPECT_EQ(w.move->FPS, fps);
        EXPECT_EQ(body->activeSelf(), !fps) << "the body is hidden in first person only";
        if (fps) {
            EXPECT_EQ(w.move->CameraFPS.get(), ges->Camera[3].get());
        }
    }
}

TEST_F(CameraRig, FirstPersonCameraRidesOnTheCharacter) {
    sk::GameObject* fps = ges->Camera[3].get();
    EXPECT_EQ(fps->transform.parent(), &w.hero->transform);
    // Three changes lead from camera 0 to camera 3.
    for (int i = 0; i < 3; ++i) player->ChangeCamera();
    w.World().RunFor(20.0);
    // The eye point lies 3.7 units above the character's origin, and the 20 s run lets the camera
    // settle there.
    const glm::vec3 eye = w.hero->transform.position() + glm::vec3(0.0f, 3.7f, 0.0f);
    EXPECT_NEAR(glm::distance(fps->transform.position(), eye), 0.0f, 0.05f);
}

TEST_F(CameraRig, ChaseViewsGlideToTheirOffsets) {
    // For a step of 1/60 s the blend factor is 4/60, so a follow moving by that share keeps 14/15
    // of the gap per step. After 20 s the rest is far below the 0.05 tolerance.
    w.World().RunFor(20.0);
    const glm::vec3 c = w.hero->transform.position();
    const glm::vec3 far = ges->Camera[0]->GetComponent<CameraScript>()->pos;
    // Both chase views sit 20 up from the character plus their own pos. This one is 60 behind and
    // the next one 20.
    EXPECT_NEAR(glm::distance(ges->Camera[0]->transform.position(), c + far + glm::vec3(0, 20, -60)), 0.0f, 0.05f);
    player->ChangeCamera();
    w.World().RunFor(20.0);
    const glm::vec3 near = ges->Camera[1]->GetComponent<CameraScript>()->pos;
    EXPECT_NEAR(glm::distance(ges->Camera[1]->transform.position(), c + near + glm::vec3(0, 20, -20)), 0.0f, 0.05f);
    EXPECT_EQ(ges->Camera[0]->GetComponent<CameraScript>()->Smooth, ges->Camera[0]->transform.position())
        << "a camera switched off stays where it was";
}

// The panel is disabled, yet its player reference must be set within one frame of the character's
// start.
TEST(CameraPause, PausePanelKnowsTheLocalCharacter) {
    MovementWorld w;
    sk::GameObject* host = w.World().CreateObject("Pause");
    auto* pause = host->AddComponent<Pause>();
    pause->SetEnabled(false);
    w.World().RunFrames(1);
    EXPECT_EQ(pause->player.get(), w.hero);
}

// Ownership is the condition under test: the cameras are present, but neither side of the link may
// be filled, so CameraPlayers stays empty and the camera gets no personnage.
TEST(CameraRace, ARemoteCharacterNeverTakesTheCameras) {
    MovementWorld w;
    // Another player's copy of a racer: a network object this device does not own.
    w.move->Multijoueur = true;
    w.move->viewId = sk::net::ViewId{7};
    sk::GameObject* stage = w.World().CreateObject("GestionCamera");
    auto* ges = stage->AddComponent<GestionCamera>();
    ges->SetEnabled(false);
    sk::GameObject* rig = w.World().Instantiate("LevelCameras");
    ges->Camera.emplace_back(&rig->transform.Find("Camera1")->gameObject());
    w.World().RunFrames(2);
    EXPECT_TRUE(w.hero->GetComponent<CameraPlayer>()->CameraPlayers.empty());
    EXPECT_FALSE(ges->Camera[0]->GetComponent<CameraScript>()->personnage);
    // Nor does the device's input move it.
    w.move->PartieLancer = true;
    w.move->parametreIdle = true;
    w.Script().Press(sk::Key::Right);
    // Play is started and the idle flag set, so ownership is what must keep the character at x = 0
    // while Right is held.
    w.World().RunFrames(30);
    EXPECT_NEAR(w.hero->transform.position().x, 0.0f, 1e-3f);
}

// The factor is four times the step, clamped to 0..1: 5 s would give 20 and is cut to 1, and -1 s
// would give -4 and is raised to 0. Above 1 a follow would overshoot its goal.
TEST(CameraFollow, BlendFactorNeverPassesOne) {
    EXPECT_FLOAT_EQ(CameraScript::BlendFactor(1.0f / 60.0f), 4.0f / 60.0f);
    EXPECT_FLOAT_EQ(CameraScript::BlendFactor(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(CameraScript::BlendFactor(-1.0f), 0.0f);
}

// The camera does have a character to follow, so its name is what keeps it still. The comparison
// is exact because not even a small drift is allowed.
TEST(CameraFollow, ACameraWithAnotherNameNeverMoves) {
    MovementWorld w;
    sk::GameObject* cam = w.World().CreateObject("CameraSide");
    cam->transform.SetPosition({5.0f, 5.0f, 5.0f});
    cam->AddComponent<CameraScript>()->personnage.Reset(w.hero);
    w.World().RunFor(2.0);
    EXPECT_EQ(cam->transform.position(), glm::vec3(5.0f, 5.0f, 5.0f));
}

}  // namespace
}  // namespace skarvel::test
