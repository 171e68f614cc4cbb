#pragma once
// Talks to the advertising service: shows interstitials on its default placement and rewarded
// videos on "rewardedVideo", and turns the service's results into the game's events.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/PerWorld.h"
#include "menu/AdsService.h"

namespace game {

class VideoAdsController {
public:
    static inline engine::PerWorld<engine::Event<>> RewardedVideoFinished;
    static inline engine::PerWorld<engine::Event<>> RewardedVideoFailed;
    static inline engine::PerWorld<engine::Event<>> RewardedVideoSkipped;

    static void ShowAd();
    static void ShowRewardedAd();
    static void HandleShowResult(ShowResult result);
    static bool IsRewardedReady();
    static bool IsSimpleVideoReady();

private:
    static void Show(const std::string& placement);
};

}  // namespace game
