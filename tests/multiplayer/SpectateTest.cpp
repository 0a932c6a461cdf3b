// Watching the race go on: three games on a real room server on loopback, in the shipped race
// scene. A racer who is out gets the overview with the spectator's panel, and the right arrow key,
// the on-screen arrows and a racer's finish move the view between the overview and the racers
// still running, the panel naming the one followed.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/CameraVueCourse.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/LobbyTestSupport.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/PlayerListEntry.h"

namespace skarvel::test {
namespace {

sk::World& W(OnlineClient& c) { return c.game->World(); }

sk::GameObject* Own(OnlineClient& c) {
    for (sk::GameObject* go : W(c).FindGameObjectsWithTag("Player"))
        if (auto* r = go->GetComponent<PersonnageMultiplayer>(); r && r->IsLocal()) return go;
    return nullptr;
}

// The copy of `other`'s character on `c`'s device.
sk::GameObject* CopyOf(OnlineClient& c, OnlineClient& other) {
    sk::GameObject* own = Own(other);
    const sk::net::ViewId id = own ? own->GetComponent<PersonnageMultiplayer>()->View() : sk::net::ViewId{};
    for (sk::GameObject* go : W(c).FindGameObjectsWithTag("Player"))
        if (auto* r = go->GetComponent<PersonnageMultiplayer>(); r && r->View() == id) return go;
    return nullptr;
}

GestionneurMultiplayer* Race(OnlineClient& c) { return W(c).FindObjectOfType<GestionneurMultiplayer>(); }

class Spectate : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bench.MeetInRoom("E4", 3, a, {&b, &c}));
        for (OnlineClient* x : all) x->OwnRow()->OnReadyButtonClicked();
        ASSERT_TRUE(Paced([&] { return a.StartShown(); }, 10.0));
        a.Lobby()->OnStartGameButtonClicked(a.Lobby()->StartGameButton.get());
        ASSERT_TRUE(Paced([&] {
            for (OnlineClient* x : all)
                if (!Race(*x) || !Race(*x)->PartieLancer || !CopyOf(*x, a) || !CopyOf(*x, b) || !CopyOf(*x, c)) return false;
            return true;
        }, 40.0)) << "the race did not start on every device";
    }
    // Steps the games at the pace of the room's clock until `done` holds; only a bound on the wait.
    bool Paced(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            for (OnlineClient* x : all) x->game->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        return done();
    }
    CameraVueCourse* Camera(OnlineClient& x) { return W(x).FindObjectOfType<CameraVueCourse>(); }
    std::string Watched(OnlineClient& x) {
        sk::GameObject* t = W(x).Find("TxtSpectateur");
        return t ? t->GetComponent<sk::Text>()->text : "";
    }

    LobbyBench bench;
    OnlineClient& a = bench.AddClient();   // the room's creator, master client
    OnlineClient& b = bench.AddClient();
    OnlineClient& c = bench.AddClient();
    std::vector<OnlineClient*> all{&a, &b, &c};
};

TEST_F(Spectate, AnOutRacerCyclesThroughTheRacersStillRunningAndTheOverview) {
    // b's last hit puts it out: it watches from the overview, and the race goes on.
    Race(b)->vie = 0;
    Own(b)->GetComponent<PersonnageMultiplayer>()->ToucherParElementDestructeur();
    ASSERT_TRUE(Paced([&] { return Camera(b) && W(b).Find("PanelSpectateur")->activeInHierarchy(); }, 5.0));
    EXPECT_EQ(Watched(b), "Overview");
    EXPECT_EQ(Camera(b)->Cible(), nullptr);
    EXPECT_TRUE(Race(a)->PartieLancer && a.game->IsLoaded("MainGame")) << "two still run";

    // The right arrow key: the first racer running by player number (a, the room's creator).
    b.game->Input()->Tap(sk::Key::Right);
    ASSERT_TRUE(Paced([&] { return Camera(b)->Cible() != nullptr; }, 2.0));
    EXPECT_EQ(Camera(b)->Cible(), CopyOf(b, a));
    EXPECT_EQ(Watched(b), a.net->Nickname());
    Paced([] { return false; }, 0.5);
    const glm::vec3 eye = Camera(b)->transform().position(), runner = CopyOf(b, a)->transform.position();
    EXPECT_LT(glm::length(eye - runner), 20.0f) << "the camera follows the racer from close by";

    // The on-screen arrow: the next racer, then round to the overview, and back the other way.
    sk::Button* next = W(b).Find("BtnSuivant")->GetComponent<sk::Button>();
    sk::Button* previous = W(b).Find("BtnPrecedent")->GetComponent<sk::Button>();
    ASSERT_TRUE(next->Press());
    EXPECT_EQ(Camera(b)->Cible(), CopyOf(b, c));
    EXPECT_EQ(Watched(b), c.net->Nickname());
    ASSERT_TRUE(next->Press());
    EXPECT_EQ(Camera(b)->Cible(), nullptr);
    EXPECT_EQ(Watched(b), "Overview");
    ASSERT_TRUE(previous->Press());
    EXPECT_EQ(Camera(b)->Cible(), CopyOf(b, c));

    // c reaches the flag: finished, it is no longer one to follow, and b's view goes back to the
    // overview. a and c both still in, b out: the race goes on until its rule ends it.
    sk::GameObject* flag = W(c).FindWithTag("Finish");
    ASSERT_NE(flag, nullptr);
    Own(c)->transform.SetPosition(flag->transform.position());
    ASSERT_TRUE(Paced([&] { return Camera(b)->Cible() == nullptr; }, 10.0)) << Watched(b);
    EXPECT_EQ(Watched(b), "Overview");
}

}  // namespace
}  // namespace skarvel::test
