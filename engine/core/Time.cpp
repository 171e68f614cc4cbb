/*
 * Static accessors over the time state of the current world, fetched anew on each call. While
 * inFixedStep is set, DeltaTime and the time since start switch to the fixed-step values; the
 * other getters read the same field in either case.
 */
#include "engine/core/Time.h"

#include <ctime>

#include "engine/core/World.h"

namespace engine {

namespace {
// Without a current world, reads and writes go to one shared fallback state, so callers need no
// null check.
TimeState& T() {
    static TimeState none;
    World* w = World::Current();
    return w ? w->GetTime() : none;
}
}  // namespace

float Time::DeltaTime() {
    const TimeState& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedDeltaTime : t.deltaTime);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(T().unscaledDeltaTime);
}
float Time::FixedDeltaTime() {
    return static_cast<float>(T().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float step) {
    // A zero or negative step is ignored and the old one kept, whereas a negative time scale is
    // clamped to 0.
    if (step > 0) T().fixedDeltaTime = step;
}
float Time::TimeSinceStart() {
    return static_cast<float>(TimeSinceStartPrecise());
}
double Time::TimeSinceStartPrecise() {
    const TimeState& t = T();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::TimeSinceSceneLoad() {
    const TimeState& t = T();
    return static_cast<float>(t.time - t.sceneLoadTime);
}
float Time::RealTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::TimeScale() {
    return static_cast<float>(T().timeScale);
}
void Time::SetTimeScale(float scale) {
    T().timeScale = scale < 0 ? 0 : scale;
}
std::int64_t Time::FrameCount() {
    return T().frameCount;
}

LocalDateTime Time::LocalNow() {
    const TimeState& t = T();
    return t.localClock ? t.localClock() : SystemLocalNow();
}

LocalDateTime Time::SystemLocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months and days of the year from 0: 124, 0 and 0 become 2024,
    // 1 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,    local.tm_hour,
            local.tm_min,         local.tm_sec,     local.tm_yday + 1};
}

}  // namespace engine
