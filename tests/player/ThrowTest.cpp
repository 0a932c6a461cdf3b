// The stone throw: which target a throw picks, the 0.2 s before the stone leaves, the throw key,
// the throw button shown only with a target in range, and the marker over a racer aimed at.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/InputCodes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "hazards/ColliderEnnemy.h"
#include "hazards/Pierre.h"
#include "player/MovementFixture.h"
#include "player/PlayFixture.h"
#include "services/network/NetworkCallbacks.h"
#include "services/network/NetworkService.h"
#include "services/network/OfflineNetworkService.h"

namespace skarvel::test {
namespace {

// A body the targeting volume collects: a car-like block that stays where it is put.
sk::GameObject* MakeTarget(sk::World& w, const std::string& name, const glm::vec3& at, const std::string& tag = "Car") {
    sk::GameObject* o = w.CreateObject(name);
    o->tag = tag;
    o->transform.SetPosition(at);
    o->AddComponent<sk::BoxCollider>()->size = glm::vec3(1.5f);
    auto* body = o->AddComponent<sk::Rigidbody>();
    // Kinematic and without gravity, the block stays at the height it was given and moves only
    // when a test sets its position.
    body->isKinematic = true;
    body->useGravity = false;
    o->AddComponent<ColliderEnnemy>();
    return o;
}

std::vector<Pierre*> Stones(sk::World& w) { return w.FindObjectsOfType<Pierre>(); }

// Takes the stones out of play as soon as they are counted, so that none reaches a target.
std::vector<sk::GameObject*> TakeStones(sk::World& w) {
    std::vector<sk::GameObject*> aimed;
    for (Pierre* p : Stones(w)) {
        // A destroyed object can still be found until a frame has passed, so one already on its
        // way out is left out of the count.
        if (p->gameObject().destroying()) continue;
        aimed.push_back(p->cible.get());
        w.Destroy(&p->gameObject());
    }
    return aimed;
}

// Base for the throws made outside a level. If one of the checks in SetUp fails, GoogleTest does
// not run the test body, so tests may use w.move and its volume without checking again.
class Throw : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(w.move, nullptr);
        w.Launch();
        ASSERT_TRUE(w.move->canEntry) << "the character's targeting volume is on";
        ASSERT_TRUE(w.move->colliderChampDeTire);
    }
    // Puts a target in range and lets the targeting volume find it.
    sk::GameObject* InRange(const std::string& name, const glm::vec3& at, const std::string& tag = "Car") {
        sk::GameObject* t = MakeTarget(w.World(), name, at, tag);
        // The volume reports a new body only as the world steps, so a few frames must pass before
        // the list is read. It also means that targets are listed in the order of the InRange
        // calls.
        w.World().RunFrames(3);
        return t;
    }
    // Plain pointers, so that the list can be compared with an expected vector in one check, order
    // included.
    std::vector<sk::GameObject*> Listed() {
        std::vector<sk::GameObject*> out;
        for (auto& r : w.move->listeCible) out.push_back(r.get());
        return out;
    }
    // One throw, run until its stone has left (or would have), and what it was aimed at.
    sk::GameObject* ThrowOnce() {
        w.move->LanceProjectile();
        // 0.3 s is past the 0.2 s delay but leaves the stone only about 0.1 s of flight, so it is
        // taken away before it can hit and change the next choice.
        w.World().RunFor(0.3);
        auto aimed = TakeStones(w.World());
        // Lets the destroyed stones really disappear, so the next throw starts with none in the
        // world.
        w.World().RunFrames(1);
        // Not an ASSERT, which GoogleTest allows only in functions returning void. The line after
        // it therefore has to cope with an empty list.
        EXPECT_EQ(aimed.size(), 1u) << "one throw, one stone";
        return aimed.empty() ? nullptr : aimed.front();
    }
    MovementWorld w{true};
};

