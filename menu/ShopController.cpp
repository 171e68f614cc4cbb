/*
 * Runs the shop: it lists the items of one category, previews the one clicked, and buys or applies
 * it. productMode selects the category and lastSelectedShopItem the entry, and the preview, price,
 * buttons and camera follow from these two. Clothes and guns are tried on by the preview
 * character, while vehicles, pets and bodyguards appear as copies on a pivot and hide that
 * character. Those copies live in shopCarHolder and guardHolder, and the character returns once
 * both are empty. Buying goes through LocalStore, and the choice of what to wear is kept by
 * StorageController.
 */
#include "menu/ShopController.h"

#include <string>

#include "core/AnaliticsManager.h"
#include "core/DataModel.h"
#include "core/GeneralUtils.h"
#include "core/InventoryItem.h"
#include "core/ShopItem.h"
#include "core/StatisticsManager.h"
#include "core/StorageController.h"
#include "engine/core/Entity.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/FirstLaunchLoadout.h"
#include "menu/LocalStore.h"
#include "menu/NotEnoughMoneyPanel.h"
#include "menu/PlayerShopPreview.h"
#include "menu/ShopCatalogue.h"
#include "menu/ScreenManager.h"
#include "menu/ShopItemButton.h"
#include "vehicles/Vehicle.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(ShopController)

void ShopController::Reflect(engine::TypeBuilder<ShopController>& t) {
    t.Field("productMode", &ShopController::productMode)
        .Field("scrollViewContent", &ShopController::scrollViewContent)
        .Field("ShopItemButtonPrefab", &ShopController::ShopItemButtonPrefab)
        .Field("playerShopPreview", &ShopController::playerShopPreview)
        .Field("BuyButton", &ShopController::BuyButton)
        .Field("ApplyButton", &ShopController::ApplyButton)
        .Field("BalanceLabel", &ShopController::BalanceLabel)
        .Field("PriceLabel", &ShopController::PriceLabel)
        .Field("ApplyBtnLabel", &ShopController::ApplyBtnLabel)
        .Field("LockedLabel", &ShopController::LockedLabel)
        .Field("NotEnoughMoneyPanel", &ShopController::NotEnoughMoneyPanel)
        .Field("shopCarPivot", &ShopController::shopCarPivot)
        .Field("shopPetPivot", &ShopController::shopPetPivot)
        .Field("shopBogyguardPivot", &ShopController::shopBogyguardPivot)
        .Field("mainCamPosForGeneralMode", &ShopController::mainCamPosForGeneralMode)
        .Field("mainCamPosForVehicleMode", &ShopController::mainCamPosForVehicleMode)
        .Field("mainCamPosForGuardMode", &ShopController::mainCamPosForGuardMode)
        .Field("carsCamera", &ShopController::carsCamera)
        .Field("mainCamera", &ShopController::mainCamera)
        .Method("OnBtnChangeMode", &ShopController::OnBtnChangeModeIndex)
        .Method("OmBuyBtnClick", &ShopController::OmBuyBtnClick)
        .Method("OmApplyBtnClick", &ShopController::OmApplyBtnClick)
        .Method("OnGoToBankBtnClick", &ShopController::OnGoToBankBtnClick)
        .Method("OnLeaveShop", &ShopController::OnLeaveShop)
        .Method("WearLast", &ShopController::WearLast);
}

