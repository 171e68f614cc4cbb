#pragma once
// What a new player wears and carries: the first skin, hat, shoes, eyes and smile of the
// catalogue and the first gun of the character's weapon set, given once, on the first launch.
#include <string>

namespace game {

class PlayerWeaponManager;

// The shop id of the first gun of `weapons` (the shop's preview character), or of the player
// character's template when there is no preview; "" when neither has a gun for sale.
std::string FirstGunShopId(PlayerWeaponManager* weapons);

// Gives the loadout if the storage says this is the first launch; true when it did.
bool GiveFirstLaunchLoadout(PlayerWeaponManager* weapons);

}  // namespace game