// cibleVerrouiller separates the two rules: while it is false a throw takes the front of
// listeCible, and once it is set each throw takes the farthest entry.
TEST_F(Throw, FirstThrowGoesToTheFirstTargetThenEveryThrowToTheFarthest) {
    const glm::vec3 at = w.hero->transform.position();
    // Placed so that no two rules agree: the first in the list is about 15 away, the nearest about
    // 6.4 and the farthest about 26.3. A wrong rule would therefore pick a different object.
    sk::GameObject* mid = InRange("Mid", at + glm::vec3(0.0f, 1.0f, 15.0f));
    sk::GameObject* near = InRange("Near", at + glm::vec3(2.0f, 1.0f, 6.0f));
    sk::GameObject* far = InRange("Far", at + glm::vec3(-4.0f, 1.0f, 26.0f));
    ASSERT_EQ(Listed(), (std::vector<sk::GameObject*>{mid, near, far})) << "listed in the order they came in range";
    EXPECT_FALSE(w.move->cibleVerrouiller);

    EXPECT_EQ(ThrowOnce(), mid) << "the first throw: the first in the list, not the nearest or farthest";
    EXPECT_TRUE(w.move->cibleVerrouiller);
    EXPECT_EQ(ThrowOnce(), far);
    EXPECT_EQ(ThrowOnce(), far) << "the choice stays with the farthest";

    // The farthest one leaves the range: the next farthest is taken.
    far->transform.SetPosition(at + glm::vec3(0.0f, 1.0f, 120.0f));
    w.World().RunFrames(3);
    ASSERT_EQ(Listed(), (std::vector<sk::GameObject*>{mid, near}));
    // Of the two left, the one at 15 is farther than the one at 6.4. It is also first in the list,
    // so the set cibleVerrouiller is what makes this a choice by distance.
    EXPECT_EQ(ThrowOnce(), mid);
}

TEST_F(Throw, TheStoneLeavesAFifthOfASecondAfterTheThrowFromTheSpawnPoint) {
    sk::GameObject* car = InRange("Car", w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 12.0f));
    w.move->LanceProjectile();
    // The two waits bracket the delay: nothing at 0.15 s, one stone at 0.25 s.
    w.World().RunFor(0.15);
    EXPECT_TRUE(Stones(w.World()).empty()) << "nothing leaves before 0.2 s";
    w.World().RunFor(0.1);
    auto stones = Stones(w.World());
    ASSERT_EQ(stones.size(), 1u);
    Pierre* stone = stones.front();
    EXPECT_EQ(stone->cible.get(), car);
    EXPECT_FALSE(stone->multiplayer);
    EXPECT_TRUE(stone->gestion) << "the stone knows the game state";
    ASSERT_TRUE(w.move->SpawnPierrePosition);
    // The stone may already have flown for up to 0.05 s when it is measured, hence the wide
    // tolerance.
    EXPECT_LT(glm::distance(stone->transform().position(), w.move->SpawnPierrePosition->transform.position()), 1.5f)
        << "spawned at the character's stone point";
    EXPECT_FALSE(stone->flecheCibleGO) << "a car gets no marker";
    EXPECT_FALSE(w.move->isFlecheShow);
}

TEST_F(Throw, ATargetGoneBeforeTheThrowGetsNothingAndLeavesTheList) {
    sk::GameObject* car = InRange("Car", w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 12.0f));
    w.move->LanceProjectile();
    w.World().RunFor(0.1);
    // Falls between the throw and the 0.2 s release. The target was chosen at the throw, so its
    // existence has to be checked again when the stone is due.
    w.World().Destroy(car);
    w.World().RunFor(0.3);
    EXPECT_TRUE(Stones(w.World()).empty()) << "nothing is thrown at a vanished target";

    // The next search drops it; with nothing left nothing is thrown.
    w.move->LanceProjectile();
    w.World().RunFor(0.3);
    EXPECT_TRUE(w.move->listeCible.empty());
    EXPECT_TRUE(Stones(w.World()).empty());
}

TEST_F(Throw, NoTargetInRangeThrowsNothing) {
    // Distance 150 is outside the volume, while the 26 used by the first test is inside it.
    MakeTarget(w.World(), "FarAway", w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 150.0f));
    w.World().RunFrames(3);
    ASSERT_TRUE(w.move->listeCible.empty());
    w.move->LanceProjectile();
    w.World().RunFor(0.5);
    EXPECT_TRUE(Stones(w.World()).empty());
    // A throw that finds nothing does not use up the first-throw rule: the next one with a target
    // still takes the front of the list.
    EXPECT_FALSE(w.move->cibleVerrouiller);
}

