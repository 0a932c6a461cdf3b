// Two games in one process race each other on a real room server on loopback, from the menu's
// online button to the result: both characters appear on both devices once the race starts, a move
// on one device shows on the other, the master's stars exist on both, a star collected by one
// racer goes on both, and the end of the race reaches both. The name tags over the runners read
// over the HUD.

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraProjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Text.h"
#include "game/GestionGame.h"
#include "engine/physics/Collision.h"
#include "items/Fruit.h"
#include "items/Panier.h"
#include "items/StarsScript.h"
#include "multiplayer/Classement.h"
#include "multiplayer/ClassementRow.h"
#include "multiplayer/GestionneurMultiplayer.h"
#include "multiplayer/LobbyMainPanel.h"
#include "multiplayer/LobbyTestSupport.h"
#include "multiplayer/PersonnageMultiplayer.h"
#include "multiplayer/PlayerListEntry.h"
#include "multiplayer/ReplicationReseau.h"
#include "player/ColliderPlayer.h"
#include "player/Deplacement.h"

namespace skarvel::test {
namespace {

sk::World& W(OnlineClient& c) { return c.game->World(); }

std::vector<sk::GameObject*> Racers(OnlineClient& c) {
    std::vector<sk::GameObject*> out;
    for (sk::GameObject* go : W(c).FindGameObjectsWithTag("Player"))
        if (go->GetComponent<PersonnageMultiplayer>()) out.push_back(go);
    return out;
}

sk::GameObject* Own(OnlineClient& c) {
    for (sk::GameObject* go : Racers(c))
        if (go->GetComponent<PersonnageMultiplayer>()->IsLocal()) return go;
    return nullptr;
}

std::vector<StarsScript*> Stars(OnlineClient& c) {
    std::vector<StarsScript*> out;
    for (StarsScript* s : W(c).FindObjectsOfType<StarsScript>())
        if (!s->gameObject().destroying()) out.push_back(s);
    return out;
}

std::vector<Panier*> Baskets(OnlineClient& c) {
    std::vector<Panier*> out;
    for (Panier* p : W(c).FindObjectsOfType<Panier>())
        if (!p->gameObject().destroying() && p->viewId) out.push_back(p);
    return out;
}

size_t Fruits(OnlineClient& c) {
    size_t n = 0;
    for (Fruit* f : W(c).FindObjectsOfType<Fruit>()) n += f->viewId && !f->gameObject().destroying();
    return n;
}

GestionneurMultiplayer* Race(OnlineClient& c) { return W(c).FindObjectOfType<GestionneurMultiplayer>(); }
ReplicationReseau* Replica(OnlineClient& c) { return W(c).FindObjectOfType<ReplicationReseau>(); }

// Two players from the menu into the race of `level`, until both devices have launched it.
class ReplicaRace : public ::testing::Test {
protected:
    void Enter(const std::string& level) {
        ASSERT_TRUE(bench.MeetInRoom(level, 2, a, {&b}));
        a.OwnRow()->OnReadyButtonClicked();
        b.OwnRow()->OnReadyButtonClicked();
        ASSERT_TRUE(Paced([&] { return a.StartShown(); }, 10.0));
        a.Lobby()->OnStartGameButtonClicked(a.Lobby()->StartGameButton.get());
        ASSERT_TRUE(Paced([&] {
            GestionneurMultiplayer* ra = Race(a);
            GestionneurMultiplayer* rb = Race(b);
            return ra && rb && ra->PartieLancer && rb->PartieLancer;
        }, 30.0)) << "the race did not start on both devices: " << Describe(a) << " | " << Describe(b);
    }