namespace {
constexpr const char* kAppliedText = "Applied";
constexpr const char* kApplyText = "Apply";
constexpr const char* kVehiclesLayer = "Vehicles";

void SetShown(engine::Component* c, bool shown) {
    // A null component is ignored, so the labels and buttons may be left unassigned in the scene.
    if (c) c->GetEntity().SetActive(shown);
}

bool Shown(const engine::Component* c) {
    // Looks at the entity's own flag only: a button reads as shown even while a parent of it is
    // hidden.
    return c && c->GetEntity().ActiveSelf();
}

// The categories whose items the preview character tries on and the player then wears or
// carries: how the preview shows one, and the stored choice it becomes.
struct Wearable {
    // Called with the item's shop id when an entry is clicked; nothing is stored at this point.
    void (PlayerShopPreview::*tryOn)(std::string_view);
    // Called with the same id from ApplyBought, so only an applied item becomes the stored choice.
    void (StorageController::*choose)(std::string_view);
};

// Null means the category is not worn, and callers use it to choose the showroom path. The entries
// are static, so the returned pointer stays valid. Both weapon modes share one entry, and so do
// both skin modes: applying an item from either replaces the same stored choice.
const Wearable* WearableOf(ProductMode mode) {
    static const Wearable gun{&PlayerShopPreview::WearWeapons, &StorageController::SetSelectedGun};
    static const Wearable skin{&PlayerShopPreview::ApplySkin, &StorageController::SetSelectedSkin};
    static const Wearable hat{&PlayerShopPreview::WearHat, &StorageController::SetSelectedHat};
    static const Wearable shoes{&PlayerShopPreview::WearShoes, &StorageController::SetSelectedShoes};
    static const Wearable eyes{&PlayerShopPreview::WearEyes, &StorageController::SetSelectedEyes};
    static const Wearable smile{&PlayerShopPreview::WearSmile, &StorageController::SetSelectedSmile};
    switch (mode) {
        case ProductMode::WeaponsCat1:
        case ProductMode::WeaponsCat2:
            return &gun;
        case ProductMode::Skins:
        case ProductMode::Skins2:
            return &skin;
        case ProductMode::Hats:
            return &hat;
        case ProductMode::Shoes:
            return &shoes;
        case ProductMode::Eyes:
            return &eyes;
        case ProductMode::Smiles:
            return &smile;
        default:
            return nullptr;  // vehicles, pets and bodyguards are shown beside the character
    }
}
}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------

void ShopController::OnCreate() {
    instance = this;
}

void ShopController::Start() {
    // Registered under `this`, the key by which OnDestroy removes it. The lambda uses the
    // controller, so it must not stay on the list longer than the controller lives.
    LocalStore::CurrencyBalanceChanged->Add(this, [this](int balance) {
        OnCurrencyBalanceChanged(balance);
    });
    // The shop opens on skins whatever productMode was set in the scene. It has to be set before
    // the list is built from it.
    productMode = ProductMode::Skins;
    UpdateScrollViewContent();
    ShowButtons(false, false);
    StorageController* storage = StorageController::instance;
    // On a first launch the preview is left alone here; CheckIsFirstLaunch dresses it after giving
    // the starting loadout.
    if (storage && !storage->IsFirstLaunch()) ApplyLastBoughtParams();
}

void ShopController::OnDestroy() {
    LocalStore::CurrencyBalanceChanged->RemoveAll(this);
}

// ---- the list ---------------------------------------------------------------------------------

std::vector<ShopItem*> ShopController::ItemsOf(ProductMode mode) {
    PlayerShopPreview* preview = playerShopPreview.Get();
    // The guns on sale are those of the preview character's weapon manager, so without a preview
    // the weapon categories are empty.
    return ShopCatalogue::ItemsOf(mode, preview ? preview->weapons.Get() : nullptr);
}

