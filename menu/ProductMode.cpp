/*
 * Groups shop categories for the menu; hats, shoes, eyes and smiles belong to no group, so all
 * three tests return false for them.
 */
#include "menu/ProductMode.h"

namespace game {

bool IsShowroomMode(ProductMode mode) {
    return mode == ProductMode::Vehicles || mode == ProductMode::Pets ||
           mode == ProductMode::OtherVehicles || mode == ProductMode::Bodyguards;
}

bool IsWeaponMode(ProductMode mode) {
    return mode == ProductMode::WeaponsCat1 || mode == ProductMode::WeaponsCat2;
}

bool IsSkinMode(ProductMode mode) {
    return mode == ProductMode::Skins || mode == ProductMode::Skins2;
}

}  // namespace game
