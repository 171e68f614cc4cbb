#pragma once
// The shop's categories; the numbers are the ones the category tabs are bound with.
#include "engine/core/Enums.h"

namespace game {

TR_ENUM(ProductMode, int, WeaponsCat1 = 0, Skins = 1, Hats = 2, Shoes = 3, Eyes = 4, Smiles = 5,
        Vehicles = 6, Pets = 7, OtherVehicles = 8, WeaponsCat2 = 9, Bodyguards = 10, Skins2 = 11)

// Vehicles, pets and bodyguards are shown beside the preview character, not on it.
bool IsShowroomMode(ProductMode mode);
bool IsWeaponMode(ProductMode mode);
bool IsSkinMode(ProductMode mode);

}  // namespace game
