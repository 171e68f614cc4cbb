/*
 * Shows the current gun's figures and icon as they are handed in, and swaps between that view and
 * a pop-up list of guns. A tap runs OnClickMe, which builds the list from the local character's
 * active guns, opens it and hides the widget's own picture. A list button leads to OnWeaponPicked,
 * which arms the gun, closes the list and brings the picture back. The buttons live in btns from
 * one RebuildList to the next.
 */
#include "ui/WeaponSelectionWidget.h"

#include <algorithm>
#include <string>

#include "character/CharacterMotor.h"
#include "core/ShopItem.h"
#include "core/ShownNames.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(WeaponSelectionWidget)

void WeaponSelectionWidget::Reflect(engine::TypeBuilder<WeaponSelectionWidget>& t) {
    t.Field("ammoCountLabel", &WeaponSelectionWidget::ammoCountLabel)
        .Field("magazineCapacityLabel", &WeaponSelectionWidget::magazineCapacityLabel)
        .Field("totalLabel", &WeaponSelectionWidget::totalLabel)
        .Field("weaponIcon", &WeaponSelectionWidget::weaponIcon)
        .Field("scroll", &WeaponSelectionWidget::scroll)
        .Field("scollContent", &WeaponSelectionWidget::scollContent)
        .Field("weaponSelectionButtonPrefab", &WeaponSelectionWidget::weaponSelectionButtonPrefab)
        .Method("OnClickMe", &WeaponSelectionWidget::OnClickMe)
        .Method("ShowMyBtn", &WeaponSelectionWidget::ShowMyBtn);
}

void WeaponSelectionWidget::OnCreate() {
    instance = this;
}

void WeaponSelectionWidget::OnDestroy() {
    // Only the current holder clears the slot: if another widget has already put itself there, it
    // stays.
    if (instance.Get() == this) instance = nullptr;
}

void WeaponSelectionWidget::Start() {
    if (engine::Entity* list = scroll.Get()) list->SetActive(false);
    // gameConfigData is used without a test, so the configuration has to exist before Start runs.
    if (GameController::gameConfigData->gameMode() == GameMode::FunPhysics)
        GetEntity().SetActive(false);
}

namespace {
void Write(engine::Text* label, int value) {
    if (label) label->SetText(std::to_string(value));
}
}  // namespace

void WeaponSelectionWidget::SetAmmoCount(int ammoCount, int magazineCount, int totalAmmoCount) {
    Write(ammoCountLabel.Get(), ammoCount);
    Write(magazineCapacityLabel.Get(), magazineCount);
    Write(totalLabel.Get(), totalAmmoCount);
}

void WeaponSelectionWidget::SetWeaponIcon(const engine::AssetRef<engine::Sprite>& image) {
    engine::Image* icon = weaponIcon.Get();
    if (!icon) return;
    icon->sprite = image;
    // A gun without a picture shows its rounds alone rather than a blank white square.
    icon->SetEnabled(static_cast<bool>(image));
}

void WeaponSelectionWidget::OnClickMe() {
    // The list is built before it is shown, and anew at every tap, so it offers the guns held at
    // that moment.
    RebuildList();
    if (engine::Entity* list = scroll.Get()) list->SetActive(true);
    ShowMyBtn(false);
}

void WeaponSelectionWidget::ShowMyBtn(bool show) {
    // Only the image component is switched here, so the widget's entity stays active while the
    // list is open; the icon is switched as a whole entity.
    if (engine::Image* own = GetComponent<engine::Image>()) own->SetEnabled(show);
    if (engine::Image* icon = weaponIcon.Get()) icon->GetEntity().SetActive(show);
}

void WeaponSelectionWidget::OnWeaponPicked(const std::string& weaponId) {
    if (CharacterMotor* character = CharacterMotor::Local()) character->SelectWeapon(weaponId);
    // The list is hidden and its buttons are not destroyed here, so the button whose click is
    // being handled isn't removed by this method; the next RebuildList does that. The list closes
    // even when there is no local character to arm.
    if (engine::Entity* list = scroll.Get()) list->SetActive(false);
    ShowMyBtn(true);
}

void WeaponSelectionWidget::RebuildList() {
    // The old buttons go first, so when there is no character, weapon manager or content to fill,
    // the list is left empty rather than out of date.
    for (auto& btn : btns)
        if (engine::Entity* old = btn.Get()) engine::Destroy(old);
    btns.clear();
    CharacterMotor* character = CharacterMotor::Local();
    PlayerWeaponManager* weapons = character ? character->playerWeaponManager.Get() : nullptr;
    engine::Transform* content = scollContent.Get();
    if (!weapons || !content) return;
    for (const auto& ref : weapons->ActiveGuns) {
        BaseWeaponScript* gun = ref.Get();
        ShopItem* item = gun ? gun->myShopItem() : nullptr;
        // An empty slot or a gun without a shop item gets no button: three entries with one empty
        // give two buttons.
        if (!item) continue;
        engine::InstantiateParams params;
        params.parent = content;
        engine::Entity* btn =
            GetWorld().InstantiateTemplate(weaponSelectionButtonPrefab.Name(), params);
        if (!btn) {
            engine::Log::Error("WeaponSelectionWidget: no weapon button template " +
                               weaponSelectionButtonPrefab.Name());
            // Every gun uses the same template, so the loop ends at the first failure with one
            // error instead of one per gun.
            return;
        }
        // The scale is set outright, so the button has a local scale of 1 whatever the template or
        // the parenting gave it.
        btn->GetTransform().SetLocalScale({1, 1, 1});
        btn->name = item->id;
        engine::Transform* iconSlot = btn->GetTransform().Find("Icon");
        // A template without an "Icon" child shows the picture on the button's own image.
        engine::Image* image = iconSlot ? iconSlot->GetEntity().GetComponent<engine::Image>()
                                        : btn->GetComponent<engine::Image>();
        if (image) {
            image->sprite = item->icon;
            image->SetEnabled(static_cast<bool>(item->icon));
        }
        // A gun without a picture is named instead.
        if (engine::Transform* label = item->icon ? nullptr : btn->GetTransform().Find("Label")) {
            label->GetEntity().SetActive(true);
            std::string name = item->id;
            // An id like "heavy_gun" becomes "heavy gun" before it goes to ShownText together with
            // the name key.
            std::replace(name.begin(), name.end(), '_', ' ');
            name = ShownText(ShopItemNameKey(item->id), name);
            if (auto* text = label->GetEntity().GetComponent<engine::Text>()) text->SetText(name);
        }
        if (engine::Button* button = btn->GetComponent<engine::Button>()) {
            // The click comes long after this loop, so the listener holds a reference it can test
            // and its own copy of the id, not the gun or item pointers.
            engine::Ref<WeaponSelectionWidget> self(this);
            std::string id = item->id;
            button->onClick.AddListener(this, [self, id] {
                if (WeaponSelectionWidget* widget = self.Get()) widget->OnWeaponPicked(id);
            });
        }
        btns.emplace_back(btn);
    }
}

}  // namespace game
