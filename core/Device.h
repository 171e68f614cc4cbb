#pragma once
// The device profile: weak phones (Android with little memory) drop expensive scene objects and
// shadows; graphics chips are rated and some have a low-precision depth buffer. --device
// weak|strong forces the profile for a run.
#include <optional>
#include <string>

namespace game {

class Device {
public:
    static constexpr int kWeakMemoryMB = 1800;

    // True on Android below 1 800 MB of memory, false elsewhere, unless forced.
    static bool isWeakDevice();
    static void ForceWeak(std::optional<bool> weak) { forcedWeak_ = weak; }
    static std::optional<bool> ForcedWeak() { return forcedWeak_; }
    // Whether the graphics device is one with a low-precision depth buffer (answered once per run).
    static bool IsLowDepthBuffer();
    // A graphics device missing from the rating table counts as fast for every level.
    static bool HighPerfomanceVideoChip(int LevelPerfomance);
    static std::optional<int> RatingOf(const std::string& graphicsDevice);
    static bool HasLowDepthBuffer(const std::string& graphicsDevice);
    // Forgets the cached depth-buffer answer (tests).
    static void ResetCache() { wasBufferChecked_ = false; }

private:
    static inline std::optional<bool> forcedWeak_;
    static inline bool wasBufferChecked_ = false;
    static inline bool isLowBuffer_ = false;
};

}  // namespace game