void ShopController::UpdateScrollViewContent() {
    // A button may already be gone, in which case its reference is empty and is skipped. The
    // references are cleared before the new buttons are added.
    for (auto& button : shopItemButtons)
        if (ShopItemButton* b = button.Get()) GetWorld().Destroy(&b->GetEntity());
    shopItemButtons.clear();
    tempList.clear();
    // Filled even when no buttons can be made, because OnBtnChangeMode takes its first showroom
    // item from this list and not from the buttons.
    for (ShopItem* item : ItemsOf(productMode)) tempList.emplace_back(item);

    const engine::Entity* prefab = ShopItemButtonPrefab.Empty() ? nullptr : ShopItemButtonPrefab.Get();
    engine::Transform* content = scrollViewContent.Get();
    if (prefab && content) {
        for (const auto& ref : tempList) {
            // The click handler below keeps this raw pointer, so the item must live as long as its
            // button. Items belong to templates or to the preview's guns, not to the shop.
            ShopItem* item = ref.Get();
            engine::InstantiateParams params;
            params.parent = content;
            engine::Entity* e = GetWorld().Instantiate(*prefab, params);
            ShopItemButton* button = e ? e->GetComponent<ShopItemButton>() : nullptr;
            if (!button) continue;
            e->GetTransform().SetLocalScale(engine::Vec3::One());
            // Named after the item, so that a script or a test can click the one it means.
            e->name = item->id;
            if (engine::Button* click = button->ClickTarget())
                click->onClick.AddListener(this, [this, item] { OnShopItemButtonClick(item); });
            button->SetData(item);
            shopItemButtons.emplace_back(button);
        }
    }
    // Nothing in the new list is touched yet: no price or note of an item no longer shown.
    if (engine::Text* price = PriceLabel.Get()) price->SetText("");
    SetShown(LockedLabel.Get(), false);
    ShowButtons(false, false);
    // Written here too, as the balance event reports only changes and a fresh list needs the
    // current number.
    WriteBalance();
}

// ---- categories and selection -----------------------------------------------------------------

void ShopController::OnBtnChangeMode(ProductMode mode) {
    // Set first: the list, the way an item is previewed and the camera pose are all chosen from
    // it.
    productMode = mode;
    UpdateScrollViewContent();
    ApplyLastBoughtParams();
    // Keeps only the showroom copy that fits the new mode. Vehicles drops the guard and keeps the
    // car, Bodyguards drops the car and keeps the guard, and the other modes drop both, which
    // brings the character back.
    if (mode != ProductMode::Vehicles) {
        DestroyShopCar();
        if (mode != ProductMode::Bodyguards) DestroyShopGuard();
    } else {
        DestroyShopGuard();
    }
    UpdateMainCamPosForThisProductType();
    bool showroom = IsShowroomMode(mode);
    // A showroom would be bare until a click, so its first item is chosen at once. Wearable
    // categories wait for the player, with the buttons hidden until then.
    if (showroom && !tempList.empty()) OnShopItemButtonClick(tempList.front().Get());
    if (engine::Entity* camera = carsCamera.Get()) camera->SetActive(showroom);
}

void ShopController::OnShopItemButtonClick(ShopItem* item) {
    lastSelectedShopItem = item;
    // The player sees which entry the preview, the price and the buttons are about.
    for (auto& button : shopItemButtons)
        if (ShopItemButton* b = button.Get()) b->Select(item && b->item.Get() == item);
    if (!item) return;
    const std::string& id = item->id;
    if (const Wearable* wearable = WearableOf(productMode)) {
        // `->` binds tighter than `->*`, so this reads tryOn from the entry and calls it on the
        // preview.
        if (PlayerShopPreview* preview = playerShopPreview.Get()) (preview->*wearable->tryOn)(id);
    } else if (productMode == ProductMode::Pets) {
        StartRoutine(PetShowroom(item), "PetShowroom");
    } else if (productMode == ProductMode::Bodyguards) {
        StartRoutine(GuardShowroom(item), "GuardShowroom");
    } else {
        // Vehicles and OtherVehicles both end up here, since the other modes were taken by the
        // branches above.
        StartRoutine(VehicleShowroom(item), "VehicleShowroom");
    }
    // Pets count as vehicle-like because their copy is held in shopCarHolder. Clearing the car for
    // them would remove the pet just chosen.
    bool vehicleLike = productMode == ProductMode::Vehicles || productMode == ProductMode::Pets ||
                       productMode == ProductMode::OtherVehicles;
    if (vehicleLike) {
        DestroyShopGuard();
    } else {
        DestroyShopCar();
        // For wearable items both holders are emptied, and that is what makes the preview
        // character visible again to try them on.
        if (productMode != ProductMode::Bodyguards) DestroyShopGuard();
    }
    if (engine::Text* price = PriceLabel.Get()) price->SetText(std::to_string(item->price));
    if (item->IsBought()) {
        ShowButtons(false, true);
        // Put back to "Apply" on each selection, because ApplyBought leaves the shared label
        // reading "Applied".
        if (engine::Text* label = ApplyBtnLabel.Get()) label->SetText(kApplyText);
    } else {
        ShowButtons(true, false);
    }
    // Comes after the bought test and overrides it. A locked item with openingLevel 5 has neither
    // button, and its note reads "Opens at level 5".
    if (item->IsLocked()) ShowButtons(false, false);
    if (engine::Text* note = LockedLabel.Get()) {
        note->SetText("Opens at level " + std::to_string(item->openingLevel));
        SetShown(note, item->IsLocked());
    }
    UpdateMainCamPosForThisProductType();
}

