#pragma once
// The shop: one category of the catalogue at a time in a list, the item touched tried on the
// preview character (or a vehicle, pet or bodyguard shown beside it), owned items applied,
// the others bought with coins, and items above the player's level locked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "menu/ProductMode.h"

namespace engine {
class Button;
class Entity;
class Text;
class Transform;
}  // namespace engine

namespace game {

class NotEnoughMoneyPanel;
class PlayerShopPreview;
class ShopItem;
class ShopItemButton;

class ShopController : public engine::Component {
    TR_COMPONENT(ShopController, engine::Component)
public:
    static inline engine::Instance<ShopController> instance;

    ProductMode productMode = ProductMode::Skins;
    engine::Ref<engine::Transform> scrollViewContent;
    engine::TemplateRef ShopItemButtonPrefab;
    std::vector<engine::Ref<ShopItemButton>> shopItemButtons;
    std::vector<engine::Ref<ShopItem>> tempList;
    engine::Ref<PlayerShopPreview> playerShopPreview;
    engine::Ref<engine::Button> BuyButton;
    engine::Ref<engine::Button> ApplyButton;
    engine::Ref<engine::Text> BalanceLabel;
    engine::Ref<engine::Text> PriceLabel;
    engine::Ref<engine::Text> ApplyBtnLabel;
    // In place of Buy and Apply while the item touched opens at a higher level.
    engine::Ref<engine::Text> LockedLabel;
    engine::Ref<ShopItem> lastSelectedShopItem;
    engine::Ref<game::NotEnoughMoneyPanel> NotEnoughMoneyPanel;
    engine::Ref<engine::Transform> shopCarPivot;
    engine::Ref<engine::Transform> shopPetPivot;
    engine::Ref<engine::Transform> shopBogyguardPivot;
    engine::Ref<engine::Entity> shopCarHolder;  // the vehicle or pet shown
    engine::Ref<engine::Entity> guardHolder;    // the bodyguard shown
    engine::Ref<engine::Transform> mainCamPosForGeneralMode;
    engine::Ref<engine::Transform> mainCamPosForVehicleMode;
    engine::Ref<engine::Transform> mainCamPosForGuardMode;
    engine::Ref<engine::Entity> carsCamera;
    engine::Ref<engine::Transform> mainCamera;  // none: the scene's main camera

    static constexpr float kCameraMoveSeconds = 0.4f;

    static void Reflect(engine::TypeBuilder<ShopController>& t);

    void OnBtnChangeMode(ProductMode mode);
    void OnBtnChangeModeIndex(int mode) { OnBtnChangeMode(static_cast<ProductMode>(mode)); }
    void OnShopItemButtonClick(ShopItem* item);
    void OmBuyBtnClick();
    void OmApplyBtnClick();
    // Shows the coin store.
    void OnGoToBankBtnClick();
    void OnCurrencyBalanceChanged(int newVal);
    void CheckIsFirstLaunch();
    void UpdateAfterIAP();
    void OnLeaveShop();
    void WearLast();

    void ApplyLastBoughtParams();
    void ApplyBought();
    void UpdateScrollViewContent();
    void UpdateMainCamPosForThisProductType();
    void DestroyShopCar();
    void DestroyShopGuard();

    // The items of a category, in catalogue order.
    std::vector<ShopItem*> ItemsOf(ProductMode mode);
    bool BuyShown() const;
    bool ApplyShown() const;

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine VehicleShowroom(const ShopItem* item);
    engine::Routine PetShowroom(const ShopItem* item);
    engine::Routine GuardShowroom(const ShopItem* item);
    engine::Routine StandingShowroom(const engine::Entity* original, engine::Transform* pivot,
                                     float scale, engine::Ref<engine::Entity>& holder);
    engine::Entity* Showroom(const engine::Entity* original, engine::Transform* pivot,
                             float scale, engine::Ref<engine::Entity>& holder);
    void ShowPreviewCharacter(bool shown);
    void ShowButtons(bool buy, bool apply);
    void WriteBalance();
    engine::Transform* MainCamera();
};

}  // namespace game
