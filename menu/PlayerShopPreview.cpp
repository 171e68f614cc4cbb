/*
 * Dresses the menu character from the stored selections and passes try-ons to its
 * PlayerClothingManager. Start fills in references that were not bound by searching the children,
 * then wears the stored choice unless this is the first launch. Hats, shoes, eyes and smiles pass
 * through a catalogue check, a skin id goes straight on, and a gun is found through the weapon
 * manager. Trying something on writes nothing to storage here.
 */
#include "menu/PlayerShopPreview.h"

#include "core/DataModel.h"
#include "core/StorageController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "menu/PlayerClothingManager.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(PlayerShopPreview)

void PlayerShopPreview::Reflect(engine::TypeBuilder<PlayerShopPreview>& t) {
    t.Field("playerClothingManager", &PlayerShopPreview::playerClothingManager)
        .Field("animator", &PlayerShopPreview::animator)
        .Field("weapons", &PlayerShopPreview::weapons)
        .Method("WealLastClothing", &PlayerShopPreview::WealLastClothing)
        .Method("SenAnimStateForShop", &PlayerShopPreview::SenAnimStateForShop)
        .Method("SenAnimStateForMainMenu", &PlayerShopPreview::SenAnimStateForMainMenu);
}

// Looks the component up on first use and keeps it, so the wearing methods do not depend on Start
// having run.
PlayerClothingManager* PlayerShopPreview::Clothing() {
    if (!playerClothingManager)
        playerClothingManager = GetEntity().GetComponentInChildren<PlayerClothingManager>(true);
    return playerClothingManager.Get();
}

void PlayerShopPreview::Start() {
    if (!animator) animator = GetEntity().GetComponentInChildren<engine::Animator>(true);
    if (!weapons) weapons = GetEntity().GetComponentInChildren<PlayerWeaponManager>(true);
    StorageController* storage = StorageController::instance;
    if (storage && !storage->IsFirstLaunch()) WealLastClothing();
}

void PlayerShopPreview::WealLastClothing() {
    StorageController* storage = StorageController::instance;
    if (!storage) return;
    // The skin goes first: the hat, eyes and smile that follow are accepted or refused by the
    // flags of the skin worn at that moment.
    ApplySkin(storage->SelectedSkin());
    WearHat(storage->SelectedHat());
    WearShoes(storage->SelectedShoes());
    WearWeapons(storage->SelectedGun());
    WearEyes(storage->SelectedEyes());
    WearSmile(storage->SelectedSmile());
}

void PlayerShopPreview::ApplySkin(std::string_view skinId) {
    if (PlayerClothingManager* c = Clothing()) c->ApplySkin(skinId);
}

namespace {
using Catalogue = std::map<std::string, engine::TemplateRef, std::less<>>;

// Accessories are looked up by id in the catalogue; an id that names nothing (nothing chosen
// yet, an item since removed) leaves the piece as it is.
void WearKnown(PlayerClothingManager* clothes, const Catalogue DataModel::*list,
               void (PlayerClothingManager::*wear)(std::string_view), std::string_view id) {
    DataModel* catalogue = DataModel::instance;
    // `list` selects the dictionary and `wear` the method, so one check serves four kinds of
    // accessory. The type of `wear` picks the string_view overloads over the int ones, and
    // std::less<> lets count take a string_view without building a string.
    if (clothes && catalogue && (catalogue->*list).count(id)) (clothes->*wear)(id);
}
}  // namespace

void PlayerShopPreview::WearHat(std::string_view hatId) {
    WearKnown(Clothing(), &DataModel::HatsDic, &PlayerClothingManager::WearHat, hatId);
}

void PlayerShopPreview::WearShoes(std::string_view id) {
    WearKnown(Clothing(), &DataModel::ShoesDic, &PlayerClothingManager::WearShoes, id);
}

void PlayerShopPreview::WearEyes(std::string_view eyesId) {
    WearKnown(Clothing(), &DataModel::EyesDic, &PlayerClothingManager::WearEyes, eyesId);
}

void PlayerShopPreview::WearSmile(std::string_view smileId) {
    WearKnown(Clothing(), &DataModel::SmilesDic, &PlayerClothingManager::WearSmile, smileId);
}

BaseWeaponScript* PlayerShopPreview::GunById(std::string_view id) {
    if (!weapons) weapons = GetEntity().GetComponentInChildren<PlayerWeaponManager>(true);
    PlayerWeaponManager* manager = weapons.Get();
    return manager && !id.empty() ? manager->GetGunById(id) : nullptr;
}

void PlayerShopPreview::WearWeapons(std::string_view weaponId) {
    PlayerClothingManager* c = Clothing();
    BaseWeaponScript* gun = GunById(weaponId);
    // An empty or unknown id stops here, before the clothing manager destroys the gun now in the
    // hand.
    if (!c || !gun) return;
    // The copy is for show: it must never fire, count ammunition or take input.
    c->WearWeapons(&gun->GetEntity(), [](engine::Entity& copy) {
        for (BaseWeaponScript* script : copy.GetComponentsInChildren<BaseWeaponScript>(true))
            script->SetEnabledFlag(false);
    });
    // Read from the manager's gun, not the copy; an index of 3 reaches the animator as 3.0.
    if (engine::Animator* a = animator.Get()) a->SetFloat("WeaponIndex", static_cast<float>(gun->weaponIndexForAnimator));
}

// The shop and the main menu share one pose, so both public methods end here.
void PlayerShopPreview::SetAnimState() {
    if (engine::Animator* a = animator.Get()) {
        a->SetFloat("ActionID", 1);
        a->SetFloat("RunDir", 1);
    }
}

void PlayerShopPreview::SenAnimStateForShop() {
    SetAnimState();
}

void PlayerShopPreview::SenAnimStateForMainMenu() {
    SetAnimState();
}

}  // namespace game
