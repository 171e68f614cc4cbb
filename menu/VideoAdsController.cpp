/*
 * Starts interstitial and rewarded videos and turns their results into counts, logs and events.
 * The kind of ad travels through the shared AdsController state: ShowAd or ShowRewardedAd writes
 * showingKind, Show counts under it, and HandleShowResult reads it back when the result arrives.
 * It must therefore be set before Show and stay unchanged until the result.
 */
#include "menu/VideoAdsController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "menu/AdsController.h"

namespace game {

bool VideoAdsController::IsRewardedReady() {
    return AdsService::IsReady(AdsService::kRewardedPlacement);
}

bool VideoAdsController::IsSimpleVideoReady() {
    return AdsService::IsReady(AdsService::kDefaultPlacement);
}

void VideoAdsController::ShowAd() {
    if (!IsSimpleVideoReady()) return;
    AdsController::state->showingKind = "interstitial";
    Show(AdsService::kDefaultPlacement);
}

void VideoAdsController::ShowRewardedAd() {
    if (!IsRewardedReady()) {
        // A rewarded request that cannot start is reported as failed so its listeners get an
        // answer; ShowAd just returns quietly.
        RewardedVideoFailed->Invoke();
        return;
    }
    AdsController::state->showingKind = "rewarded";
    Show(AdsService::kRewardedPlacement);
}

void VideoAdsController::Show(const std::string& placement) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    AdsController::State& s = *AdsController::state;
    // The state is written before the service is called, so a result that came back at once would
    // still find it set and could clear it.
    s.isShowingAdsNow = true;
    s.lastAdsShownTime = AdsController::Now();
    // This counts the attempt, so an ad that then fails appears under both "shown" and "failed".
    ++s.counts[s.showingKind]["shown"];
    AdsService::Show(*world, placement, [world](ShowResult result) {
        engine::World::Scope scope(*world);
        HandleShowResult(result);
    });
}

void VideoAdsController::HandleShowResult(ShowResult result) {
    AdsController::State& s = *AdsController::state;
    ++s.counts[s.showingKind][result == ShowResult::Finished  ? "finished"
                              : result == ShowResult::Skipped ? "skipped"
                                                              : "failed"];
    // Cleared before the events below, so their listeners already see that no ad is showing.
    s.isShowingAdsNow = false;
    // Only a rewarded video pays or tells the free-coins screen it failed: an interstitial
    // watched to the end is no reason to grant coins.
    const bool rewarded = s.showingKind == "rewarded";
    switch (result) {
        case ShowResult::Failed:
            engine::Log::Error("The ad failed to be shown.");
            if (rewarded) RewardedVideoFailed->Invoke();
            break;
        case ShowResult::Skipped:
            engine::Log::Info("The ad was skipped before reaching the end.");
            if (rewarded) RewardedVideoSkipped->Invoke();
            break;
        case ShowResult::Finished:
            engine::Log::Info("The ad was successfully shown.");
            // A finished ad moves the time from its start to its end: begun at 100 and finished at
            // 130, it leaves 130. A skipped or failed one leaves 100.
            s.lastAdsShownTime = AdsController::Now();
            if (rewarded) RewardedVideoFinished->Invoke();
            break;
    }
}

}  // namespace game