// ---- buying and applying ----------------------------------------------------------------------

void ShopController::OmBuyBtnClick() {
    ShopItem* item = lastSelectedShopItem.Get();
    if (!item) return;
    // The buttons already keep these out of reach; a purchase never goes through for them.
    if (item->IsBought() || item->IsLocked()) return;
    if (LocalStore::BuyItem(*item)) {
        // A purchase is put to use at once: ApplyBought stores it as the choice where the category
        // has one and sets the label to "Applied" on the button shown next.
        ApplyBought();
        ShowButtons(false, true);
        // Experience and the analytics entry are given only after BuyItem has succeeded, so a
        // refused purchase earns nothing.
        StatisticsManager::AddExp(item->experience);
        AnaliticsManager::LogBuyGood(item->id);
        engine::Log::Info("Bought " + item->id);
    } else {
        engine::Log::Info("not enough clistals");
        // The member NotEnoughMoneyPanel hides the class of the same name inside this class, so
        // the type needs its `game::` prefix.
        if (game::NotEnoughMoneyPanel* panel = NotEnoughMoneyPanel.Get()) panel->Show();
    }
}

void ShopController::OnGoToBankBtnClick() {
    // Going through ShowScreen records the open screen as the bank's way back, so Back returns to
    // it.
    if (ScreenManager* manager = ScreenManager::instance) manager->ShowScreen(manager->bankScreen.Get());
}

void ShopController::OmApplyBtnClick() {
    ShopItem* item = lastSelectedShopItem.Get();
    // Only what is owned can be worn or carried.
    if (!item || !item->IsBought()) return;
    ApplyBought();
}

// Works on the current selection and does not check ownership itself: the callers do that or have
// just completed the purchase.
void ShopController::ApplyBought() {
    ShopItem* item = lastSelectedShopItem.Get();
    StorageController* storage = StorageController::instance;
    if (!item || !storage) return;
    // Vehicles, pets and bodyguards store no choice: owning them is enough, and the sandbox and
    // the bodyguard list offer them.
    if (const Wearable* wearable = WearableOf(productMode)) (storage->*wearable->choose)(item->id);
    if (engine::Text* label = ApplyBtnLabel.Get()) label->SetText(kAppliedText);
}

void ShopController::OnCurrencyBalanceChanged(int newVal) {
    if (engine::Text* label = BalanceLabel.Get()) label->SetText(std::to_string(newVal));
}

void ShopController::WriteBalance() {
    OnCurrencyBalanceChanged(LocalStore::currencyBalance());
}

// Brings the shop up to date after a purchase made outside OmBuyBtnClick. If the selected item now
// counts as bought, it is applied at once, as after a normal buy; with no selection only the
// balance is rewritten.
void ShopController::UpdateAfterIAP() {
    WriteBalance();
    ShopItem* item = lastSelectedShopItem.Get();
    if (!item) return;
    bool bought = item->IsBought();
    ShowButtons(!bought, bought);
    if (bought) ApplyBought();
}

void ShopController::CheckIsFirstLaunch() {
    PlayerShopPreview* preview = playerShopPreview.Get();
    // The loadout is given first, so that the preview is then dressed with it.
    GiveFirstLaunchLoadout(preview ? preview->weapons.Get() : nullptr);
    ApplyLastBoughtParams();
}

void ShopController::ApplyLastBoughtParams() {
    if (PlayerShopPreview* preview = playerShopPreview.Get()) preview->WealLastClothing();
}

