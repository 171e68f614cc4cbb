#pragma once
// The advertising controller as the match and the network session use it: an interstitial at
// natural breaks, and whether a video covers the game right now (an application pause caused by
// a video must not end the match). The controller registers itself in `current`; without one
// no advertisement is ever shown.
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace game {

class IAdsController {
public:
    virtual ~IAdsController() = default;

    static inline engine::PerWorld<engine::Ref<IAdsController>> current;
    // At most one interstitial per this many seconds; the remote configuration's "AdsPeriod"
    // replaces it for the rest of the run.
    struct Pacing {
        int AdsPauseTime = 200;
    };
    static inline engine::PerWorld<Pacing> pacing;

    virtual void ShowAdsOnGameFinished(float delay) = 0;
    virtual bool IsShowingAdsNow() const = 0;
};

}  // namespace game
