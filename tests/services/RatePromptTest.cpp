// The rate prompt shows on demand, one panel at a time, and remembers across runs how often it
// was shown and whether the player chose to rate.

#include <gtest/gtest.h>

#include "ServicesTestKit.h"
#include "services/RatePrompt.h"

namespace skarvel {
namespace {

TEST(RatePrompt, ShowNowOpensItAndTheAnswersCloseIt) {
    testkit::ServiceWorld w;
    auto& p = w.Add<RatePrompt>();
    EXPECT_FALSE(p.isShown());
    p.ShowNow();
    p.ShowNow();   // already up: still one
    EXPECT_TRUE(p.isShown());
    EXPECT_EQ(p.timesShown(), 1);
    p.Later();
    EXPECT_FALSE(p.isShown());
    EXPECT_FALSE(p.rated());
    p.ShowNow();
    p.Rate();
    EXPECT_FALSE(p.isShown());
    EXPECT_TRUE(p.rated());
    EXPECT_EQ(RatePromptOf(w.world()), &p);

    w.Restart();
    auto& again = w.Add<RatePrompt>();
    EXPECT_FALSE(again.isShown());
    EXPECT_EQ(again.timesShown(), 2);
    EXPECT_TRUE(again.rated());
}

}  // namespace
}  // namespace skarvel