void ShopController::OnLeaveShop() {
    DestroyShopCar();
    DestroyShopGuard();
}

void ShopController::WearLast() {
    ApplyLastBoughtParams();
}

void ShopController::ShowButtons(bool buy, bool apply) {
    // The buttons are set independently, but callers never ask for both: it is Buy, Apply or
    // neither.
    SetShown(BuyButton.Get(), buy);
    SetShown(ApplyButton.Get(), apply);
}

bool ShopController::BuyShown() const {
    return Shown(BuyButton.Get());
}

bool ShopController::ApplyShown() const {
    return Shown(ApplyButton.Get());
}

// ---- camera -----------------------------------------------------------------------------------

engine::Transform* ShopController::MainCamera() {
    // A transform assigned in the scene wins over the engine's main camera; with neither the
    // result is null and the camera code does nothing.
    if (engine::Transform* t = mainCamera.Get()) return t;
    engine::Camera* camera = engine::Camera::Main();
    return camera ? &camera->GetTransform() : nullptr;
}

void ShopController::UpdateMainCamPosForThisProductType() {
    engine::Transform* pose = mainCamPosForGeneralMode.Get();
    // Has to name the same modes as vehicleLike in OnShopItemButtonClick, or the camera would look
    // at a pivot other than the one in use.
    if (productMode == ProductMode::Vehicles || productMode == ProductMode::Pets ||
        productMode == ProductMode::OtherVehicles)
        pose = mainCamPosForVehicleMode.Get();
    else if (productMode == ProductMode::Bodyguards)
        pose = mainCamPosForGuardMode.Get();
    engine::Transform* camera = MainCamera();
    if (!pose || !camera) return;
    // The rotation jumps to the new pose at once, and only the position glides.
    camera->SetRotation(pose->Rotation());
    // Ends the previous glide first. Choosing entries quickly calls this again before a move is
    // over, and two moves would pull the camera to different places.
    engine::Tweens::KillAll(*camera);
    engine::Tweens::Move(*camera, pose->Position(), kCameraMoveSeconds);
}

// ---- showrooms --------------------------------------------------------------------------------

void ShopController::ShowPreviewCharacter(bool shown) {
    if (PlayerShopPreview* preview = playerShopPreview.Get()) preview->GetEntity().SetActive(shown);
}

// The preview character comes back once nothing else stands in its place: removing the
// bodyguard while a vehicle is on show keeps it hidden.
void ShopController::DestroyShopCar() {
    if (engine::Entity* shown = shopCarHolder.Get()) GetWorld().Destroy(shown);
    shopCarHolder = nullptr;
    // Runs even if there was no car to remove, so a call with both holders empty still brings the
    // character back. With a guard on show the character stays hidden.
    if (!guardHolder) ShowPreviewCharacter(true);
}

void ShopController::DestroyShopGuard() {
    if (engine::Entity* shown = guardHolder.Get()) GetWorld().Destroy(shown);
    guardHolder = nullptr;
    if (!shopCarHolder) ShowPreviewCharacter(true);
}

