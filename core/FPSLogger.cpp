/*
 * Averages the frame rate over intervals and draws the latest reading with the network ping,
 * switching itself off at start unless storage reports a development build.
 */
#include "core/FPSLogger.h"

#include <algorithm>
#include <string>

#include "core/StorageController.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Overlay.h"

namespace game {

TR_REGISTER_COMPONENT(FPSLogger)

void FPSLogger::Start() {
    StorageController* storage = StorageController::instance;
    SetEnabled(storage && storage->isDevelopmentBuild);
}

void FPSLogger::Count(float frameSeconds, float timeScale) {
    // A frame of no time (the first, a paused clock) says nothing about the rate.
    if (frameSeconds <= 0) return;
    accum += timeScale / frameSeconds;
    ++frames;
    timeLeft -= frameSeconds;
    if (timeLeft > 0) return;
    // Mean of the per-frame rates, cut to a whole number: at time scale 1, two frames of 0.25 s
    // add 4 each, and 8 / 2 gives 4. frames was just incremented, so it is not zero here.
    currnetFPS = static_cast<int>(accum / static_cast<float>(frames));
    minFPS = std::min(minFPS, currnetFPS);
    maxFPS = std::max(maxFPS, currnetFPS);
    accum = 0;
    frames = 0;
    timeLeft = FpsUpdateInterval;
}

void FPSLogger::Update() {
    Count(engine::Time::UnscaledDeltaTime(), engine::Time::TimeScale());
    float height = static_cast<float>(engine::Screen::Height());
    // At height 1000 top is 475: the F label takes 415 to 475 and P takes 355 to 415.
    float top = height - height * 0.525f;
    engine::NetworkService* net = engine::NetworkService::Get();
    engine::Overlay::ButtonLabel({0, top - 60, 230, 60}, "F: " + std::to_string(currnetFPS), 45);
    engine::Overlay::ButtonLabel({0, top - 120, 230, 60},
                                 "P: " + std::to_string(net ? net->Ping() : 0), 45);
}

}  // namespace game
