// One device's copies of the room's network objects, on the real templates over an in-memory room:
// which copies are built, what each is told, who drives it, the remote calls it answers and the
// poses that go out and come in.

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/AssetLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/GestionGame.h"
#include "gamefixture/HeadlessGame.h"
#include "hazards/Animal.h"
#include "hazards/Pieges.h"
#include "items/Fruit.h"
#include "items/Panier.h"
#include "items/StarsScript.h"
#include "levels/LevelGame.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/ReplicationReseau.h"
#include "player/CameraPlayer.h"
#include "player/ColliderPlayer.h"
#include "player/Deplacement.h"
#include "player/PlayerControls.h"
#include "engine/anim/Animator.h"
#include "multiplayer/AnimationCopieReseau.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "stage/GestionCamera.h"
#include "RemoteRoom.h"

namespace skarvel::test {
namespace {

// Puts a game over a RemoteRoom without building the replication yet, so a test can first set the
// master flag, place objects or choose a level. Build() then starts the replication, and Copy()
// looks up what it made.
class RemoteCopies : public ::testing::Test {
protected:
    // Options() runs while game is being constructed and hands out the address of room. This works
    // because room is declared before game; swapping the two members would pass on an object that
    // does not exist yet.
    RemoteCopies() : game(Options()) {
        state = &BuildGestionneur(game);
        game.RunFrames(1);   // the game state starts out of a race
        state->Multijoueur = true;
    }
    // The destructor body runs before the members are destroyed, so state still points into a
    // living game here.
    ~RemoteCopies() override { state->Multijoueur = false; }

    HeadlessOptions Options() {
        HeadlessOptions o;
        o.scene = "";
        o.network = &room;
        return o;
    }
    // The template list is filled in before the first frame runs, so it is in place when the
    // component starts and builds what the room already holds.
    ReplicationReseau* Build() {
        sk::GameObject* host = game.World().CreateObject("ReplicationReseau");
        replica = host->AddComponent<ReplicationReseau>();
        replica->TemplatesReseau = {"Personnage0", "Star", "Pomme", "Panier", "Piege", "TrapBoulder", "Lion"};
        game.RunFrames(1);
        return replica;
    }
    // Needs replica to be set, by Build() or by the test itself, and gives null for an id that has
    // no copy.
    sk::GameObject* Copy(int32_t id) { return replica->CopyOf(sk::net::ViewId{id}); }

    RemoteRoom room;   // outlives the game
    HeadlessGame game;
    GestionGame* state = nullptr;
    ReplicationReseau* replica = nullptr;
};

// The expected value of mine follows RemoteRoom::IsMine: true when the owner is 1, or when the
// owner is 0 and this device is the master client.
struct ControlCase {
    const char* name;
    int owner;   // 1: this device's player, 2: another player's, 0: the room's
    bool master;
    bool mine;
};

class RemoteControl : public RemoteCopies, public ::testing::WithParamInterface<ControlCase> {};

// The same three objects are spawned for each kind of owner, and the checks compare with c.mine,
// so control must be both granted to the right device and withheld from the others. The master
// flag is set before Build() so that the copies are made under it.
TEST_P(RemoteControl, ACopyIsToldItsViewIdAndOnlyTheOwnersCopyKeepsControl) {
    const ControlCase& c = GetParam();
    room.master = c.master;
    Build();
    room.Spawn(2001, "Personnage0", c.owner, glm::vec3(3.0f, 0.0f, 4.0f));
    room.Spawn(2002, "TrapBoulder", c.owner, glm::vec3(0.0f, 5.0f, 0.0f));
    room.Spawn(2003, "Pomme", c.owner);
    game.RunFrames(2);
    sk::GameObject* runner = Copy(2001);
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->tag, "Player");
    EXPECT_EQ(runner->GetComponent<Deplacement>()->viewId.value, 2001);
    EXPECT_EQ(runner->GetComponent<PersonnageMultiplayer>()->viewId.value, 2001);
    EXPECT_EQ(runner->GetComponent<Deplacement>()->IsLocal(), c.mine);
    EXPECT_EQ(runner->GetComponent<PersonnageMultiplayer>()->IsLocal(), c.mine);
    EXPECT_EQ(runner->GetComponent<ColliderPlayer>()->localOwner, c.mine);
    EXPECT_EQ(runner->GetComponent<PlayerControls>()->enabled(), c.mine);
    EXPECT_EQ(runner->GetComponent<CameraPlayer>()->enabled(), c.mine);
    EXPECT_TRUE(runner->GetComponent<Deplacement>()->enabled()) << "its opening idle and the remote throw still run";