TEST_F(Throw, ATargetingVolumeSwitchedOffCollectsNothing) {
    w.move->canEntry = false;
    // canEntry is only a request. The collider follows it on the next frame, so a frame must run
    // before the collider is checked or a target is placed.
    w.World().RunFrames(1);
    EXPECT_FALSE(w.move->colliderChampDeTire->enabled());
    InRange("Car", w.hero->transform.position() + glm::vec3(0.0f, 1.0f, 10.0f));
    EXPECT_TRUE(w.move->listeCible.empty());
    // The car has been standing inside the volume all along. Switching the collider back on must
    // list it without it having to move in again.
    w.move->canEntry = true;
    w.World().RunFrames(3);
    EXPECT_TRUE(w.move->colliderChampDeTire->enabled());
    EXPECT_EQ(w.move->listeCible.size(), 1u);
}

// --- the marker over a racer
class ThrowAtRacer : public Throw {
protected:
    void SetUp() override {
        Throw::SetUp();
        racer = w.World().CreateObject("Racer");
        racer->tag = "Player";
        racer->transform.SetPosition(w.hero->transform.position() + glm::vec3(3.0f, 0.0f, 14.0f));
    }
    Pierre* ThrowDirect() {
        const size_t before = Stones(w.World()).size();
        // Called without the 0.2 s delay or a search. False means not a race stone, and the target
        // is handed over as an object. In a race the last argument carries the target's view id
        // instead, and here it stays 0.
        w.move->PierreGO(w.move->SpawnPierrePosition->transform.position(), false, racer, 0);
        auto stones = Stones(w.World());
        EXPECT_EQ(stones.size(), before + 1);
        // Earlier stones may still be flying at the same racer, so the new one is the stone not
        // yet recorded in thrown.
        for (Pierre* p : stones)
            if (p->cible.get() == racer && !std::count(thrown.begin(), thrown.end(), p)) {
                thrown.push_back(p);
                return p;
            }
        return nullptr;
    }
    // Looks only at direct children of the racer, because the marker is hung there, and leaves out
    // those already being destroyed.
    std::vector<sk::GameObject*> AllNamed(const std::string& name) {
        std::vector<sk::GameObject*> out;
        for (sk::Transform* t : racer->transform.children())
            if (t->gameObject().name == name && !t->gameObject().destroying()) out.push_back(&t->gameObject());
        return out;
    }
    sk::GameObject* racer = nullptr;
    std::vector<Pierre*> thrown;
};

TEST_F(ThrowAtRacer, TwoThrowsWithinThreeSecondsShowOneMarker) {
    // The character's colour is passed on to its stone: rouge is set, bleu and vert stay false.
    w.move->playerRouge = true;
    Pierre* first = ThrowDirect();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->rouge);
    EXPECT_FALSE(first->bleu);
    EXPECT_FALSE(first->vert);
    auto markers = AllNamed("FlecheCible");
    ASSERT_EQ(markers.size(), 1u) << "the marker hangs on the racer";
    EXPECT_EQ(first->flecheCibleGO.get(), markers.front());
    EXPECT_NEAR(markers.front()->transform.position().y, racer->transform.position().y + 7.0f, 1e-3f);
    EXPECT_TRUE(w.move->isFlecheShow);

    w.World().RunFor(1.5);
    Pierre* second = ThrowDirect();
    ASSERT_NE(second, nullptr);
    // isFlecheShow is still set from the first throw, and that keeps a second marker from being
    // made.
    EXPECT_FALSE(second->flecheCibleGO) << "the second stone gets no marker";
    EXPECT_EQ(AllNamed("FlecheCible").size(), 1u);

    // The marker follows the racer.
    racer->transform.SetPosition(racer->transform.position() + glm::vec3(5.0f, 0.0f, 0.0f));
    // No frame has run since the racer moved. The marker follows at once because it is the racer's
    // child, not because something updates it.
    EXPECT_NEAR(markers.front()->transform.position().x, racer->transform.position().x, 1e-3f);

    // Now 3.1 s after the first throw but only 1.6 s after the second. Had the second throw
    // restarted the 3 s, the marker would last until 4.5 s and this check would fail.
    w.World().RunFor(1.6);
    EXPECT_TRUE(AllNamed("FlecheCible").empty()) << "gone 3 s after the first throw";
    EXPECT_FALSE(w.move->isFlecheShow);
    Pierre* third = ThrowDirect();
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->flecheCibleGO) << "a throw after the 3 s shows a new marker";
}

