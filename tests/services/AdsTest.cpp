// The stand-in advertising service behind the game's ads controller: interstitial pacing and
// the real-money switch, rewarded videos and their results, the placeholder with its skip
// button and the application paused while it plays.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "engine/core/Entity.h"
#include "match/IAdsController.h"
#include "menu/AdsController.h"
#include "menu/AdsService.h"
#include "menu/LocalStore.h"
#include "support/CaseNames.h"

namespace {

using game::AdsAvailability;
using game::AdsController;
using game::AdsService;
using menutest::MenuClient;
using menutest::MenuWorlds;

// Runs one menu client and steps its time by hand, so that pacing and video length can be tested
// without waiting. Calls into the game go through c->In, which runs them in that client's world
// and hands back their result.
class Ads : public ::testing::Test {
protected:
    void SetUp() override { c = &w.Add(); }
    void TearDown() override {
        // Both are static and outlive the test, so a changed value would otherwise reach the next
        // one.
        AdsService::availability = AdsAvailability::Ready;
        AdsController::adsDisabled = nullptr;
    }
    AdsController* Controller() {
        return c->In([] { return AdsController::instance.Get(); });
    }
    AdsController::State& State() {
        // Passes the address out so that callers read the live state and not a copy of it.
        return *c->In([] { return &AdsController::state.Get(); });
    }
    int Count(const char* kind, const char* what) { return State().counts[kind][what]; }
    bool PlaceholderShown() { return c->Shown("AdPlaceholder"); }
    void Interstitial() {
        c->In([&] {
            Controller()->ShowAdsOnGameFinished(0);
            return 0;
        });
    }
    void Rewarded() {
        c->In([&] {
            Controller()->ShowRewardedVideo(0);
            return 0;
        });
    }
    // Counts the controller's rewarded-video events.
    void Listen() {
        // Call it once per test, since a second call would add the handlers again and count each
        // event twice.
        c->In([&] {
            AdsController::RewardedVideoFinished->Add([this] { ++finished; });
            AdsController::RewardedVideoFailed->Add([this] { ++failed; });
            return 0;
        });
    }
    MenuWorlds w;
    MenuClient* c = nullptr;
    int finished = 0, failed = 0;
};

TEST_F(Ads, TheMenuHasOneControllerForTheWholeRun) {
    AdsController* first = Controller();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(c->In([] { return game::IAdsController::current->Get(); }),
              static_cast<game::IAdsController*>(first));
    // Loading the menu scene again brings a chance for a second controller. The first has to
    // survive and remain the only one.
    c->In([&] { return c->World().Scenes().LoadSceneNow("MainMenu"); });
    w.Step();
    EXPECT_EQ(Controller(), first);
    EXPECT_EQ(c->In([&] { return c->World().FindObjectsOfType<AdsController>().size(); }), 1u);
    // A finished rewarded video is paid once, however often the menu came back.
    Listen();
    Rewarded();
    w.StepFor(AdsService::kVideoSeconds + 0.5);
    // A second controller, or handlers left from an earlier menu, could report the same video
    // twice.
    EXPECT_EQ(finished, 1);
}

// At 10 seconds the first request is too early. After 200 more the second one shows, and the
// third, 30 seconds after that video, is too early again. That makes three requests and one shown.
TEST_F(Ads, AnInterstitialWaitsForTheFirstPeriodAndThenForEachPeriod) {
    w.StepFor(10, 0.25);
    Interstitial();
    w.Step();
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(Count("interstitial", "shown"), 0);
    w.StepFor(200, 0.25);
    Interstitial();
    w.Step();
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_TRUE(Controller()->IsShowingAdsNow());
    w.StepFor(AdsService::kVideoSeconds + 0.5);
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_FALSE(Controller()->IsShowingAdsNow());
    EXPECT_EQ(Count("interstitial", "finished"), 1);
    // A second menu button soon after shows nothing.
    w.StepFor(30, 0.25);
    Interstitial();
    w.Step();
    EXPECT_FALSE(PlaceholderShown());
    // Requests held back by the pacing are counted too.
    EXPECT_EQ(Count("interstitial", "requested"), 3);
    EXPECT_EQ(Count("interstitial", "shown"), 1);
    EXPECT_TRUE(c->Logged(AdsController::kCallLine));
}

TEST_F(Ads, TheRemotePeriodShortensThePacing) {
    c->In([] {
        // Time counts from -1, so with a period of 60 the first interstitial is due at about 59
        // seconds. The request at 58 comes just before that and the one after 60 just behind it.
        game::IAdsController::pacing->AdsPauseTime = 60;
        return 0;
    });
    // The first period counts from a second before the start of the run.
    w.StepFor(58, 0.25);
    Interstitial();
    w.Step();
    EXPECT_FALSE(PlaceholderShown());
    w.StepFor(2);
    Interstitial();
    w.Step();
    EXPECT_TRUE(PlaceholderShown());
}

TEST_F(Ads, AfterARealMoneyPurchaseNoInterstitialButRewardedVideosStillPlay) {
    // The coin store's own marker, as a bought coin pack leaves it.
    c->In([] {
        game::LocalStore::SetHasEverBoughtByRealMoney(true);
        return 0;
    });
    Listen();
    // Long enough for the pacing to allow an interstitial, so the purchase is what holds it back.
    w.StepFor(300, 0.25);
    Interstitial();
    w.Step();
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(Count("interstitial", "shown"), 0);
    Rewarded();
    w.Step();
    EXPECT_TRUE(PlaceholderShown());
    w.StepFor(AdsService::kVideoSeconds + 0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(Ads, ASkippedVideoPaysNothingAndKeepsItsRequestTime) {
    Listen();
    // Moves the clock on, so that the request time differs from the starting value.
    w.StepFor(1);
    Rewarded();
    w.Step();
    // Read after the request was handled. The skip must leave this value alone, so the next period
    // counts from the request.
    float requested = State().lastAdsShownTime;
    ASSERT_TRUE(PlaceholderShown());
    w.StepFor(1);
    ASSERT_TRUE(c->Click("AdPlaceholder/Skip"));
    w.Step();
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_EQ(finished, 0);
    // A skip is neither a finish nor a failure: no event fires and only the skipped count goes up.
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(State().lastAdsShownTime, requested);
    EXPECT_EQ(Count("rewarded", "skipped"), 1);
    EXPECT_FALSE(Controller()->IsShowingAdsNow());
    EXPECT_TRUE(c->Logged("The ad was skipped before reaching the end."));
}

TEST_F(Ads, TheGameIsPausedWhileTheVideoPlays) {
    std::vector<bool> pauses;
    c->In([&] {
        c->World().applicationPaused.Add([&](bool paused) { pauses.push_back(paused); });
        return 0;
    });
    Rewarded();
    w.Step();
    // One pause and no resume so far. Comparing the whole list also catches a repeated event.
    EXPECT_EQ(pauses, std::vector<bool>{true});
    w.StepFor(AdsService::kVideoSeconds / 2);
    EXPECT_TRUE(PlaceholderShown());
    // Half a length and then a full one make one and a half, so the video is over by now.
    w.StepFor(AdsService::kVideoSeconds);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

struct Outcome {
    const char* what;
    AdsAvailability availability;
    int finished, failed;
    // Empty when the test should not check any such count.
    const char* counted;  // the rewarded count that goes up
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Outcome. It prints the description instead of raw bytes when a case fails.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.what;
}

class RewardedOutcome : public Ads, public ::testing::WithParamInterface<Outcome> {};

TEST_P(RewardedOutcome, ReportsItsResultOnce) {
    const Outcome& o = GetParam();
    AdsService::availability = o.availability;
    Listen();
    Rewarded();
    // Runs past the full video length, so that a late second event would be counted as well.
    w.StepFor(AdsService::kVideoSeconds + 1);
    EXPECT_EQ(finished, o.finished);
    EXPECT_EQ(failed, o.failed);
    EXPECT_FALSE(PlaceholderShown());
    EXPECT_FALSE(Controller()->IsShowingAdsNow());
    // The request is counted whatever the outcome, even when no video is ready.
    EXPECT_EQ(Count("rewarded", "requested"), 1);
    if (*o.counted) {
        EXPECT_EQ(Count("rewarded", o.counted), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Services, RewardedOutcome,
    ::testing::Values(Outcome{"a ready service finishes", AdsAvailability::Ready, 1, 0, "finished"},
                      Outcome{"a failing service fails", AdsAvailability::Fail, 0, 1, "failed"},
                      // Not ready: the failure comes at once, with nothing shown.
                      Outcome{"no video ready fails at once", AdsAvailability::None, 0, 1, ""}),
    testsupport::NamedByWhat<Outcome>);

TEST_F(Ads, AnUnreadyInterstitialIsSkippedAndDoesNotMoveThePacing) {
    AdsService::availability = AdsAvailability::None;
    // Later than the moment at which the pacing test gets its first interstitial, so the period is
    // not what prevents this one.
    w.StepFor(250, 0.25);
    Interstitial();
    w.Step();
    EXPECT_FALSE(PlaceholderShown());
    // -1 is the starting value. As it is unchanged, the next request does not have to wait for a
    // new period.
    EXPECT_EQ(State().lastAdsShownTime, -1);
}

}  // namespace