    sk::GameObject* boulder = Copy(2002);
    ASSERT_NE(boulder, nullptr);
    auto* body = boulder->GetComponent<sk::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The boulder shows the effect of ownership: it is kinematic exactly when it is not this
    // device's. The apple below is kinematic in both situations, so its body says nothing about
    // who drives it.
    EXPECT_EQ(body->isKinematic, !c.mine) << "a body driven from elsewhere does not fall here";
    ASSERT_NE(Copy(2003), nullptr);
    EXPECT_EQ(Copy(2003)->GetComponent<Fruit>()->viewId.value, 2003);
    EXPECT_TRUE(Copy(2003)->GetComponent<sk::Rigidbody>()->isKinematic) << "kinematic as the template has it";
    if (!c.mine) {
        // The room's pose wins over anything local.
        EXPECT_EQ(boulder->transform.position(), glm::vec3(0.0f, 5.0f, 0.0f));
        // Move() changes the room's record without announcing it, so the copy has to read the pose
        // during the next frame.
        room.Move(2001, glm::vec3(7.0f, 1.0f, 2.0f));
        game.RunFrames(1);
        EXPECT_EQ(runner->transform.position(), glm::vec3(7.0f, 1.0f, 2.0f));
    }
}

// OtherPlayersCharacter has master set and still expects no control: being the master client
// covers the room's own objects, not those of another player.
std::vector<ControlCase> ControlCases() {
    return {
        {"OwnCharacter", 1, false, true},
        {"OtherPlayersCharacter", 2, true, false},
        {"RoomObjectOnTheMaster", 0, true, true},
        {"RoomObjectElsewhere", 0, false, false},
    };
}

INSTANTIATE_TEST_SUITE_P(Owners, RemoteControl, ::testing::ValuesIn(ControlCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteCopies, OnlyListedTemplatesAreBuiltOnceAndADespawnOrLeavingTheRoomRemovesThem) {
    // Put() announces nothing, so this star can only appear if the replication goes through the
    // room's existing objects when it starts.
    room.Put(3001, "Star", 0, glm::vec3(1.0f, 2.0f, 3.0f));   // there before the scene
    Build();
    ASSERT_NE(Copy(3001), nullptr) << "objects already in the room are built at once";
    EXPECT_EQ(Copy(3001)->transform.position().x, 1.0f);   // it bobs in y
    EXPECT_EQ(Copy(3001)->transform.position().z, 3.0f);
    EXPECT_EQ(Copy(3001)->GetComponent<StarsScript>()->viewId.value, 3001);

    room.Spawn(3002, "WelcomePanel", 2);   // a real template, but nothing a room may spawn
    room.Spawn(3003, "NoSuchThing", 2);
    room.Spawn(3001, "Star", 0);           // announced again
    game.RunFrames(1);
    EXPECT_EQ(Copy(3002), nullptr);
    EXPECT_EQ(Copy(3003), nullptr);
    // Four ids or repeats have been offered by now, but only 3001 counts: 3002 and 3003 are
    // refused, and the second announcement of 3001 must not build a second star.
    EXPECT_EQ(replica->CopyCount(), 1u);
    EXPECT_EQ(game.World().FindObjectsOfType<StarsScript>().size(), 1u);

    // The lookup works in both directions, from id to object and from object back to id. The
    // pointer must not be used once the despawn below has been processed.
    sk::GameObject* star = Copy(3001);
    EXPECT_EQ(replica->ViewOf(star).value, 3001);
    room.Despawn(3001);
    room.Despawn(3999);   // never heard of
    game.RunFrames(1);
    EXPECT_EQ(Copy(3001), nullptr);
    EXPECT_TRUE(game.World().FindObjectsOfType<StarsScript>().empty());

    room.Spawn(3004, "Star", 0);
    room.Spawn(3005, "Piege", 1);
    game.RunFrames(1);
    EXPECT_TRUE(Copy(3005)->GetComponent<Pieges>()->multi) << "a trap built by the room releases through it";
    room.Spawn(3006, "Lion", 1, glm::vec3(5.0f, 0.0f, 6.0f));
    game.RunFrames(1);
    ASSERT_NE(Copy(3006), nullptr);
    const AnimalSpot& spot = Copy(3006)->GetComponent<Animal>()->position;
    EXPECT_TRUE(spot.exists()) << "an animal comes back where the room put it";
    EXPECT_EQ(spot.Position(), glm::vec3(5.0f, 0.0f, 6.0f));
    // Star 3004, trap 3005 and lion 3006 make three; 3001 was removed earlier and must no longer
    // be counted.
    EXPECT_EQ(replica->CopyCount(), 3u);
    // Out of the room, its objects exist nowhere any more.
    room.Leave();
    // Leave() sends a single OnLeftRoom and no despawn for each object, so the replication has to
    // drop all its copies on that one event.
    game.RunFrames(1);
    EXPECT_EQ(replica->CopyCount(), 0u);
    EXPECT_TRUE(game.World().FindObjectsOfType<StarsScript>().empty());
}

// A remote call is matched by view id and by what the copy's components accept from other devices.
// Each refused call must leave both the copies and the list of destroy requests unchanged.
TEST_F(RemoteCopies, ACopyAnswersOnlyTheRemoteCallsMeantForItsComponents) {
    Build();
    room.Spawn(4001, "Star", 0);
    room.Spawn(4002, "Piege", 1);
    game.RunFrames(1);

    room.Call(4001, "DestructionByMaster");
    // The star does not delete itself; it asks the room to. RemoteRoom::Destroy only records the
    // request, so the star is still there to receive the second call further down.
    ASSERT_EQ(room.destroyRequests.size(), 1u) << "the master client takes the star away for everybody";
    EXPECT_EQ(room.destroyRequests.front().value, 4001);

    // Offered for scheduling, not for other devices: the trap stays.
    room.Call(4002, "AutoDestroy");
    room.Call(4009, "DestructionByMaster");   // no such copy
    game.RunFrames(1);
    EXPECT_NE(Copy(4002), nullptr);
    EXPECT_EQ(room.destroyRequests.size(), 1u);

    // The same star gets the same call, with only the master flag changed, so a count that stays
    // at 1 shows that this flag decides.
    room.master = false;
    room.Call(4001, "DestructionByMaster");
    EXPECT_EQ(room.destroyRequests.size(), 1u) << "only the master client removes room objects";
}

TEST_F(RemoteCopies, ABasketFromTheRoomKnowsItsFruitAndItsPoint) {
    ASSERT_TRUE(state->TousLesLevels);
    // The level is chosen before the basket is spawned, since the basket's list of fruit is
    // expected to match it: one entry, Pomme, for this level.
    state->TousLesLevels->SetLevelActuel("B3");   // baskets of apples
    state->Actuel_Level = state->TousLesLevels->LevelActuel;
    ASSERT_TRUE(state->Actuel_Level && state->Actuel_Level->Panier);
    Build();
    room.Spawn(5001, "Panier", 0, glm::vec3(4.0f, 0.0f, 9.0f));
    game.RunFrames(1);
    auto* basket = Copy(5001)->GetComponent<Panier>();
    EXPECT_EQ(basket->viewId.value, 5001);
    ASSERT_EQ(basket->ObjectSpawnable.size(), 1u);
    EXPECT_EQ(basket->ObjectSpawnable.front().name, "Pomme");
    // The point kept by the basket is the position given in the spawn, not the origin.
    EXPECT_EQ(basket->positionSpwanner, glm::vec3(4.0f, 0.0f, 9.0f));
}

TEST_F(RemoteCopies, AnOwnedCopyStreamsItsMovesOnceAndATakenOverCopyStopsFollowing) {
    Build();
    room.Spawn(6001, "Personnage0", 1, glm::vec3(0.0f, 0.0f, 0.0f));
    room.Spawn(6002, "TrapBoulder", 2, glm::vec3(0.0f, 3.0f, 0.0f));
    room.Spawn(6003, "Star", 0, glm::vec3(0.0f, 3.0f, 0.0f));   // bobs in place
    game.RunFrames(2);
    sk::GameObject* runner = Copy(6001);
    runner->GetComponent<Deplacement>()->SetEnabled(false);   // nothing but the test moves it
    // Forgets the poses sent during the opening frames, so the list holds only what follows the
    // move below.
    room.sentPoses.clear();
    runner->transform.SetPosition(glm::vec3(2.0f, 0.0f, 1.0f));
    // The test does not count on a pose going out in each frame: it runs ten and looks at the last
    // one sent for the runner.
    game.RunFrames(10);
    std::vector<glm::vec3> sent;
    for (auto& [id, p] : room.sentPoses)
        if (id.value == 6001) sent.push_back(p);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), glm::vec3(2.0f, 0.0f, 1.0f));
    // Ten more frames without movement must not lengthen the list at all, which also covers the
    // star that bobs in place.
    const size_t before = room.sentPoses.size();
    game.RunFrames(10);
    EXPECT_EQ(room.sentPoses.size(), before) << "a copy at rest is not streamed again";
    for (auto& [id, p] : room.sentPoses) {
        EXPECT_NE(id.value, 6002) << "nothing is streamed for another's object";
        EXPECT_NE(id.value, 6003) << "nor for an object that only bobs";
    }

