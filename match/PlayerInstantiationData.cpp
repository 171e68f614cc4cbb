/*
 * Packs a player's chosen looks and team into a fixed-size value list for the network, and reads
 * single bytes back out of such a list. Build fills the slots and TeamOf reads the team slot
 * through ByteAt, so writer and reader both depend on the order of the Index enum.
 */
#include "match/PlayerInstantiationData.h"

#include "core/DataModel.h"
#include "core/PlayerConfigData.h"

namespace game {

std::vector<engine::Value> PlayerInstantiationData::Build(const PlayerConfigData& loadout,
                                                          const DataModel* catalogue, TeamID team) {
    // Each slot starts as a uint8_t 0, so the looks stay readable without a catalogue; ByteAt
    // takes a value of another kind as 0.
    std::vector<engine::Value> data(kCount, engine::Value(std::uint8_t(0)));
    if (catalogue) {
        data[Skin] = catalogue->SkinIndex(loadout.SelectedSkin);
        data[Hat] = catalogue->HatIndex(loadout.HatId);
        data[Shoes] = catalogue->ShoesIndex(loadout.ShoesIndex);
        data[Eyes] = catalogue->EyeIndex(loadout.SelectedEyesID);
        data[Smile] = catalogue->SmileIndex(loadout.SelectedSmileID);
    }
    data[Team] = static_cast<std::uint8_t>(team);
    return data;
}

std::uint8_t PlayerInstantiationData::ByteAt(const std::vector<engine::Value>& data,
                                             std::size_t index) {
    if (index >= data.size()) return 0;
    const auto* b = std::get_if<std::uint8_t>(&data[index]);
    return b ? *b : 0;
}

TeamID PlayerInstantiationData::TeamOf(const std::vector<engine::Value>& data) {
    switch (ByteAt(data, Team)) {
        case static_cast<std::uint8_t>(TeamID::TeamA):
            return TeamID::TeamA;
        case static_cast<std::uint8_t>(TeamID::TeamB):
            return TeamID::TeamB;
        default:
            return TeamID::None;
    }
}

}  // namespace game
