// Lookups and activity stay right while the world changes between reads: the type lists and the
// activity the frame loop keeps must follow every attach, removal, activation and re-parenting.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace {

// Round and Square share this base, so a lookup for Shape has to gather both into one list in
// creation order, while a lookup for either derived type leaves the other out.
class Shape : public sk::Component {};
class Round : public Shape {};
class Square : public Shape {};

// Counts the frames whose Update reached it.
class Ticker : public sk::Component {
public:
    // Counted apart, because a frame that skips an inactive object has to skip both callbacks.
    int updates = 0, lateUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
};

// Turns found components into object names, so one comparison checks both membership and order.
// Every pointer is dereferenced, so pass a list that was just looked up, not one kept across a
// Step.
template <class T>
std::vector<std::string> Names(const std::vector<T*>& found) {
    std::vector<std::string> out;
    for (T* s : found) out.push_back(s->name());
    return out;
}

TEST(LookupCache, TypeListsFollowAttachAndRemovalInCreationOrder) {
    sk::World w;
    w.CreateObject("r1")->AddComponent<Round>();
    auto* s1 = w.CreateObject("s1")->AddComponent<Square>();
    EXPECT_EQ(Names(w.FindObjectsOfType<Shape>()), (std::vector<std::string>{"r1", "s1"}));
    EXPECT_EQ(w.FindObjectOfType<Square>(), s1);

    // Built after the lists were first read, then some removed from the middle.
    auto* r2 = w.CreateObject("r2")->AddComponent<Round>();
    w.CreateObject("s2")->AddComponent<Square>();
    w.CreateObject("r3")->AddComponent<Round>();
    w.Destroy(&s1->gameObject());
    // Only the Round goes; the object named r2 stays in the world without it.
    w.Destroy(r2);   // the component alone
    // Of r1, s1, r2, s2, r3 only s1 is missing here; r2 follows once Step has ended the frame.
    EXPECT_EQ(Names(w.FindObjectsOfType<Shape>()), (std::vector<std::string>{"r1", "r2", "s2", "r3"}))
        << "a component asked to go is found until the end of the frame, its object's destroy hides it at once";
    w.Step();
    // The survivors must keep their order. Filling each gap with the last entry would give r1, r3,
    // s2 instead.
    EXPECT_EQ(Names(w.FindObjectsOfType<Shape>()), (std::vector<std::string>{"r1", "s2", "r3"}));
    EXPECT_EQ(Names(w.FindObjectsOfType<Round>()), (std::vector<std::string>{"r1", "r3"}));
    // s1 was the answer to this lookup earlier, so a remembered first match would now point at a
    // removed component.
    EXPECT_EQ(w.FindObjectOfType<Square>()->name(), "s2");

    w.CreateObject("s3")->AddComponent<Square>();
    EXPECT_EQ(Names(w.FindObjectsOfType<Shape>()), (std::vector<std::string>{"r1", "s2", "r3", "s3"}));
    EXPECT_EQ(w.FindObjectsOfType<Square>().size(), 2u);
}

TEST(LookupCache, ActivityFollowsAncestorsAndReParentingAfterBeingRead) {
    sk::World w;
    sk::GameObject* root = w.CreateObject("root");
    sk::GameObject* mid = w.CreateObject("mid", &root->transform);
    sk::GameObject* leaf = w.CreateObject("leaf", &mid->transform);
    // A separate inactive root, so that mid can later become inactive by its move alone, with no
    // SetActive on mid or leaf.
    sk::GameObject* off = w.CreateObject("off");
    off->SetActive(false);
    auto* ticker = leaf->AddComponent<Ticker>();
    w.Step();
    // Reads the activity before anything changes, so that the checks below would catch a kept
    // value that was not refreshed.
    ASSERT_TRUE(leaf->activeInHierarchy());
    EXPECT_EQ(ticker->updates, 1);

    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());
    // The Ticker still exists; the lookup passes over it because an ancestor of its object is
    // inactive.
    EXPECT_EQ(w.FindObjectOfType<Ticker>(), nullptr);
    w.Step();
    EXPECT_EQ(ticker->updates, 1) << "no Update under an inactive ancestor";

    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    w.Step();
    EXPECT_EQ(ticker->updates, 2);

    // leaf is now a grandchild of off, so the change has to reach below the object that was moved.
    mid->transform.SetParent(&off->transform);
    EXPECT_FALSE(leaf->activeInHierarchy()) << "moved under an inactive parent";
    w.Step();
    EXPECT_EQ(ticker->updates, 2);
    // Four steps have run, and the first and third found leaf active. LateUpdate must have skipped
    // the same two frames as Update.
    EXPECT_EQ(ticker->lateUpdates, 2);

    // mid becomes a root again. Its own active flag and that of leaf were never touched, so both
    // count as active at once.
    mid->transform.SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    w.Step();
    EXPECT_EQ(ticker->updates, 3);
}

