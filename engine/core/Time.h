#pragma once
// Time of the world currently stepping. In a fixed-step callback the frame time is the step.
#include <cstdint>
#include <functional>

namespace engine {

struct LocalDateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int dayOfYear = 1;
};

// Per-world time state, advanced by World::Step.
struct TimeState {
    double deltaTime = 0;  // scaled frame time
    double unscaledDeltaTime = 0;
    double time = 0;           // scaled seconds since the world started
    double unscaledTime = 0;   // unscaled seconds since the world started
    double sceneLoadTime = 0;  // `time` when the active scene finished loading
    double timeScale = 1;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0;  // scaled time of the last fixed step
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    // The local calendar time; tests inject their own.
    std::function<LocalDateTime()> localClock;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float step);
    static float TimeSinceStart();  // scaled
    static double TimeSinceStartPrecise();
    static float TimeSinceSceneLoad();
    static float RealTime();  // unscaled seconds since start
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    static LocalDateTime LocalNow();
    static LocalDateTime SystemLocalNow();
};

}  // namespace engine