engine::Entity* ShopController::Showroom(const engine::Entity* original, engine::Transform* pivot,
                                         float scale, engine::Ref<engine::Entity>& holder) {
    // The character and the copy would stand in the same view, so it is hidden before anything is
    // created; DestroyShopCar or DestroyShopGuard shows it again.
    ShowPreviewCharacter(false);
    if (engine::Entity* old = holder.Get()) GetWorld().Destroy(old);
    // Emptied before the checks below, so a failed showroom leaves no reference to the old copy.
    holder = nullptr;
    if (!original || !pivot) return nullptr;
    engine::InstantiateParams params;
    params.position = pivot->Position();
    params.rotation = pivot->Rotation();
    // On show only: nothing drives, walks, fights or streams itself over the network.
    params.beforeCreate = [](engine::Entity& copy) {
        // Done in beforeCreate, on the copy alone, so the scripts are already off when it comes to
        // life and the original keeps its settings.
        for (Vehicle* v : copy.GetComponentsInChildren<Vehicle>(true)) v->SetEnabledFlag(false);
        for (auto* c : copy.GetComponentsInChildren<engine::CharacterController>(true))
            c->SetEnabledFlag(false);
    };
    engine::Entity* shown = GetWorld().Instantiate(*original, params);
    if (!shown) return nullptr;
    for (auto* body : shown->GetComponentsInChildren<engine::Rigidbody>(true))
        body->SetKinematic(true);
    shown->GetTransform().SetParent(pivot, true);
    // Set after parenting, so zero means exactly on the pivot and the scale is relative to it. A
    // scaleForShop of 0.5 gives a local scale of 0.5 on each axis.
    shown->GetTransform().SetLocalPosition({});
    shown->GetTransform().SetLocalScale(engine::Vec3::One() * scale);
    // Recorded only for a finished copy: a filled holder is what tells the Destroy methods to keep
    // the character hidden.
    holder = shown;
    return shown;
}

engine::Routine ShopController::VehicleShowroom(const ShopItem* item) {
    DataModel* catalogue = DataModel::instance;
    const engine::Entity* vehicle = catalogue ? catalogue->GetInvObjectByShopId(item->id) : nullptr;
    // The item is last used here, before the wait, so the rest of the routine does not depend on
    // it still existing.
    engine::Entity* shown = Showroom(vehicle, shopCarPivot.Get(), item->scaleForShop, shopCarHolder);
    if (!shown) co_return;
    // Another click may replace the copy during the wait, so it is held through a Ref and checked
    // again afterwards instead of keeping the raw pointer.
    engine::Ref<engine::Entity> kept(shown);
    co_await engine::NextFrame();
    // A body woken by its first step would have moved it off the pivot.
    if (engine::Entity* e = kept.Get()) {
        for (auto* body : e->GetComponentsInChildren<engine::Rigidbody>(true)) body->SetKinematic(true);
        e->GetTransform().SetLocalPosition({});
    }
}

engine::Routine ShopController::PetShowroom(const ShopItem* item) {
    DataModel* catalogue = DataModel::instance;
    const engine::Entity* pet = catalogue ? catalogue->GetPetByShopId(item->id) : nullptr;
    // Stored in shopCarHolder, so a pet and a vehicle replace each other and are cleared together.
    // This is a plain function: the item is read now and only its values go into the routine.
    return StandingShowroom(pet, shopPetPivot.Get(), item->scaleForShop, shopCarHolder);
}

engine::Routine ShopController::GuardShowroom(const ShopItem* item) {
    DataModel* catalogue = DataModel::instance;
    const engine::Entity* guard = catalogue ? catalogue->GetGuardByShopId(item->id) : nullptr;
    // Guards have a holder of their own, which lets OnBtnChangeMode clear the car and keep the
    // guard.
    return StandingShowroom(guard, shopBogyguardPivot.Get(), item->scaleForShop, guardHolder);
}

// Pets and bodyguards stand on their pivot on the vehicles' layer, their behaviour off.
engine::Routine ShopController::StandingShowroom(const engine::Entity* original,
                                                 engine::Transform* pivot, float scale,
                                                 engine::Ref<engine::Entity>& holder) {
    // `holder` is a reference kept by a coroutine. It is bound to a member of this controller, not
    // to a local, so it does not dangle when the calling function returns.
    engine::Entity* shown = Showroom(original, pivot, scale, holder);
    if (!shown) co_return;
    int layer = engine::Layers::NameToLayer(kVehiclesLayer);
    // A negative index means the project has no such layer; the copy then keeps the layers it came
    // with.
    if (layer >= 0) GeneralUtils::SetLayerRecursively(*shown, layer);
    engine::Ref<engine::Entity> kept(shown);
    co_await engine::NextFrame();
    // Puts the copy back on its pivot after its first frame, in case that frame moved it; a copy
    // replaced meanwhile is skipped.
    if (engine::Entity* e = kept.Get()) e->GetTransform().SetLocalPosition({});
}

}  // namespace game
