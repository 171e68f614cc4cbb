#pragma once
// The free-coins screen: the balance, the reward of one rewarded video and the button that asks
// for one. A finished video pays `rewardCoins` and shows the success panel for a moment, a video
// that could not be shown the failure panel. It listens from its first frame until the menu
// scene goes, shown or hidden, so a video that ends after the player left still pays, once.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "menu/BaseScreen.h"

namespace engine {
class Button;
class Entity;
class Text;
}  // namespace engine

namespace game {

class FreeMoneyScreen : public BaseScreen {
    TR_COMPONENT(FreeMoneyScreen, BaseScreen)
public:
    int rewardCoins = 5;
    engine::Ref<engine::Entity> mainWindow;
    engine::Ref<engine::Entity> RewardWindow;
    engine::Ref<engine::Entity> FailedLoadWindow;
    engine::Ref<engine::Text> balanceLabel;
    engine::Ref<engine::Text> rewardLabel;
    engine::Ref<engine::Text> rewardLabelSuccess;
    // Out of reach while a video asked for here plays, so that one press asks for one video.
    engine::Ref<engine::Button> watchButton;

    // How long the success and failure panels stay.
    static constexpr float kPanelSeconds = 1.2f;

    static void Reflect(engine::TypeBuilder<FreeMoneyScreen>& t);
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
    void OnShow() override;

    void OnWatchVideoBtnClick();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoFailedToLoad();
    // The player skipped the video: nothing is paid and the button is back.
    void HandleRewardBasedVideoSkipped();
    void UpdateBalance(int balance);
    void ShowMainWindow();

    bool IsWaitingForVideo() const { return waitingForVideo_; }
    bool IsListening() const { return listening_; }

private:
    engine::Routine FirstRun();
    // Puts the success or failure panel up for kPanelSeconds.
    void ShowInPlaceOfMainWindow(engine::Entity* panel);
    engine::Routine ShowPanelForAMoment(engine::Entity* panel);
    void Listen();
    void SetWaiting(bool waiting);
    bool started_ = false;
    bool listening_ = false;
    bool waitingForVideo_ = false;
};

}  // namespace game
