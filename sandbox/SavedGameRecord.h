#pragma once
// The text record of a saved sandbox world: its scene, its title and its objects, written piece
// by piece in a fixed form (trailing commas included) so that records written by every version
// of the game keep loading. Needs nothing but the text, so a record can be checked on its own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SavedGameInfo.h"

namespace game::SavedGameRecord {

// The record text of a world with these objects.
std::string Build(std::string_view sceneName, std::string_view title,
                  const std::vector<InventoryItemRecord>& objects);
// The save a record text describes; none (with the reason) when it does not read.
std::optional<SavedGameInfo> Parse(std::string_view text, std::string* error = nullptr);
// A position or angle as the record writes it: at most 7 significant digits, a point, no
// trailing zeros, an exponent for very small or large magnitudes ("12.5", "1E-05").
std::string FormatNumber(float value);

}  // namespace game::SavedGameRecord
