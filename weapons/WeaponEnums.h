#pragma once
// The weapons' enumerations; their values are stored in the weapon templates.
#include "engine/core/Enums.h"

namespace game {

TR_ENUM(WeaponClass, int, Gun = 0, Melee = 1)
TR_ENUM(WeaponMenuCategory, int, Cat1 = 0, Cat2 = 1)
TR_ENUM(ShootType, int, SingleOne = 0, AllAtOne = 1, ByQueue = 2)
TR_ENUM(BulletType, int, SmallBullet = 0, BigBullet = 1, Missile1 = 2, BigBullet2 = 3,
        Grenade = 4, SingleTank1 = 5, DoubleTank1 = 6, FireBall = 7, Bottle = 8,
        MolotovBottle = 9, BigBarrelBomb = 10, SciFi01 = 11, SciFi02 = 12, HotDog = 13)

}  // namespace game