// --- the throw key and the throw button, in a real level
class ThrowInLevel : public ::testing::Test {
protected:
    void SetUp() override {
        f.Open(PlayLevel());
        move = f.hero->GetComponent<Deplacement>();
        buttons = f.World().FindObjectOfType<ButtonEvent>(true);
        ASSERT_NE(move, nullptr);
        ASSERT_NE(buttons, nullptr);
        ASSERT_TRUE(move->BtnPierre) << "the character finds the throw button";
        // The character and ButtonEvent must hold the same button object, as one shows and hides
        // it and the other owns its gauge.
        ASSERT_EQ(move->BtnPierre.get(), buttons->BtnPierre.get());
    }
    // Down for exactly one frame, so the press is seen once. No frame is run after the release,
    // which leaves that to the caller.
    void PressH() {
        f.game->Input()->Press(sk::Key::H);
        f.game->RunFrames(1);
        f.game->Input()->Release(sk::Key::H);
    }
    PlayLevelFixture f;
    Deplacement* move = nullptr;
    ButtonEvent* buttons = nullptr;
};

TEST_F(ThrowInLevel, TheButtonShowsOnlyWhileATargetIsInRange) {
    f.game->RunFrames(2);
    EXPECT_FALSE(move->BtnPierre->activeSelf()) << "no target, no button";
    sk::GameObject* car = MakeTarget(f.World(), "Car", f.hero->transform.position() + glm::vec3(0.0f, 1.0f, 10.0f));
    f.game->RunFrames(3);
    ASSERT_EQ(move->listeCible.size(), 1u);
    EXPECT_TRUE(move->BtnPierre->activeSelf());
    // Moving the target away has to empty the list as well as hide the button, since the button's
    // state depends on having a target.
    car->transform.SetPosition(f.hero->transform.position() + glm::vec3(0.0f, 1.0f, 200.0f));
    f.game->RunFrames(3);
    EXPECT_TRUE(move->listeCible.empty());
    EXPECT_FALSE(move->BtnPierre->activeSelf()) << "hidden again once the target is out of range";

    // A target destroyed in range (a stone hit it) takes the button with it.
    car->transform.SetPosition(f.hero->transform.position() + glm::vec3(0.0f, 1.0f, 10.0f));
    f.game->RunFrames(3);
    ASSERT_TRUE(move->BtnPierre->activeSelf());
    // Here the target does not leave the volume by moving. The button must still go, so an entry
    // whose object has vanished cannot count as a target.
    f.World().Destroy(car);
    f.game->RunFrames(2);
    EXPECT_FALSE(move->BtnPierre->activeSelf()) << "no button for a target that is gone";
}

TEST_F(ThrowInLevel, OnePressOfHThrowsOnceWithoutTheGauge) {
    sk::GameObject* car = MakeTarget(f.World(), "Car", f.hero->transform.position() + glm::vec3(0.0f, 1.0f, 10.0f));
    f.game->RunFor(9.0);   // the gauge fills up
    ASSERT_TRUE(buttons->jaugePierre);
    const float gauge = buttons->jaugePierre->value();
    ASSERT_GT(gauge, 0.9f);
    PressH();
    f.game->RunFor(0.3);
    auto stones = Stones(f.World());
    ASSERT_EQ(stones.size(), 1u) << "one press, one stone";
    EXPECT_EQ(stones.front()->cible.get(), car);
    // Greater or equal, since the gauge may still creep up while time runs. A throw by button
    // would have lowered it by 0.45.
    EXPECT_GE(buttons->jaugePierre->value(), gauge) << "the key does not spend the gauge";
    // Brings the total to 0.8 s after the press, several times the 0.2 s delay, so a repeated
    // throw would have shown up.
    f.game->RunFor(0.5);
    EXPECT_EQ(Stones(f.World()).size(), 1u) << "and no second stone later";
}

