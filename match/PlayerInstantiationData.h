#pragma once
// The six bytes every player character is network-instantiated with: skin, hat, shoes, eyes and
// smile indices in the catalogue, and the team. Each client rebuilds the character's looks and
// side from them.
#include <cstdint>
#include <vector>

#include "core/GameEnums.h"
#include "engine/core/Value.h"

namespace game {

class DataModel;
struct PlayerConfigData;

struct PlayerInstantiationData {
    static constexpr std::size_t kCount = 6;
    enum Index : std::size_t { Skin = 0, Hat = 1, Shoes = 2, Eyes = 3, Smile = 4, Team = 5 };

    // Without a catalogue every look index is 0 (the first item).
    static std::vector<engine::Value> Build(const PlayerConfigData& loadout,
                                            const DataModel* catalogue, TeamID team);
    // The byte at `index`, or 0 when the data is shorter or holds something else there.
    static std::uint8_t ByteAt(const std::vector<engine::Value>& data, std::size_t index);
    // None for a missing or unknown team value.
    static TeamID TeamOf(const std::vector<engine::Value>& data);
};

}  // namespace game
