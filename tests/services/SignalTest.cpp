// Package events whose listeners come and go while the event runs (a refill that changes scene,
// a listener added from a handler).

#include <gtest/gtest.h>

#include <utility>

#include "services/Signal.h"

namespace skarvel {
namespace {

TEST(Signal, ListenersMayDisconnectThemselvesAndConnectOthersWhileItRuns) {
    Signal<int> s;
    std::vector<std::string> heard;
    Signal<int>::Token self = 0;
    self = s.Connect([&](int v) {
        heard.push_back("once" + std::to_string(v));
        s.Disconnect(self);
        s.Connect([&](int w) { heard.push_back("late" + std::to_string(w)); });
    });
    s.Connect([&](int v) { heard.push_back("always" + std::to_string(v)); });
    s.Emit(1);
    s.Emit(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"once1", "always1", "always2", "late2"}));
    EXPECT_EQ(s.size(), 2u);
    s.Disconnect(0);   // unknown tokens do nothing
    s.Disconnect(999);
    EXPECT_EQ(s.size(), 2u);
}

TEST(Signal, AnEventRaisedFromItsOwnListenerReachesEveryoneOnce) {
    Signal<> s;
    int a = 0, b = 0, c = 0;
    bool again = true;
    Signal<>::Token ta = 0;
    ta = s.Connect([&] {
        ++a;
        s.Disconnect(ta);
        if (std::exchange(again, false)) s.Emit();
    });
    s.Connect([&] { ++b; });
    s.Connect([&] { ++c; });
    s.Emit();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);   // once from the inner event, once from the outer
    EXPECT_EQ(c, 2);
}

}  // namespace
}  // namespace skarvel
