/*
 * Lets the player watch a rewarded video for coins. A click marks the screen as waiting and asks
 * AdsController for a video; the finished, failed or skipped event ends the wait. Finished pays
 * the coins and shows the reward panel, failed shows the failure panel, and either panel gives way
 * to the main window after a short time. Subscriptions are made once, a frame after Start, and
 * last until OnDestroy, so outcomes are handled even while the screen is hidden.
 */
#include "menu/FreeMoneyScreen.h"

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/AdsController.h"
#include "menu/LocalStore.h"

namespace game {

TR_REGISTER_COMPONENT(FreeMoneyScreen)

namespace {

void SetShown(engine::Entity* e, bool shown) {
    if (e) e->SetActive(shown);
}

void Write(engine::Text* label, int value) {
    if (label) label->SetText(std::to_string(value));
}

}  // namespace

void FreeMoneyScreen::Reflect(engine::TypeBuilder<FreeMoneyScreen>& t) {
    t.Field("rewardCoins", &FreeMoneyScreen::rewardCoins)
        .Field("mainWindow", &FreeMoneyScreen::mainWindow)
        .Field("RewardWindow", &FreeMoneyScreen::RewardWindow)
        .Field("FailedLoadWindow", &FreeMoneyScreen::FailedLoadWindow)
        .Field("balanceLabel", &FreeMoneyScreen::balanceLabel)
        .Field("rewardLabel", &FreeMoneyScreen::rewardLabel)
        .Field("rewardLabelSuccess", &FreeMoneyScreen::rewardLabelSuccess)
        .Field("watchButton", &FreeMoneyScreen::watchButton)
        .Method("OnWatchVideoBtnClick", &FreeMoneyScreen::OnWatchVideoBtnClick)
        .Method("ShowMainWindow", &FreeMoneyScreen::ShowMainWindow);
}

void FreeMoneyScreen::Start() {
    // OnEnable can come before Start; this flag keeps it from starting the routine too early.
    started_ = true;
    StartRoutine(FirstRun(), "FirstRun");
}

void FreeMoneyScreen::OnEnable() {
    // Hidden again within its first frame: the listening starts the next time it shows.
    if (started_ && !listening_) StartRoutine(FirstRun(), "FirstRun");
}

engine::Routine FreeMoneyScreen::FirstRun() {
    co_await engine::NextFrame();
    Listen();
}

void FreeMoneyScreen::Listen() {
    // Hiding and showing the screen can lead here more than once, and a second set of handlers
    // would pay each video twice.
    if (listening_) return;
    listening_ = true;
    AdsController::RewardedVideoFinished->Add(this, [this] { HandleRewardBasedVideoRewarded(); });
    AdsController::RewardedVideoFailed->Add(this, [this] { HandleRewardBasedVideoFailedToLoad(); });
    AdsController::RewardedVideoSkipped->Add(this, [this] { HandleRewardBasedVideoSkipped(); });
    LocalStore::CurrencyBalanceChanged->Add(this, [this](int balance) { UpdateBalance(balance); });
    // The event reports only later changes, so the current balance has to be read once here.
    UpdateBalance(LocalStore::currencyBalance());
    Write(rewardLabel.Get(), rewardCoins);
    Write(rewardLabelSuccess.Get(), rewardCoins);
}

void FreeMoneyScreen::OnDestroy() {
    AdsController::RewardedVideoFinished->RemoveAll(this);
    AdsController::RewardedVideoFailed->RemoveAll(this);
    AdsController::RewardedVideoSkipped->RemoveAll(this);
    LocalStore::CurrencyBalanceChanged->RemoveAll(this);
}

void FreeMoneyScreen::OnShow() {
    // A panel whose moment passed while the screen was hidden is not left standing.
    SetShown(RewardWindow.Get(), false);
    SetShown(FailedLoadWindow.Get(), false);
    ShowMainWindow();
    // Before Listen has run there is no need to write the balance, as Listen does so itself.
    if (listening_) UpdateBalance(LocalStore::currencyBalance());
}

void FreeMoneyScreen::OnWatchVideoBtnClick() {
    // One request at a time: the flag holds off further clicks even when no watch button is
    // assigned to be disabled.
    if (waitingForVideo_) return;
    AdsController* ads = AdsController::instance;
    if (!ads) {
        // No advertising at all in this run: the same as a video that failed to load.
        HandleRewardBasedVideoFailedToLoad();
        return;
    }
    // Set before the request, so an outcome reported during the call still clears it.
    SetWaiting(true);
    ads->ShowRewardedVideo(0);
}

void FreeMoneyScreen::HandleRewardBasedVideoRewarded() {
    // Each of the three outcomes must end the wait, or the watch button would stay disabled.
    SetWaiting(false);
    engine::Log::Info("give coins");
    SetShown(RewardWindow.Get(), true);
    LocalStore::GiveMoney(rewardCoins);
    ShowInPlaceOfMainWindow(RewardWindow.Get());
}

void FreeMoneyScreen::HandleRewardBasedVideoFailedToLoad() {
    SetWaiting(false);
    engine::Log::Info("VideoFail");
    ShowInPlaceOfMainWindow(FailedLoadWindow.Get());
}

void FreeMoneyScreen::HandleRewardBasedVideoSkipped() {
    // A skipped video pays nothing and opens no panel; the main window is still showing, and the
    // button works again.
    SetWaiting(false);
}

void FreeMoneyScreen::ShowInPlaceOfMainWindow(engine::Entity* panel) {
    SetShown(mainWindow.Get(), false);
    SetShown(panel, true);
    // A countdown left from an earlier panel would bring the main window back while the new panel
    // is still showing.
    StopRoutine("Panel");
    // Hidden, the screen cannot time the panel; showing it again puts the main window back.
    if (GetEntity().ActiveInHierarchy()) StartRoutine(ShowPanelForAMoment(panel), "Panel");
}

engine::Routine FreeMoneyScreen::ShowPanelForAMoment(engine::Entity* panel) {
    // The panel may be destroyed during the wait, so it is held by reference and looked up again
    // afterwards.
    engine::Ref<engine::Entity> shown(panel);
    co_await engine::WaitSeconds(kPanelSeconds);
    SetShown(shown.Get(), false);
    ShowMainWindow();
}

void FreeMoneyScreen::UpdateBalance(int balance) {
    Write(balanceLabel.Get(), balance);
}

void FreeMoneyScreen::ShowMainWindow() {
    SetShown(mainWindow.Get(), true);
}

void FreeMoneyScreen::SetWaiting(bool waiting) {
    waitingForVideo_ = waiting;
    if (engine::Button* button = watchButton.Get()) button->SetInteractable(!waiting);
}

}  // namespace game