    // The boulder's owner hands it over: this device drives it from now on, as its template has it.
    sk::GameObject* boulder = Copy(6002);
    // The change of owner is announced during this call, so the body must already be free on the
    // next line, before a frame has run.
    room.GiveTo(6002, RemoteRoom::kLocal);
    EXPECT_FALSE(boulder->GetComponent<sk::Rigidbody>()->isKinematic);
    boulder->transform.SetPosition(glm::vec3(9.0f, 9.0f, 9.0f));
    // If the copy still followed the room, the next frame would pull x from 9 to -5. Only the sign
    // of x is checked, since the freed body may fall and change y.
    room.Move(6002, glm::vec3(-5.0f, 0.0f, 0.0f));   // an old pose no longer counts
    game.RunFrames(1);
    EXPECT_GT(boulder->transform.position().x, 0.0f);
}

TEST_F(RemoteCopies, ANewMasterClientDrivesTheRoomsOwnObjects) {
    room.master = false;
    Build();
    room.Spawn(6101, "TrapBoulder", 0, glm::vec3(0.0f, 3.0f, 0.0f));
    game.RunFrames(1);
    sk::GameObject* boulder = Copy(6101);
    EXPECT_TRUE(boulder->GetComponent<sk::Rigidbody>()->isKinematic);
    // The object keeps owner 0; what changes is that the room's objects now belong to this
    // device's responsibility. The switch takes effect within the call, without waiting for a
    // frame.
    room.BecomeMaster();   // the master client left
    EXPECT_FALSE(boulder->GetComponent<sk::Rigidbody>()->isKinematic);
    room.sentPoses.clear();
    game.RunFrames(10);   // it falls here now, and the room hears where
    ASSERT_FALSE(room.sentPoses.empty());
    // The boulder started at y = 3, so a lower last pose shows both that it falls here and that
    // its movement is sent out.
    EXPECT_LT(room.sentPoses.back().second.y, 3.0f);
}

