#pragma once
// The game's one way to advertisements: paces interstitials (at most one per AdsPauseTime
// seconds, none once the player has paid real money) and relays the outcome of rewarded videos.
// It lives for the whole run and counts what was asked and shown, for the run's summary.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Instance.h"
#include "engine/core/PerWorld.h"
#include "engine/core/TypeRegistry.h"
#include "match/IAdsController.h"
#include "menu/AdsService.h"

namespace game {

class AdsController : public engine::Component, public IAdsController {
    TR_COMPONENT(AdsController, engine::Component)
public:
    static inline engine::Instance<AdsController> instance;
    static constexpr const char* kCallLine =
        "-----------------------ADSCall--------------------------";

    struct State {
        bool isShowingAdsNow = false;
        float lastAdsShownTime = -1;  // seconds since the start of the run
        // Per kind ("interstitial", "rewarded"): requests, videos shown and their results.
        std::map<std::string, std::map<std::string, int>> counts;
        std::string showingKind;
    };
    static inline engine::PerWorld<State> state;
    static inline engine::PerWorld<engine::Event<>> RewardedVideoFinished;
    static inline engine::PerWorld<engine::Event<>> RewardedVideoFailed;
    // A rewarded video the player skipped: nothing is paid, but whoever waits for the video
    // learns that it is over.
    static inline engine::PerWorld<engine::Event<>> RewardedVideoSkipped;
    // Whether the player ever paid real money; interstitials stop. The coin store's marker
    // answers unless a test puts its own answer here.
    static inline std::function<bool()> adsDisabled;
    static bool AdsDisabled();

    static void Reflect(engine::TypeBuilder<AdsController>& t);
    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void ShowAdsOnGameFinished(float delay) override;
    bool IsShowingAdsNow() const override { return state->isShowingAdsNow; }
    void ShowRewardedVideo(float delay);
    void OnRewardedVideoFinished();
    void OnRewardedVideoFailed();
    void OnRewardedVideoSkipped();

    static float Now();
};

}  // namespace game