TEST_F(ThrowInLevel, TheThrowButtonSpendsItsGaugeAndThrowsOnce) {
    sk::GameObject* car = MakeTarget(f.World(), "Car", f.hero->transform.position() + glm::vec3(0.0f, 1.0f, 10.0f));
    f.game->RunFor(9.0);
    // The car is what makes the button visible, so it must be placed before the press.
    ASSERT_TRUE(move->BtnPierre->activeSelf());
    auto* button = move->BtnPierre->GetComponent<sk::Button>();
    ASSERT_NE(button, nullptr);
    const float gauge = buttons->jaugePierre->value();
    ASSERT_TRUE(button->Press());
    f.game->RunFor(0.3);
    auto stones = Stones(f.World());
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones.front()->cible.get(), car);
    // A full gauge of 1.0 should read about 0.55. The 0.05 either way allows for refilling during
    // the 0.3 s that have passed.
    EXPECT_NEAR(buttons->jaugePierre->value(), gauge - 0.45f, 0.05f);
}

TEST_F(ThrowInLevel, HWithNoTargetDoesNothing) {
    PressH();
    f.game->RunFor(0.5);
    EXPECT_TRUE(Stones(f.World()).empty());
    EXPECT_FALSE(move->cibleVerrouiller);
}

// --- the throw at a racer in a race goes through the room
// The offline service, with the few calls a throw at a racer makes answered as a room would.
class ThrowRoom final : public sk::net::OfflineNetworkService {
public:
    // One recorded call with all it was sent with, so a test can check it field by field.
    struct Sent {
        sk::net::ViewId id;
        std::string method;
        sk::net::RpcTarget target;
        std::vector<sk::net::RpcArg> args;
    };
    std::vector<sk::net::NetworkCallbacks*> receivers;
    std::vector<sk::net::NetObject> objects;
    std::vector<Sent> sent;
    sk::net::ViewId mine;

    // Plays the part of the room handing a call to this device. Receivers must not register or
    // leave while this runs, since the loop walks the list itself.
    void Deliver(const sk::net::RemoteCallEvent& e) {
        for (auto* r : receivers) r->OnRemoteCall(e);
    }

    void AddCallbacks(sk::net::NetworkCallbacks* r) override { receivers.push_back(r); }
    void RemoveCallbacks(sk::net::NetworkCallbacks* r) override {
        receivers.erase(std::remove(receivers.begin(), receivers.end(), r), receivers.end());
    }
    bool IsMine(sk::net::ViewId id) const override { return id == mine; }
    // The result points into objects, so it holds only until that list is changed. An unknown id
    // gives null.
    const sk::net::NetObject* FindObject(sk::net::ViewId id) const override {
        for (auto& o : objects)
            if (o.viewId == id) return &o;
        return nullptr;
    }
    // Only records the call and reports success. Nothing is delivered until a test calls Deliver,
    // which makes the gap between sending and spawning visible.
    bool RemoteCall(sk::net::ViewId id, const std::string& m, sk::net::RpcTarget t,
                    const std::vector<sk::net::RpcArg>& args) override {
        sent.push_back({id, m, t, args});
        return true;
    }
    void SetNickname(const std::string& n) override { local_.nickname = n; }
    const std::string& Nickname() const override { return local_.nickname; }
    const std::vector<sk::net::NetPlayer>& Players() const override { return players_; }
    const sk::net::NetPlayer& LocalPlayer() const override { return local_; }

private:
    // The local player is number 1, the same number that SetUp gives to the object with view 11.
    sk::net::NetPlayer local_{1, "", "", {}, true, true};
    std::vector<sk::net::NetPlayer> players_;
};