TEST(LookupCache, HandlesCopiedMovedAndReassignedReadNullOnceTheTargetIsGone) {
    sk::World w;
    auto* a = w.CreateObject("a")->AddComponent<Round>();
    auto* b = w.CreateObject("b")->AddComponent<Round>();
    sk::Ref<Round> first(a);
    sk::Ref<Round> copy = first;
    // A handle to the base type made from one to the derived type must follow the same target.
    sk::Ref<Shape> widened = copy;
    sk::Ref<Round> moved = std::move(copy);
    sk::Ref<Round> other(b);
    other = other;   // self-assignment keeps the target
    EXPECT_EQ(other.get(), b);
    sk::Ref<Round> reassigned(b);
    // This handle leaves b for a, so it must go null with a, while other stays on b.
    reassigned = first;
    w.Destroy(&a->gameObject());
    w.Step();
    // Goes through pointers so that the original handles are read; copying them into the list
    // would test fresh handles instead.
    for (const sk::Ref<Round>* r : {&first, &moved, &reassigned}) EXPECT_FALSE(*r);
    EXPECT_FALSE(widened);
    EXPECT_EQ(other.get(), b);
    {
        sk::Ref<Round> last(b);   // the handle may outlive its object
        w.Destroy(&b->gameObject());
        w.Step();
        EXPECT_FALSE(last);
    }
    // Shared its target with last, which has already been destroyed; the end of one handle must
    // not keep the other from reading null.
    EXPECT_FALSE(other);
}