// The other racer's animation is worked out from its poses alone; no animation state is sent. Copy
// 8002 belongs to this device and leaves that component inactive.
TEST_F(RemoteCopies, AnotherRacersCopyRunsStopsAndJumpsAsItsPosesMove) {
    Build();
    room.Spawn(8001, "Personnage0", 2);
    room.Spawn(8002, "Personnage0", RemoteRoom::kLocal);
    game.RunFrames(2);
    sk::GameObject* other = Copy(8001);
    auto* moves = other->GetComponent<AnimationCopieReseau>();
    auto* anim = other->GetComponent<sk::Animator>();
    ASSERT_TRUE(moves && anim);
    EXPECT_TRUE(moves->Active());
    EXPECT_FALSE(Copy(8002)->GetComponent<AnimationCopieReseau>()->Active()) << "the own character animates itself";

    glm::vec3 at(0.0f);
    // Moving 0.1 per frame at 60 frames a second gives the 6 units/s; thirty frames are half a
    // second and carry the racer to x = 3.
    for (int i = 0; i < 30; ++i) {   // 6 units/s across the ground
        at.x += 0.1f;
        room.Move(8001, at);
        game.RunFrames(1);
    }
    EXPECT_TRUE(moves->running());
    EXPECT_TRUE(anim->IsInState("Run")) << anim->currentStateName();
    // The room keeps the last position, so the measured speed drops to zero and the copy must
    // settle back to Idle.
    game.RunFrames(30);   // the poses stop coming
    EXPECT_FALSE(moves->running());
    EXPECT_TRUE(anim->IsInState("Idle")) << anim->currentStateName();
    // x stays as it was, so the movement is purely vertical and has no run in it: 0.3 in one frame
    // at 60 frames a second is 18 units/s.
    at.y += 0.3f;   // 18 units/s upwards
    room.Move(8001, at);
    game.RunFrames(3);   // seen after one frame, played from the next
    EXPECT_TRUE(anim->IsInState("Jump2")) << "a standing jump: " << anim->currentStateName();
}

