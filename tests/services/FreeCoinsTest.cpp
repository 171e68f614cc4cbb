// The free-coins screen played by clicks on the menu as the game ships it: the balance and the
// reward on show, a rewarded video paid once per video (also when the player left the screen
// while it played), the success and failure panels for a moment, a skipped video, and
// interstitials that pay nothing.
#include <gtest/gtest.h>

#include "MenuWorlds.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/IAdsController.h"
#include "menu/AdsController.h"
#include "menu/AdsService.h"
#include "menu/DaillyRewardWidget.h"
#include "menu/FreeMoneyScreen.h"
#include "menu/GamblingWheel.h"
#include "menu/LocalStore.h"
#include "support/CaseNames.h"

namespace {

using game::AdsAvailability;
using game::AdsController;
using game::AdsService;
using game::FreeMoneyScreen;
using menutest::Control;
using menutest::MenuClient;
using menutest::MenuWorlds;

const std::string kScreen = "FreeMoney";

// Each test gets fresh worlds and one client, whose player starts with the gift of 30 coins. A
// reward is 5 coins unless a test changes it, hence the 35 in several tests.
class FreeCoins : public ::testing::Test {
protected:
    void SetUp() override { c = &w.Add(); }
    // The availability is static and outlives the worlds, so a test that made the videos fail must
    // not pass that on.
    void TearDown() override { AdsService::availability = AdsAvailability::Ready; }
    // Takes one step after the click. Tests that need the screen past its first frame add a step
    // of their own.
    void Open() {
        ASSERT_TRUE(c->Click(Control("MainMenu", "FreeCoins")));
        w.Step();
        ASSERT_EQ(c->CurrentName(), "freeMoneyScreen");
    }
    void Watch() {
        ASSERT_TRUE(c->Click(Control(kScreen, "Main/Watch")));
        w.Step();
    }
    // The Escape key: one screen back, as a player leaves while the video plays.
    void BackKey() {
        // Press and release are queued in separate steps, so the screen sees one full key stroke
        // and the key does not stay down.
        auto* input = c->World().System<engine::InputSystem>();
        input->QueueKey(engine::KeyCode::Escape, true);
        c->ui->Step();
        input->QueueKey(engine::KeyCode::Escape, false);
        c->ui->Step();
    }
    void SetCoins(int coins) {
        c->In([&] {
            game::LocalStore::SetCurrencyBalance(coins);
            return 0;
        });
    }
    int Coins() {
        return c->In([] { return game::LocalStore::currencyBalance(); });
    }
    // Looked up afresh on each call, so after the menu scene is loaded again it gives the new
    // screen and not a pointer to the old one.
    FreeMoneyScreen* Screen() {
        return c->In([&] {
            return c->Screens()->freeMoneyScreen->GetEntity().GetComponent<FreeMoneyScreen>();
        });
    }
    bool WatchButtonWorks() {
        return c->In([&] { return Screen()->watchButton->interactable; });
    }
    int Rewarded(const char* what) {
        return c->In([&] { return AdsController::state->counts["rewarded"][what]; });
    }
    bool Shown(const std::string& panel) { return c->Shown(Control(kScreen, panel)); }
    // The extra tenth of a second puts the frame that ends the video well inside the stepped time.
    void PlayTheWholeVideo() { w.StepFor(AdsService::kVideoSeconds + 0.1); }