// Lookups by tag remember their answer until something changes; each change below, made after
// the answer was read, must show in the very next read.
struct TagChange {
    const char* name;
    // Runs between two reads of the same tag, with no Step in between.
    std::function<void(sk::World&)> change;
    std::vector<std::string> coins;   // what FindGameObjectsWithTag("Coin") gives afterwards
    // googletest finds this by argument lookup and prints the case name in failures instead of raw
    // bytes.
    friend void PrintTo(const TagChange& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::string> ObjectNames(const std::vector<sk::GameObject*>& found) {
    std::vector<std::string> out;
    for (sk::GameObject* o : found) out.push_back(o->name);
    return out;
}

class TagLookups : public ::testing::TestWithParam<TagChange> {};

TEST_P(TagLookups, FollowEveryChangeMadeAfterTheyWereRead) {
    sk::World w;
    for (const char* n : {"a", "b", "c"}) w.CreateObject(n)->tag = "Coin";
    // Carries no tag itself; it is there so that destroying or deactivating it must take its child
    // d out of the answer.
    sk::GameObject* holder = w.CreateObject("holder");
    w.CreateObject("d", &holder->transform)->tag = "Coin";
    w.CreateObject("stone")->tag = "Stone";
    w.CreateObject("off")->SetActive(false);
    w.Step();
    // This read is part of the setup: it gives the lookup an answer to remember before the change
    // is made.
    ASSERT_EQ(ObjectNames(w.FindGameObjectsWithTag("Coin")), (std::vector<std::string>{"a", "b", "c", "d"}));
    ASSERT_EQ(w.FindWithTag("Stone")->name, "stone");
    GetParam().change(w);
    EXPECT_EQ(ObjectNames(w.FindGameObjectsWithTag("Coin")), GetParam().coins);
    // The single lookup must agree with the front of the list, and give null when the list is
    // empty.
    sk::GameObject* first = w.FindWithTag("Coin");
    EXPECT_EQ(first ? first->name : "", GetParam().coins.empty() ? "" : GetParam().coins.front());
    w.Step();
    EXPECT_EQ(ObjectNames(w.FindGameObjectsWithTag("Coin")), GetParam().coins) << "and after the frame's sweep";
}

// Walks all objects instead of calling Find, which passes over inactive ones such as off. An
// unknown name throws, so a typing error fails the case instead of dereferencing null.
sk::GameObject& Named(sk::World& w, const char* name) {
    for (sk::GameObject* o : w.AllObjects())
        if (o->name == name) return *o;
    throw std::runtime_error(name);
}

// Expected lists are in creation order, not in order of tagging: stone was made after d, so it
// comes last when tagged later. DestroyedLater asks for 10 seconds, which a single Step does not
// reach, so b stays.
INSTANTIATE_TEST_SUITE_P(
    LookupCache, TagLookups,
    ::testing::Values(
        TagChange{"Made", [](sk::World& w) { w.CreateObject("e")->tag = "Coin"; }, {"a", "b", "c", "d", "e"}},
        TagChange{"Retagged", [](sk::World& w) { Named(w, "a").tag = "Stone"; }, {"b", "c", "d"}},
        TagChange{"TaggedLater", [](sk::World& w) { Named(w, "stone").tag = "Coin"; }, {"a", "b", "c", "d", "stone"}},
        TagChange{"Destroyed", [](sk::World& w) { w.Destroy(&Named(w, "a")); }, {"b", "c", "d"}},
        TagChange{"ParentDestroyed", [](sk::World& w) { w.Destroy(&Named(w, "holder")); }, {"a", "b", "c"}},
        TagChange{"DestroyedLater", [](sk::World& w) { w.Destroy(&Named(w, "b"), 10.0f); }, {"a", "b", "c", "d"}},
        TagChange{"Deactivated", [](sk::World& w) { Named(w, "b").SetActive(false); }, {"a", "c", "d"}},
        TagChange{"ParentDeactivated", [](sk::World& w) { Named(w, "holder").SetActive(false); }, {"a", "b", "c"}},
        TagChange{"MovedUnderAnInactiveParent",
                  [](sk::World& w) { Named(w, "c").transform.SetParent(&Named(w, "off").transform); }, {"a", "b", "d"}},
        TagChange{"InactiveParentWokenUp",
                  [](sk::World& w) {
                      Named(w, "c").transform.SetParent(&Named(w, "off").transform);
                      // Reads while c is hidden, so that waking off has to replace an answer
                      // without c; c then returns to its place between b and d.
                      w.FindGameObjectsWithTag("Coin");
                      Named(w, "off").SetActive(true);
                  },
                  {"a", "b", "c", "d"}},
        TagChange{"NothingLeft",
                  [](sk::World& w) {
                      // Destroying holder takes d along, so these four calls remove every Coin;
                      // stone remains under its other tag.
                      for (const char* n : {"a", "b", "c", "holder"}) w.Destroy(&Named(w, n));
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A lookup made by a handler in the middle of a frame sees what the same frame did before it.
class Collector : public sk::Component {
public:
    std::vector<std::string> before, after;
    void Update() override {
        before = ObjectNames(world().FindGameObjectsWithTag("Coin"));
        world().CreateObject("late")->tag = "Coin";
        // The first Coin is a, since late was only just made, so b and late are left for the
        // second read.
        world().Destroy(world().FindWithTag("Coin"));
        after = ObjectNames(world().FindGameObjectsWithTag("Coin"));
    }
};

TEST(LookupCache, TagLookupsInsideAFrameSeeObjectsMadeAndDestroyedEarlierInIt) {
    sk::World w;
    w.CreateObject("a")->tag = "Coin";
    w.CreateObject("b")->tag = "Coin";
    auto* c = w.CreateObject("collector")->AddComponent<Collector>();
    // One Step only, because each Update overwrites both lists.
    w.Step();
    EXPECT_EQ(c->before, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(c->after, (std::vector<std::string>{"b", "late"}));
}

}  // namespace

namespace {

struct Clock : sk::WorldSystem {};
struct SteadyClock : Clock {};
struct Radio : sk::WorldSystem {
    // Asks for itself while it is being made (it is not in the world yet).
    explicit Radio(sk::World& w) { foundWhileMade = w.GetSystem<Radio>(); }
    Radio* foundWhileMade = nullptr;
};
struct Settings {
    int value = 0;
};

}  // namespace

// System and service lookups are remembered, and what was remembered (a miss too) follows every
// system added and every service provided after it was read.
TEST(LookupCache, SystemsAndServicesFollowWhatIsAddedAfterTheyWereRead) {
    sk::World w;
    EXPECT_EQ(w.GetSystem<Clock>(), nullptr);
    EXPECT_EQ(w.Get<Settings>(), nullptr);
    Radio& radio = w.AddSystem<Radio>(w);
    EXPECT_EQ(radio.foundWhileMade, nullptr);
    EXPECT_EQ(w.GetSystem<Radio>(), &radio);
    EXPECT_EQ(w.GetSystem<Clock>(), nullptr);
    // The first system that is a Clock, asked for as its base or as itself.
    SteadyClock& steady = w.AddSystem<SteadyClock>();
    EXPECT_EQ(w.GetSystem<Clock>(), &steady);
    EXPECT_EQ(w.GetSystem<SteadyClock>(), &steady);
    // A second match, of the exact type asked for, must not displace steady, which was added
    // first.
    Clock& plain = w.AddSystem<Clock>();
    EXPECT_EQ(w.GetSystem<Clock>(), &steady);
    EXPECT_NE(w.GetSystem<Clock>(), &plain);
    EXPECT_EQ(w.GetSystem<sk::WorldSystem>(), static_cast<sk::WorldSystem*>(&radio));

    Settings a, b;
    w.Provide(&a);
    EXPECT_EQ(w.Get<Settings>(), &a);
    w.Provide(&b);
    EXPECT_EQ(w.Get<Settings>(), &b);
    // The type has to be spelled out, since it cannot be deduced from nullptr. Providing null
    // takes the service away again.
    w.Provide<Settings>(nullptr);
    EXPECT_EQ(w.Get<Settings>(), nullptr);
}