class ThrowInRace : public ::testing::Test {
protected:
    void SetUp() override {
        // The service, the view ids and the object list must all be in place before Launch, when
        // the character starts as a race copy.
        w.World().Provide<sk::net::NetworkService>(&room);
        room.mine = {11};
        // View 11 belongs to player 1 and is this device's own character, view 12 belongs to
        // player 2. The refusal test depends on these owners.
        room.objects = {{{11}, "Personnage0", 1, 1}, {{12}, "Personnage1", 2, 2}};
        ASSERT_NE(w.move, nullptr);
        w.move->Multijoueur = true;   // before its first frame: the race copy of the character
        w.move->viewId = {11};
        w.Launch();
        // Another racer's character, as this device holds it: the real template, moved by the room.
        racer = w.World().Instantiate("Personnage1", w.hero->transform.position() + glm::vec3(0.0f, 0.0f, 12.0f));
        ASSERT_NE(racer, nullptr);
        auto* copy = racer->GetComponent<Deplacement>();
        // Set before the copy's first frame, as for the local character. Its view id 12 is not the
        // room's mine, so it is treated as somebody else's.
        copy->Multijoueur = true;
        copy->viewId = {12};
        w.World().RunFrames(3);
        ASSERT_EQ(w.move->listeCible.size(), 1u) << "the other racer, and never the character itself";
        EXPECT_EQ(w.move->listeCible.front().get(), racer);
    }
    // The world was given a bare pointer to the room, so it is withdrawn while both still exist.
    void TearDown() override { w.World().Provide<sk::net::NetworkService>(nullptr); }
    // The call as the room would return it: for character 11, with the position, the race flag and
    // the target's view id 12. The position is far from the character's stone point, so a test can
    // tell which of the two was used.
    sk::net::RemoteCallEvent Call(int sender) const {
        const glm::vec3 at{1.0f, 2.0f, 3.0f};
        return {{11}, "PierreGO", {at, true, 12}, sender};
    }

    ThrowRoom room;   // outlives the character
    MovementWorld w{true};
    sk::GameObject* racer = nullptr;
};

TEST_F(ThrowInRace, AThrowAtARacerIsSentToEveryDeviceAndSpawnsWhenItComesBack) {
    w.move->LanceProjectile();
    // Longer than the 0.2 s delay, so having no stone means that it waits for the room, not that
    // it is still due.
    w.World().RunFor(0.3);
    EXPECT_TRUE(Stones(w.World()).empty()) << "the stone waits for the room's call";
    ASSERT_EQ(room.sent.size(), 1u);
    const auto& s = room.sent.front();
    EXPECT_EQ(s.id, sk::net::ViewId{11});
    EXPECT_EQ(s.method, "PierreGO");
    EXPECT_EQ(s.target, sk::net::RpcTarget::All) << "this device included";
    ASSERT_EQ(s.args.size(), 3u);
    ASSERT_TRUE(std::holds_alternative<glm::vec3>(s.args[0]));
    EXPECT_LT(glm::distance(std::get<glm::vec3>(s.args[0]), w.move->SpawnPierrePosition->transform.position()), 1e-3f);
    EXPECT_EQ(s.args[1], sk::net::RpcArg{true});
    EXPECT_EQ(s.args[2], sk::net::RpcArg{12});

    // Sender 1 owns view 11, so this call is accepted and the stone is made from its arguments
    // alone.
    room.Deliver(Call(1));
    auto stones = Stones(w.World());
    ASSERT_EQ(stones.size(), 1u);
    EXPECT_EQ(stones.front()->cible.get(), racer) << "found by its view id";
    EXPECT_TRUE(stones.front()->multiplayer);
    EXPECT_NEAR(stones.front()->transform().position().z, 3.0f, 1e-3f) << "at the position sent";
    EXPECT_TRUE(stones.front()->flecheCibleGO);
}

TEST_F(ThrowInRace, AThrowCallFromAPlayerWhoDoesNotOwnTheCharacterIsRefused) {
    // Player 2 does own a character, but not view 11, which the call is for. Ownership of the
    // addressed view is what counts.
    room.Deliver(Call(2));
    EXPECT_TRUE(Stones(w.World()).empty());
    // Sent by the rightful owner, so only the arguments can be the reason for dropping it: the
    // flag between position and view id is left out.
    sk::net::RemoteCallEvent bad = Call(1);
    bad.args = {glm::vec3(0.0f), 12};
    EXPECT_FALSE(w.move->ReceiveRemoteCall(bad)) << "a malformed call is dropped";
    EXPECT_TRUE(Stones(w.World()).empty());
}

}  // namespace
}  // namespace skarvel::test
