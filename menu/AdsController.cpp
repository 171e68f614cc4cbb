/*
 * Keeps one entity alive across scenes as the game's contact point for advertisements. The first
 * instance created registers itself, subscribes in Start to the outcome events of
 * VideoAdsController and raises its own events in turn, which is where FreeMoneyScreen listens.
 * Requests are counted in the per-world state before anything can turn them down.
 */
#include "menu/AdsController.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "menu/LocalStore.h"
#include "menu/VideoAdsController.h"

namespace game {

TR_REGISTER_COMPONENT(AdsController)

namespace {

engine::Routine ShowRewardedAfter(float delay) {
    if (delay > 0) co_await engine::WaitSeconds(delay);
    VideoAdsController::ShowRewardedAd();
}

}  // namespace

void AdsController::Reflect(engine::TypeBuilder<AdsController>&) {}

void AdsController::OnCreate() {
    if (instance && instance.Get() != this) {
        // The menu scene comes again after every match; a second relay would pay every
        // rewarded video twice.
        GetWorld().Destroy(&GetEntity());
        return;
    }
    instance = this;
    IAdsController::current = static_cast<IAdsController*>(this);
    GetEntity().KeepAcrossScenes();
}

void AdsController::Start() {
    // Only the registered instance subscribes, so a duplicate given up in OnCreate adds no
    // handlers.
    if (instance.Get() != this) return;
    VideoAdsController::RewardedVideoFinished->Add(this, [this] { OnRewardedVideoFinished(); });
    VideoAdsController::RewardedVideoFailed->Add(this, [this] { OnRewardedVideoFailed(); });
    VideoAdsController::RewardedVideoSkipped->Add(this, [this] { OnRewardedVideoSkipped(); });
}

void AdsController::OnDestroy() {
    VideoAdsController::RewardedVideoFinished->RemoveAll(this);
    VideoAdsController::RewardedVideoFailed->RemoveAll(this);
    VideoAdsController::RewardedVideoSkipped->RemoveAll(this);
}

float AdsController::Now() {
    return static_cast<float>(engine::Time::RealTime());
}

bool AdsController::AdsDisabled() {
    return adsDisabled ? adsDisabled() : LocalStore::isAdsDisabled();
}

void AdsController::ShowAdsOnGameFinished(float) {
    State& s = *state;
    float since = Now() - s.lastAdsShownTime;
    int pause = IAdsController::pacing->AdsPauseTime;
    engine::Log::Info(engine::Format("{0}{1}------{2}", kCallLine, since, pause));
    // Counted ahead of both checks, so requests that show nothing are in the total too.
    ++s.counts["interstitial"]["requested"];
    if (AdsDisabled()) return;
    // The comparison is strict and the last time starts at -1: with a pause of 60 and nothing
    // shown yet, the first interstitial needs the clock to be past 59 seconds.
    if (since > static_cast<float>(pause)) VideoAdsController::ShowAd();
}

void AdsController::ShowRewardedVideo(float delay) {
    ++state->counts["rewarded"]["requested"];
    // The request is counted at once, but the video waits for the routine; a delay of zero or less
    // skips the wait.
    StartRoutine(ShowRewardedAfter(delay), "ShowRewardedVideo");
}

void AdsController::OnRewardedVideoFinished() {
    RewardedVideoFinished->Invoke();
}

void AdsController::OnRewardedVideoFailed() {
    RewardedVideoFailed->Invoke();
}

void AdsController::OnRewardedVideoSkipped() {
    RewardedVideoSkipped->Invoke();
}

}  // namespace game
