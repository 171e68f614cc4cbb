/*
 * Judges the device the game runs on from two separate sources. Platform and memory size decide
 * whether it is weak, unless a forced answer is set; the graphics device's name decides its speed
 * rating and whether its depth buffer has low precision. Names are matched whole against fixed
 * tables, so a spelling that differs in one character counts as unlisted. Only the depth-buffer
 * answer is cached.
 */
#include "core/Device.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "engine/platform/PlatformInfo.h"

namespace game {

namespace {

// Ratings by exact graphics device name, higher meaning faster; a name with a suffix such as " /
// Chainfire3D" needs an entry of its own. The table is built on the first call and shared
// afterwards.
const std::unordered_map<std::string, int>& PerfomanceGPU() {
    static const std::unordered_map<std::string, int> table = {
        {"Adreno (TM) 330", 17},
        {"PowerVR SGX 554MP", 15},
        {"Mali-T628", 15},
        {"Mali-T624", 15},
        {"PowerVR G6430", 15},
        {"PowerVR Rogue", 14},
        {"Mali-T604", 11},
        {"Adreno (TM) 320", 11},
        {"PowerVR SGX G6200", 10},
        {"PowerVR SGX 543MP", 8},
        {"PowerVR SGX 544MP", 8},
        {"Intel HD Graphics", 8},
        {"Mali-450 MP", 8},
        {"Vivante GC4000", 6},
        {"Adreno (TM) 305", 5},
        {"NVIDIA Tegra 3", 5},
        {"NVIDIA Tegra 3 / Chainfire3D", 5},
        {"Vivante GC2000", 5},
        {"GC2000 core / Chainfire3D", 5},
        {"Mali-400 MP", 4},
        {"MALI-400MP4", 4},
        {"Mali-400 MP / Chainfire3D", 4},
        {"Adreno (TM) 225", 4},
        {"VideoCore IV HW", 4},
        {"NVIDIA Tegra", 3},
        {"GC1000 core", 3},
        {"Adreno (TM) 220", 3},
        {"Adreno (TM) 220 / Chainfire3D", 3},
        {"Vivante GC1000", 3},
        {"PowerVR SGX 540", 2},
        {"PowerVR SGX 540 / Chainfire3D", 2},
        {"Adreno (TM) 203", 2},
        {"PowerVR SGX 531", 1},
        {"PowerVR SGX 531 / Chainfire3D", 2},
        {"Immersion.16", 1},
        {"Immersion.16 / Chainfire3D", 1},
        {"Bluestacks", 1},
        {"GC800 core", 1},
        {"GC800 core / Chainfire3D", 1},
        {"Adreno (TM) 200", 1},
        {"Adreno (TM) 200 / Chainfire3D", 1},
        {"Mali-300", 1},
        {"GC400 core", 1},
        {"S5 Multicore c", 1},
        {"PowerVR SGX 535", 1},
        {"PowerVR SGX 543", 1},
    };
    return table;
}

constexpr std::string_view kLowDepthBuffer[] = {"NVIDIA Tegra",
                                                "NVIDIA Tegra 2",
                                                "NVIDIA Tegra 3",
                                                "NVIDIA Tegra 3 / Chainfire3D",
                                                "Adreno (TM) 305",
                                                "Adreno (TM) 225",
                                                "Adreno (TM) 220",
                                                "Adreno (TM) 220 / Chainfire3D",
                                                "Adreno (TM) 203",
                                                "Adreno (TM) 200",
                                                "Adreno (TM) 200 / Chainfire3D"};

}  // namespace

bool Device::isWeakDevice() {
    // This tests that a forced answer exists, not that it is true, so a forced false also wins
    // over the memory check.
    if (forcedWeak_) return *forcedWeak_;
    // The real platform kind is used, not DataModel::isAndroid, which OnCreate sets to true on
    // every platform. Exactly 1800 MB is not weak, 1799 is.
    return engine::Platform::Kind() == engine::PlatformKind::Android &&
           engine::Platform::SystemMemoryMB() < kWeakMemoryMB;
}

std::optional<int> Device::RatingOf(const std::string& graphicsDevice) {
    auto it = PerfomanceGPU().find(graphicsDevice);
    if (it == PerfomanceGPU().end()) return std::nullopt;
    return it->second;
}

bool Device::HasLowDepthBuffer(const std::string& graphicsDevice) {
    return std::find(std::begin(kLowDepthBuffer), std::end(kLowDepthBuffer), graphicsDevice) !=
           std::end(kLowDepthBuffer);
}

bool Device::IsLowDepthBuffer() {
    // The device name is looked up once; later calls return the stored result until ResetCache
    // clears the flag.
    if (!wasBufferChecked_) {
        wasBufferChecked_ = true;
        isLowBuffer_ = HasLowDepthBuffer(engine::Platform::GraphicsDeviceName());
    }
    return isLowBuffer_;
}

bool Device::HighPerfomanceVideoChip(int LevelPerfomance) {
    std::optional<int> rating = RatingOf(engine::Platform::GraphicsDeviceName());
    // With a level of 10, "Adreno (TM) 330" rated 17 passes and "Mali-400 MP" rated 4 fails; an
    // unlisted device has no rating and passes.
    return !rating || *rating >= LevelPerfomance;
}

}  // namespace game
