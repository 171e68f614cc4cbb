/*
 * Finds the first gun with a shop id and passes it to the storage as part of a new player's
 * loadout. The gun comes from the given weapon set, or from the player template when there is
 * none.
 */
#include "menu/FirstLaunchLoadout.h"

#include "core/ShopItem.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

namespace {
constexpr const char* kPlayerTemplate = "PlayerPrefab";

std::string ShopIdOfGun(const BaseWeaponScript* gun) {
    // A gun without a ShopItem yields an empty id, which both searches treat as not for sale and
    // pass over.
    const ShopItem* item = gun ? gun->GetEntity().GetComponent<ShopItem>() : nullptr;
    return item ? item->id : std::string();
}
}  // namespace

std::string FirstGunShopId(PlayerWeaponManager* weapons) {
    if (weapons) {
        for (const auto& gun : weapons->AllGuns())
            if (std::string id = ShopIdOfGun(gun.Get()); !id.empty()) return id;
        // A weapon set that has no gun for sale ends the search here; the template is consulted
        // only when no set was given.
        return {};
    }
    // The template is read, never started: its guns are looked at in hierarchy order, as the
    // weapon set of every character built from it lists them.
    engine::World* world = engine::World::Current();
    const engine::Entity* player = world ? world->Templates().Get(kPlayerTemplate) : nullptr;
    const PlayerWeaponManager* manager =
        player ? player->GetComponent<PlayerWeaponManager>() : nullptr;
    if (!manager) return {};
    const engine::Transform* holder = manager->InActiveGunsContainer.Get();
    // Without a container for inactive guns the whole character is searched. The search includes
    // inactive children, as carried guns may be switched off.
    const engine::Entity& root = holder ? holder->GetEntity() : *player;
    for (const BaseWeaponScript* gun : root.GetComponentsInChildren<BaseWeaponScript>(true))
        if (std::string id = ShopIdOfGun(gun); !id.empty()) return id;
    return {};
}

bool GiveFirstLaunchLoadout(PlayerWeaponManager* weapons) {
    StorageController* storage = StorageController::instance;
    if (!storage || !storage->IsFirstLaunch()) return false;
    std::string gun = FirstGunShopId(weapons);
    if (gun.empty()) engine::Log::Error("First launch: the player character has no gun for sale");
    // An empty id is logged but still passed on, and the result is whatever the storage answers.
    return storage->GiveFirstLaunchLoadout(gun);
}

}  // namespace game
