#pragma once
// The weapon corner of the HUD: the current gun's icon with its rounds in the magazine, the
// magazine size and the reserve; a tap on it opens a list of the player's guns, one icon
// button each, and picking one arms it. Hidden in FunPhysics, where nobody carries guns.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Entity;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace game {

class WeaponSelectionWidget : public engine::Component {
    TR_COMPONENT(WeaponSelectionWidget, engine::Component)
public:
    static inline engine::Instance<WeaponSelectionWidget> instance;

    engine::Ref<engine::Text> ammoCountLabel;
    engine::Ref<engine::Text> magazineCapacityLabel;
    engine::Ref<engine::Text> totalLabel;
    engine::Ref<engine::Image> weaponIcon;
    engine::Ref<engine::Entity> scroll;  // the pop-up list
    engine::Ref<engine::Transform> scollContent;
    engine::TemplateRef weaponSelectionButtonPrefab;
    std::vector<engine::Ref<engine::Entity>> btns;

    static void Reflect(engine::TypeBuilder<WeaponSelectionWidget>& t);

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

    void SetAmmoCount(int ammoCount, int magazineCount, int totalAmmoCount);
    void SetWeaponIcon(const engine::AssetRef<engine::Sprite>& image);
    void OnClickMe();
    void ShowMyBtn(bool show);
    // The list's button for one gun picks that gun.
    void OnWeaponPicked(const std::string& weaponId);

private:
    void RebuildList();
};

}  // namespace game