TEST_F(RemoteCopies, TheOverviewCameraOfMainGameLooksDownOnTheRacersStillRunning) {
    state->TousLesLevels->SetLevelActuel("E4");
    state->Actuel_Level = state->TousLesLevels->LevelActuel;
    ASSERT_TRUE(game.LoadScene("MainGame"));
    game.RunFrames(30);
    // Here the scene brings its own replication, so Build() is not used; storing it in replica is
    // what makes Copy() work below.
    replica = game.World().FindObjectOfType<ReplicationReseau>();
    ASSERT_NE(replica, nullptr) << "MainGame builds the room's objects";
    sk::GameObject* host = game.World().Find("GestionneurMultiplayer");
    ASSERT_NE(host, nullptr);
    sk::GameObject* vue = host->GetComponent<GestionneurMultiplayer>()->CameraVue.get();
    ASSERT_NE(vue, nullptr);
    EXPECT_FALSE(vue->activeSelf()) << "shown only once the local player is done";

    room.Spawn(7001, "Personnage0", RemoteRoom::kLocal);
    room.Spawn(7002, "Personnage0", 2, glm::vec3(20.0f, 0.0f, 40.0f));
    game.RunFrames(5);
    sk::GameObject* own = Copy(7001);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(Copy(7002), nullptr);
    // The parked character is still a copy in the room. If the overview took it into account, the
    // camera's x would be drawn towards 1000 instead of staying within 0.5 of the other racer's
    // 20.
    own->transform.SetPosition(glm::vec3(1000.0f));   // out of the race: parked far away
    own->GetComponent<CameraPlayer>()->SetCameraVue();
    game.RunFrames(2);
    EXPECT_TRUE(vue->activeInHierarchy());
    for (auto& cam : game.World().FindObjectOfType<GestionCamera>(true)->Camera)
        if (cam) {
            EXPECT_FALSE(cam->activeSelf()) << cam->name;
        }
    // Above and behind the one still running, looking at it.
    const glm::vec3 runner = Copy(7002)->transform.position();
    const glm::vec3 at = vue->transform.position();
    EXPECT_GT(at.y, runner.y + 20.0f);
    EXPECT_NEAR(at.x, runner.x, 0.5f);
    // A dot product above 0.99 between two unit vectors means the camera points within about 8
    // degrees of the runner.
    EXPECT_GT(glm::dot(vue->transform.forward(), glm::normalize(runner - at)), 0.99f);
}

