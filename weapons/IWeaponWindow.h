#pragma once
// The map's game window as the guns of the local player drive it: the ammunition counter and the
// icon of the weapon widget, the fire button's mode and the sniper-mode button. The game window
// registers itself in `current` when it is created; without one the guns show nothing.
#include "character/ShootBtnMode.h"
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"

namespace engine {
class Sprite;
}

namespace game {

class IWeaponWindow {
public:
    virtual ~IWeaponWindow() = default;

    static inline engine::PerWorld<engine::Ref<IWeaponWindow>> current;

    virtual void SetAmmoCount(int ammo, int magazineCapacity, int totalAmmoCount) = 0;
    virtual void SetWeaponIcon(const engine::AssetRef<engine::Sprite>& icon) = 0;
    virtual void SetShootBtnMode(ShootBtnMode mode) = 0;
    virtual void ShowSniperModeBtn(bool show) = 0;
};

}  // namespace game
