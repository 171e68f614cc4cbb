#pragma once
// The 32 collision and rendering layers, their names (set in content/project.json) and masks.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    std::uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t v) : value(v) {}
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
};

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr int Default = 0;
    static constexpr int IgnoreRaycast = 2;

    // -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Every layer but "Ignore Raycast": what casts hit unless told otherwise.
    static LayerMask DefaultRaycastMask() { return LayerMask(~(1u << IgnoreRaycast)); }
    static void SetName(int layer, std::string name);
    static void ResetNames();
    // Reads the names of content/project.json ("layers": {"9": "Vehicles", ...}) on top of the
    // built-in ones; false (with an error line) when the file is there but unreadable.
    static bool LoadNames(const std::string& projectFile);
};

}  // namespace engine