// The values of `field` on every component of `type` in a scene or template file.
std::vector<nlohmann::json> FieldValues(const std::string& file, const std::string& type, const std::string& field) {
    std::ifstream in(sk::AssetLibrary::DefaultRoot() + "/" + file);
    EXPECT_TRUE(in.good()) << file;
    // With exceptions turned off, a file that does not parse gives a discarded value, which is
    // neither object nor array, so the result is simply empty.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    std::vector<nlohmann::json> out;
    // An explicit stack walks the document at whatever depth the components sit. It holds pointers
    // into doc, which stays unchanged meanwhile, and matches are copied out. They come in stack
    // order, not file order, which does not matter to callers that fill a set.
    std::vector<const nlohmann::json*> todo{&doc};
    while (!todo.empty()) {
        const nlohmann::json* o = todo.back();
        todo.pop_back();
        if (o->is_object()) {
            if (o->value("type", "") == type && o->contains(field)) out.push_back((*o)[field]);
            for (auto& [k, v] : o->items()) todo.push_back(&v);
        } else if (o->is_array()) {
            for (auto& v : *o) todo.push_back(&v);
        }
    }
    return out;
}

// Accepts a single name or nested lists of names and ignores the rest, so a null from a missing
// prefab adds nothing.
void Names(const nlohmann::json& v, std::set<std::string>& into) {
    if (v.is_string()) into.insert(v.get<std::string>());
    if (v.is_array())
        for (auto& e : v) Names(e, into);
}

// Compares two sets read from the data files: names that scenes, traps and baskets can spawn, and
// names listed in MainGame's TemplatesReseau. A template added to a floor but not to that list
// fails here by name.
TEST(RemoteTemplates, EveryTemplateTheRaceSpawnsOverTheNetworkIsOneMainGameBuilds) {
    std::set<std::string> spawned;
    for (auto& v : FieldValues("scenes/Menu.json", "GestionGame", "personnage")) Names(v, spawned);
    for (auto& v : FieldValues("scenes/MainGame.json", "GestionneurMultiplayer", "StarsGO")) Names(v, spawned);
    for (auto& v : FieldValues("scenes/MainGame.json", "GestionCamera", "SpawnAfterCollisionCar")) Names(v, spawned);
    for (const char* floor : {"A", "B", "C", "D", "E", "F"})
        for (const char* field : {"PanierGO", "PrefabPieges", "Lion", "Tigre", "petitJaguar", "petitJaguar2", "LionFemelle"})
            for (auto& v : FieldValues(std::string("scenes/") + floor + ".json", "GestionneurBonus", field)) Names(v, spawned);
    // What the traps and the baskets release over the network in turn.
    const std::set<std::string> placed = spawned;
    // Walking a copy keeps this to one level: names added to spawned during the loop are not
    // opened in turn. Each placed name needs a template file, since FieldValues reports one it
    // cannot open.
    for (const std::string& t : placed) {
        for (auto& v : FieldValues("templates/" + t + ".json", "Pieges", "Elements")) Names(v, spawned);
        for (auto& v : FieldValues("templates/" + t + ".json", "Panier", "Objects"))
            for (auto& o : v) Names(o.value("prefab", nlohmann::json()), spawned);
    }
    // Guards against an empty comparison: if renamed fields made the searches find nothing, the
    // loop at the end would pass without checking anything.
    ASSERT_GT(spawned.size(), 8u);

    std::set<std::string> built;
    for (auto& v : FieldValues("scenes/MainGame.json", "ReplicationReseau", "TemplatesReseau")) Names(v, built);
    for (const std::string& t : spawned) EXPECT_TRUE(built.contains(t)) << t << " is spawned over the network but never built";
}

}  // namespace
}  // namespace skarvel::test