    // Steps both games a frame at a time at the pace of the room's clock, which runs on real
    // time (the pre-race countdown, the streamed poses), until `done` holds; false after
    // `seconds`. Only a bound on the wait: nothing here asserts on speed.
    bool Paced(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    static std::string Describe(OnlineClient& c) {
        std::string out = c.game->ActiveScene();
        GestionneurMultiplayer* r = Race(c);
        out += r ? " race" : " no-race";
        if (r) out += std::string(r->PartieLancer ? " launched" : " waiting") + (r->Lancer ? " lancer" : "");
        out += " racers=" + std::to_string(Racers(c).size());
        out += " objects=" + std::to_string(c.net->Objects().size());
        out += c.net->CountdownRunning() ? " countdown" : "";
        if (const sk::net::NetRoom* room = c.net->CurrentRoom()) out += " startTime=" + std::to_string(room->properties.count("StartTime"));
        for (const sk::net::NetPlayer& p : c.net->Players()) {
            auto it = p.properties.find("PlayerLoadedLevel");
            out += " p" + std::to_string(p.actorNumber) + "=" + (it == p.properties.end() ? "?" : std::get<bool>(it->second) ? "loaded" : "no");
        }
        return out;
    }
    void Step() {
        a.game->RunFrames(1);
        b.game->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }

    LobbyBench bench;
    OnlineClient& a = bench.AddClient();   // creates the room: the master client
    OnlineClient& b = bench.AddClient();
};

TEST_F(ReplicaRace, BothCharactersShowOnBothDevicesAndAMoveOnOneShowsOnTheOther) {
    ASSERT_NO_FATAL_FAILURE(Enter("E4"));
    for (OnlineClient* c : {&a, &b}) {
        ASSERT_EQ(Racers(*c).size(), 2u);
        sk::GameObject* own = Own(*c);
        ASSERT_NE(own, nullptr);
        for (sk::GameObject* go : Racers(*c)) {
            const bool mine = go == own;
            auto* racer = go->GetComponent<PersonnageMultiplayer>();
            EXPECT_EQ(racer->IsLocal(), mine);
            EXPECT_EQ(go->GetComponent<ColliderPlayer>()->localOwner, mine);
            EXPECT_EQ(go->GetComponent<Deplacement>()->IsLocal(), mine);
            // The tag over each character carries its owner's nickname.
            ASSERT_TRUE(racer->PlayerNameUI);
            EXPECT_TRUE(racer->CanvasName && racer->CanvasName->activeInHierarchy());
            const std::string owner = mine ? c->net->Nickname() : (c == &a ? b : a).net->Nickname();
            EXPECT_EQ(racer->PlayerNameUI->text, owner);
        }
        EXPECT_EQ(Race(*c)->player.get(), own) << "the race manager holds the local character";
    }
    // The same two view ids on both devices.
    const sk::net::ViewId idA = Own(a)->GetComponent<Deplacement>()->viewId;
    const sk::net::ViewId idB = Own(b)->GetComponent<Deplacement>()->viewId;
    ASSERT_TRUE(idA && idB);
    EXPECT_NE(idA, idB);
    EXPECT_EQ(Replica(a)->CopyOf(idB), Racers(a)[0] == Own(a) ? Racers(a)[1] : Racers(a)[0]);
    ASSERT_NE(Replica(b)->CopyOf(idA), nullptr);

    // b's runner moves for half a second of real time; a's copy follows through the poses in
    // between, and ends where the runner stopped.
    sk::GameObject* runner = Own(b);
    sk::GameObject* copy = Replica(a)->CopyOf(idB);
    const glm::vec3 from = runner->transform.position();
    const glm::vec3 to = from + glm::vec3(4.0f, 0.0f, 0.0f);
    std::set<float> seen;
    for (int i = 1; i <= 30; ++i) {
        runner->transform.SetPosition(glm::vec3(from.x + 4.0f * i / 30.0f, runner->transform.position().y, from.z));
        Step();
        seen.insert(copy->transform.position().x);
    }
    ASSERT_TRUE(Paced([&] {
        return glm::length(copy->transform.position() - runner->transform.position()) < 0.01f;
    }, 10.0)) << "a never showed b's move";
    EXPECT_NEAR(copy->transform.position().x, to.x, 0.01f);
    EXPECT_GT(seen.size(), 3u) << "the copy glides through the streamed poses instead of jumping";
    // And the other way round.
    sk::GameObject* masterRunner = Own(a);
    sk::GameObject* masterCopy = Replica(b)->CopyOf(idA);
    masterRunner->transform.SetPosition(masterRunner->transform.position() + glm::vec3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(Paced([&] {
        return glm::length(masterCopy->transform.position() - masterRunner->transform.position()) < 0.01f;
    }, 10.0));

    // b abandons: it leaves the room, and its character leaves a's race.
    Race(b)->AbandonnerGame();
    ASSERT_TRUE(Paced([&] { return Racers(a).size() == 1u; }, 5.0));
    EXPECT_EQ(Replica(a)->CopyOf(idB), nullptr);
    EXPECT_EQ(Own(a), masterRunner);
}

TEST_F(ReplicaRace, AnArrivalEndsTheRaceOnBothDevices) {
    ASSERT_NO_FATAL_FAILURE(Enter("E4"));
    sk::GameObject* flag = W(b).FindWithTag("Finish");
    ASSERT_NE(flag, nullptr);
    sk::GameObject* runner = Own(b);
    sk::Ref<sk::GameObject> strip(W(a).Find("CanvasHUD/PanelInfo"));
    ASSERT_TRUE(strip);
    runner->transform.SetPosition(flag->transform.position());
    // a reads b's arrival on its info strip, popped in to say it (not folded away).
    const std::string arrived = b.net->Nickname() + " finish !";
    std::string said;
    EXPECT_TRUE(Paced([&] {
        if (!strip) return false;
        said = strip->GetComponentInChildren<sk::Text>()->text;
        return said == arrived && strip->transform.localScale.x > 0.9f;
    }, 5.0)) << "the strip says '" << said << "'";
    ASSERT_TRUE(Paced([&] { return a.game->IsLoaded("FinishLevel") && b.game->IsLoaded("FinishLevel"); }, 15.0))
        << Describe(a) << " | " << Describe(b);
    EXPECT_TRUE(b.game->State().PlayerWinner);
    EXPECT_EQ(b.game->State().KeysWin, 2);
    EXPECT_EQ(b.game->State().positionFinishMulti, 1);
    // a was still running: second, paid all the same, and told so in its own words.
    EXPECT_FALSE(a.game->State().PlayerWinner);
    EXPECT_EQ(a.game->State().positionFinishMulti, 2);
    EXPECT_EQ(a.game->State().KeysWin, 2);
    Step();
    auto headline = [](OnlineClient& c) {
        sk::GameObject* o = W(c).Find("TxtInfoGagner");
        return o ? o->GetComponent<sk::Text>()->text : std::string();
    };
    EXPECT_EQ(headline(b), "You finish in 1 first place ! You win 2 Keys.");
    EXPECT_EQ(headline(a), "You finish 2nd ! You win 2 Keys.");
    EXPECT_NE(W(a).Find("TxtInfoGagner")->GetComponent<sk::Text>()->color, sk::Color::Green());
    // Both screens show the same standings: b first with its time, a second still running.
    auto table = [](OnlineClient& c) {
        std::vector<std::string> rows;
        if (auto* t = W(c).FindObjectOfType<Classement>())
            for (const ClassementRow* r : t->Rows()) rows.push_back(Classement::Describe(*r));
        return rows;
    };
    const std::vector<std::string> shown = table(a);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(table(b), shown);
    EXPECT_EQ(shown[0].rfind("1st " + b.net->Nickname() + " - ", 0), 0u) << shown[0];
    EXPECT_EQ(shown[0].find(" - +2"), std::string::npos) << "the first has a time: " << shown[0];
    EXPECT_EQ(shown[1], "2nd " + a.net->Nickname() + " - - +2");
}

// What the UI draws this frame, for the name-tag checks: the items of one runner's tag and the
// screen items (HUD, popups) it overlaps, by draw position.
struct TagFrame {
    std::vector<size_t> tag;
    std::vector<size_t> under;   // screen items overlapping the tag
    std::vector<sk::UIDrawItem> items;
    sk::UIRect rect;
};

TagFrame DrawnOver(sk::World& w, const sk::GameObject& tag) {
    sk::UISystem& ui = sk::UISystem::Of(w);
    ui.Layout();
    TagFrame f;
    f.items = sk::UIDrawList::Build(ui);
    auto inTag = [](const sk::GameObject* o, const std::string& name) -> const sk::GameObject* {
        for (const sk::Transform* t = &o->transform; t; t = t->parent())
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    };
    for (size_t i = 0; i < f.items.size(); ++i)
        if (inTag(f.items[i].object, tag.name) == &tag) {
            f.tag.push_back(i);
            if (f.items[i].object == &tag) f.rect = f.items[i].rect;
        }
    if (f.tag.empty()) return f;
    for (size_t i = 0; i < f.items.size(); ++i) {
        if (inTag(f.items[i].object, tag.name)) continue;   // this tag or another runner's
        const sk::UIRect meet = f.items[i].rect.Intersect(f.rect);
        const sk::Canvas* canvas = f.items[i].object->GetComponentInParent<sk::Canvas>();
        const bool screen = !canvas || canvas->renderMode == sk::CanvasRenderMode::ScreenSpace;
        if (screen && meet.width() > 0.0f && meet.height() > 0.0f && f.items[i].color.a > 0.0f) f.under.push_back(i);
    }
    return f;
}

TEST_F(ReplicaRace, NameTagsReadOverTheHudAtOneSizeButGoUnderAPopupAndBehindTheCamera) {
    ASSERT_NO_FATAL_FAILURE(Enter("E4"));
    sk::World& w = W(a);
    sk::CameraProjector projector(w);   // what the window provides; headless, the test does
    w.Provide<sk::UIWorldProjector>(&projector);
    sk::GameObject* runner = Own(a);
    const sk::GameObject* tag = runner->GetComponent<PersonnageMultiplayer>()->CanvasName.get();
    ASSERT_TRUE(tag && tag->activeInHierarchy());
    sk::Camera* cam = sk::Camera::Current(w);
    ASSERT_NE(cam, nullptr);
    const sk::Transform& eye = cam->transform();
    // Puts the runner so that its tag hangs at `at` in front of the camera.
    auto tagAt = [&](glm::vec3 at) { runner->transform.SetPosition(at - (tag->transform.position() - runner->transform.position())); };
    auto ahead = [&](float distance, float up) { return eye.position() + eye.forward() * distance + eye.up() * up; };

    // Raised up the screen, the tag meets HUD panels: every one it meets is drawn before it.
    TagFrame over;
    float up = 0.0f;
    for (; up < 6.0f; up += 0.05f) {
        tagAt(ahead(10.0f, up));
        over = DrawnOver(w, *tag);
        if (!over.under.empty()) break;
    }
    ASSERT_FALSE(over.under.empty()) << "the tag never met the HUD";
    for (size_t hud : over.under)
        for (size_t t : over.tag)
            EXPECT_LT(hud, t) << over.items[hud].object->name << " is drawn over the name tag";

    // The same pixel size near and far.
    tagAt(ahead(6.0f, 0.0f));
    const sk::UIRect near = DrawnOver(w, *tag).rect;
    tagAt(ahead(60.0f, 0.0f));
    const sk::UIRect far = DrawnOver(w, *tag).rect;
    EXPECT_GT(near.width(), 0.0f);
    EXPECT_EQ(near.size(), far.size());

    // The give-up popup a player opens from its corner button covers the screen: the tag goes
    // under it, and the HUD it covers stays under the tag.
    sk::GameObject* button = w.Find("BtnAbandonner");
    ASSERT_TRUE(button && button->activeInHierarchy());
    ASSERT_TRUE(sk::UISystem::Of(w).Click(*button->GetComponent<sk::Button>()));
    Step();
    sk::GameObject* popup = w.Find("PanelAbandonner");
    ASSERT_TRUE(popup && popup->activeInHierarchy());
    tagAt(ahead(10.0f, up));
    const TagFrame paused = DrawnOver(w, *tag);
    ASSERT_FALSE(paused.tag.empty());
    size_t cover = paused.items.size();
    for (size_t i = 0; i < paused.items.size(); ++i)
        if (paused.items[i].object == popup) cover = i;
    ASSERT_LT(cover, paused.items.size());
    for (size_t t : paused.tag) EXPECT_LT(t, cover) << "the name tag is drawn over the popup";
    for (size_t hud : paused.under)
        if (hud < cover) {
            for (size_t t : paused.tag) EXPECT_LT(hud, t) << paused.items[hud].object->name << " is drawn over the name tag";
        }

    // Behind the camera a runner has no tag on screen.
    tagAt(eye.position() - eye.forward() * 5.0f);
    EXPECT_TRUE(DrawnOver(w, *tag).tag.empty());
    w.Provide<sk::UIWorldProjector>(nullptr);
}

TEST_F(ReplicaRace, ADisqualifiedRacerWatchesFromTheOverviewAndBothRacesEnd) {
    ASSERT_NO_FATAL_FAILURE(Enter("E4"));
    const sk::net::ViewId idB = Own(b)->GetComponent<Deplacement>()->viewId;
    Race(b)->vie = 0;   // the last hit puts b out
    Own(b)->GetComponent<PersonnageMultiplayer>()->ToucherParElementDestructeur();
    ASSERT_TRUE(Paced([&] { return Race(b)->CameraVue && Race(b)->CameraVue->activeInHierarchy(); }, 5.0));
    EXPECT_EQ(Race(b)->TxtInfoGame->text, "You are out !");
    // Parked far away on its own device, and so on the other's.
    ASSERT_TRUE(Paced([&] {
        sk::GameObject* copy = Replica(a)->CopyOf(idB);
        return copy && glm::length(copy->transform.position() - glm::vec3(1000.0f)) < 0.01f;
    }, 5.0));
    EXPECT_EQ(Race(a)->TxtInfoGame->text, b.net->Nickname() + " is out !");
    ASSERT_TRUE(Paced([&] { return a.game->IsLoaded("FinishLevel") && b.game->IsLoaded("FinishLevel"); }, 15.0))
        << Describe(a) << " | " << Describe(b);
    EXPECT_TRUE(a.game->State().PlayerWinner);
    EXPECT_FALSE(b.game->State().PlayerWinner);
}

TEST_F(ReplicaRace, TheMastersStarsShowOnBothAndACollectedStarGoesOnBoth) {
    ASSERT_NO_FATAL_FAILURE(Enter("D2"));
    // Two seconds after the launch the master places five stars for each racer.
    ASSERT_TRUE(Paced([&] { return Stars(a).size() == 10u && Stars(b).size() == 10u; }, 10.0))
        << Stars(a).size() << " / " << Stars(b).size();
    StarsScript* target = Stars(b).front();
    const sk::net::ViewId id = target->viewId;
    ASSERT_TRUE(id);
    ASSERT_NE(Replica(a)->CopyOf(id), nullptr) << "the same star on the master's device";

    // b's runner steps onto it: b counts it, and the master takes it away for both.
    Own(b)->transform.SetPosition(target->transform().position() - glm::vec3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(Paced([&] { return Stars(a).size() == 9u && Stars(b).size() == 9u; }, 5.0))
        << Stars(a).size() << " / " << Stars(b).size();
    EXPECT_EQ(Replica(a)->CopyOf(id), nullptr);
    EXPECT_EQ(Replica(b)->CopyOf(id), nullptr);
    EXPECT_EQ(Race(b)->StarsRecolter, 1);
    EXPECT_EQ(Race(a)->StarsRecolter, 0);
    // The master's device sees b's count as a player property.
    const sk::net::NetPlayer* pb = a.net->FindPlayer(b.net->LocalPlayer().actorNumber);
    ASSERT_TRUE(Paced([&] { return pb->properties.contains("Stars"); }, 3.0));
    EXPECT_EQ(std::get<int>(pb->properties.at("Stars")), 1);
}

TEST_F(ReplicaRace, TheMastersBasketsShowOnBothAndABrokenOneReleasesItsFruitForBoth) {
    ASSERT_NO_FATAL_FAILURE(Enter("B3"));
    ASSERT_TRUE(Paced([&] { return !Baskets(a).empty() && Baskets(a).size() == Baskets(b).size(); }, 5.0))
        << Baskets(a).size() << " / " << Baskets(b).size();
    const size_t count = Baskets(a).size();
    Panier* basket = Baskets(b).front();
    const sk::net::ViewId id = basket->viewId;
    EXPECT_EQ(Fruits(a), 0u);

    // b's runner bumps it until it breaks: the master releases the fruit and takes the basket away.
    sk::Collision bump;
    bump.gameObject = Own(b);
    for (int i = 0; i < basket->TotalToucher; ++i) basket->OnCollisionEnter(bump);
    ASSERT_TRUE(Paced([&] { return Fruits(a) == 1u && Fruits(b) == 1u; }, 5.0)) << Fruits(a) << " / " << Fruits(b);
    for (OnlineClient* c : {&a, &b}) {
        EXPECT_EQ(Replica(*c)->CopyOf(id), nullptr);
        EXPECT_EQ(Baskets(*c).size(), count - 1);
    }
}

}  // namespace
}  // namespace skarvel::test
