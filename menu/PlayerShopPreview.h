#pragma once
// The character that stands in the menu wearing what the player owns and has chosen, and that
// tries on whatever the shop's list is touched on.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animator;
}

namespace game {

class PlayerClothingManager;
class PlayerWeaponManager;
class BaseWeaponScript;

class PlayerShopPreview : public engine::Component {
    TR_COMPONENT(PlayerShopPreview, engine::Component)
public:
    engine::Ref<PlayerClothingManager> playerClothingManager;
    engine::Ref<engine::Animator> animator;
    // The guns the preview can hold; its behaviour stays off in the menu.
    engine::Ref<PlayerWeaponManager> weapons;

    static void Reflect(engine::TypeBuilder<PlayerShopPreview>& t);

    // The six stored selections: skin, hat, shoes, gun, eyes, smile.
    void WealLastClothing();
    void ApplySkin(std::string_view skinId);
    void WearHat(std::string_view hatId);
    void WearShoes(std::string_view id);
    void WearWeapons(std::string_view weaponId);
    void WearEyes(std::string_view eyesId);
    void WearSmile(std::string_view smileId);
    void SenAnimStateForShop();
    void SenAnimStateForMainMenu();

    BaseWeaponScript* GunById(std::string_view id);
    PlayerClothingManager* Clothing();

    void Start() override;

private:
    void SetAnimState();
};

}  // namespace game