    MenuWorlds w;
    MenuClient* c = nullptr;
};

TEST_F(FreeCoins, TheMenuHasTheFreeCoinsScreenTheWheelAndTheDailyReward) {
    EXPECT_NE(Screen(), nullptr);
    c->In([&] {
        EXPECT_NE(c->Screens()->gamblingScreen->GetEntity().GetComponent<game::GamblingWheel>(),
                  nullptr);
        // Exactly one of each is wanted, so a second copy in the scene fails as much as a missing
        // one.
        EXPECT_EQ(c->World().FindObjectsOfType<game::GamblingWheelScreen>(true).size(), 1u);
        EXPECT_EQ(c->World().FindObjectsOfType<game::DaillyRewardWidget>(true).size(), 1u);
        return 0;
    });
}

TEST_F(FreeCoins, OpeningShowsTheBalanceAndTheRewardAfterItsFirstFrame) {
    SetCoins(123);
    // Seven differs from the usual reward of 5, so the labels can show it only if they are filled
    // from this field.
    c->In([&] {
        Screen()->rewardCoins = 7;
        return 0;
    });
    Open();
    w.Step();
    EXPECT_TRUE(Screen()->IsListening());
    EXPECT_EQ(c->Read(Control(kScreen, "Coins/Balance")), "123");
    EXPECT_EQ(c->Read(Control(kScreen, "Main/Reward")), "7");
    // The success panel's own copy, for when it shows.
    EXPECT_EQ(c->In([&] { return Screen()->rewardLabelSuccess->GetText(); }), "7");
    EXPECT_TRUE(Shown("Main"));
    EXPECT_FALSE(Shown("RewardWindow"));
    EXPECT_FALSE(Shown("FailedLoadWindow"));
    // Coins from elsewhere show at once.
    c->In([] {
        game::LocalStore::GiveMoney(10);
        return 0;
    });
    // No step lies between the gift and this reading, so the label has to follow the change of
    // balance itself: 123 + 10 = 133.
    EXPECT_EQ(c->Read(Control(kScreen, "Coins/Balance")), "133");
}

// One way a press can end. The paid coins come on top of a balance of 40, so a reward of 5 must
// leave 45.
struct PressOutcome {
    const char* what;
    AdsAvailability availability;
    bool skip;
    int paid;
    const char* panel;  // shown for a moment after the video, "" for none
};

void PrintTo(const PressOutcome& o, std::ostream* os) {
    *os << o.what;
}

class WatchPress : public FreeCoins, public ::testing::WithParamInterface<PressOutcome> {};

TEST_P(WatchPress, PaysWhatTheVideoEarnedAndComesBackToTheButton) {
    const PressOutcome& o = GetParam();
    // Set before the press, because the service meets this state when the video is asked for.
    AdsService::availability = o.availability;
    SetCoins(40);
    Open();
    w.Step();
    Watch();
    if (o.skip) {
        ASSERT_TRUE(c->Click("AdPlaceholder/Skip"));
        w.Step();
    } else {
        // The end of the video, or the failure at once.
        ASSERT_TRUE(w.StepUntil([&] { return !Screen()->IsWaitingForVideo(); }, 600));
    }
    EXPECT_FALSE(c->Shown("AdPlaceholder"));
    EXPECT_EQ(Coins(), 40 + o.paid);
    EXPECT_EQ(c->Read(Control(kScreen, "Coins/Balance")), std::to_string(40 + o.paid));
    EXPECT_FALSE(Screen()->IsWaitingForVideo());
    EXPECT_TRUE(WatchButtonWorks());
    // An empty panel name starts with the zero character, so the skipped video passes over this
    // block and Main must be showing already.
    if (*o.panel) {
        EXPECT_TRUE(Shown(o.panel));
        EXPECT_FALSE(Shown("Main"));
        w.StepFor(FreeMoneyScreen::kPanelSeconds + 0.1);
        EXPECT_FALSE(Shown(o.panel));
    }
    EXPECT_TRUE(Shown("Main"));
    EXPECT_FALSE(Shown("RewardWindow"));
    EXPECT_FALSE(Shown("FailedLoadWindow"));
    // The log lines check the path taken as well as the balance: coins are logged only when paid,
    // the failure only with its panel, and a skipped video logs neither.
    EXPECT_EQ(c->Logged("give coins"), o.paid > 0);
    EXPECT_EQ(c->Logged("VideoFail"), std::string(o.panel) == "FailedLoadWindow");
    // Nothing more comes later.
    w.StepFor(3);
    // Three more seconds would bring out a second payment or one that came late.
    EXPECT_EQ(Coins(), 40 + o.paid);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WatchPress,
    ::testing::Values(PressOutcome{"a video watched to the end pays the reward",
                                   AdsAvailability::Ready, false, 5, "RewardWindow"},
                      PressOutcome{"no video ready pays nothing", AdsAvailability::None, false, 0,
                                   "FailedLoadWindow"},
                      PressOutcome{"a video that fails to show pays nothing", AdsAvailability::Fail,
                                   false, 0, "FailedLoadWindow"},
                      PressOutcome{"a skipped video pays nothing and shows no panel",
                                   AdsAvailability::Ready, true, 0, ""}),
    testsupport::NamedByWhat<PressOutcome>);

TEST_F(FreeCoins, TwoVideosInARowPayTwice) {
    SetCoins(0);
    Open();
    w.Step();
    for (int i = 0; i < 2; ++i) {
        Watch();
        PlayTheWholeVideo();
        // Waits for the success panel to close, since the Watch button is needed again for the
        // second round.
        w.StepFor(FreeMoneyScreen::kPanelSeconds + 0.1);
    }
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(Rewarded("finished"), 2);
}

TEST_F(FreeCoins, WhileItsVideoPlaysTheButtonAsksForNoSecondOne) {
    Open();
    w.Step();
    Watch();
    EXPECT_TRUE(Screen()->IsWaitingForVideo());
    EXPECT_FALSE(WatchButtonWorks());
    // The button is already switched off, so the handler is called directly: it has to refuse a
    // second request by itself.
    c->In([&] {
        Screen()->OnWatchVideoBtnClick();
        return 0;
    });
    EXPECT_EQ(Rewarded("requested"), 1);
    PlayTheWholeVideo();
    EXPECT_EQ(Coins(), 35);
}

TEST_F(FreeCoins, AVideoThatEndsAfterThePlayerLeftStillPaysOnce) {
    Open();
    w.Step();
    Watch();
    // Leaves while the video runs. The reward must not depend on the screen being open: 30 + 5 =
    // 35, once.
    BackKey();
    ASSERT_EQ(c->CurrentName(), "mainMenuScreen");
    PlayTheWholeVideo();
    EXPECT_EQ(Coins(), 35);
    w.StepFor(3);
    // Back on the screen: the new balance, and the button rather than a stale panel.
    Open();
    EXPECT_EQ(c->Read(Control(kScreen, "Coins/Balance")), "35");
    EXPECT_TRUE(Shown("Main"));
    EXPECT_FALSE(Shown("RewardWindow"));
    EXPECT_TRUE(WatchButtonWorks());
    EXPECT_EQ(Coins(), 35);
}

// If the screen of the first menu still listened for rewards, one video would pay twice and leave
// 40 coins instead of 35.
TEST_F(FreeCoins, TheScreenOfAnEarlierMenuNoLongerPays) {
    Open();
    w.Step();
    // Back from a match: the menu scene comes afresh with a screen of its own.
    c->In([&] { return c->World().Scenes().LoadSceneNow("MainMenu"); });
    w.Step();
    Open();
    w.Step();
    Watch();
    PlayTheWholeVideo();
    EXPECT_EQ(Coins(), 35);
}

class Interstitial : public FreeCoins, public ::testing::WithParamInterface<AdsAvailability> {};

TEST_P(Interstitial, NeitherPaysNorShowsAPanel) {
    AdsService::availability = GetParam();
    Open();
    w.Step();
    BackKey();
    c->In([] {
        // Takes away the pause between ads, which could otherwise hold this one back.
        game::IAdsController::pacing->AdsPauseTime = 0;
        AdsController::instance->ShowAdsOnGameFinished(0);
        return 0;
    });
    w.Step();
    PlayTheWholeVideo();
    // Proves that the ad was really brought up, also in the failing case. Without it, the missing
    // payment below would prove nothing.
    EXPECT_EQ(c->In([] { return AdsController::state->counts["interstitial"]["shown"]; }), 1);
    EXPECT_EQ(Coins(), 30);
    EXPECT_FALSE(Shown("RewardWindow"));
    EXPECT_FALSE(Shown("FailedLoadWindow"));
    EXPECT_FALSE(c->Logged("give coins"));
    EXPECT_FALSE(c->Logged("VideoFail"));
}

INSTANTIATE_TEST_SUITE_P(Results, Interstitial,
                         ::testing::Values(AdsAvailability::Ready, AdsAvailability::Fail),
                         [](const ::testing::TestParamInfo<AdsAvailability>& info) {
                             // Test names allow only letters, digits and underscores, so the two
                             // values are spelled out. A further value in the list would need a
                             // name of its own here.
                             return info.param == AdsAvailability::Ready ? "WatchedToTheEnd"
                                                                         : "FailingToShow";
                         });

}  // namespace
