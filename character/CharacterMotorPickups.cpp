// What the character's trigger volume touches: ammunition, weapons and hearts lying about, and
// the sensor volumes of vehicles. Every client removes its own copy of a pickup when any
// character touches it there; only the owner's client grants the heal and the weapon.
#include <string_view>

#include "character/CharacterMotor.h"
#include "character/ICharacterWindow.h"
#include "character/IVehicle.h"
#include "core/DamageReciver2.h"
#include "core/ShopItem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

namespace {
constexpr std::string_view kAmmo = "Ammo";
constexpr std::string_view kPickupGun = "PickupGun";
constexpr std::string_view kLife = "Life";
constexpr std::string_view kCarSensor = "CarSensTrigger";
// Sensors of vehicles that offer only a free driver's seat.
constexpr std::string_view kSeatSensors[] = {"MotoSensTrigger", "HeliSensTrigger",
                                             "HorseSensTrigger", "PlaneSensTrigger"};

bool IsSeatSensor(const engine::Entity& e) {
    for (std::string_view tag : kSeatSensors)
        if (e.CompareTag(tag)) return true;
    return false;
}

bool IsAnySensor(const engine::Entity& e) {
    return e.CompareTag(kCarSensor) || IsSeatSensor(e);
}
}  // namespace

void CharacterMotor::PlayBonusSound(const engine::AssetRef<engine::AudioClip>& clip) {
    engine::AudioSource* source = BonusAudioSource.Get();
    if (source && !clip.Name().empty()) source->PlayOneShot(clip.Name());
}

IVehicle* CharacterMotor::SensorVehicle(engine::Collider& sensor, bool needsFreeSeat) const {
    IVehicle* car = sensor.GetEntity().GetComponentInParent<IVehicle>(true);
    if (!car || (needsFreeSeat && !car->AreFreeForSitting())) return nullptr;
    return car;
}

void CharacterMotor::OnTriggerEnter(engine::Collider& other) {
    engine::Entity& pickup = other.GetEntity();
    // Both the trigger volume and the capsule may touch the same pickup in one step.
    if (pickup.IsDestroyRequested()) return;
    engine::World& world = GetWorld();
    if (pickup.CompareTag(kAmmo)) {
        BaseWeaponScript* gun = CurrentWeapon();
        bool taken = gun && gun->OnFindAmmo();
        if (IsMine() && !taken) return;
        world.Destroy(&pickup);
        PlayBonusSound(bonusSounds.ammo);
    } else if (pickup.CompareTag(kPickupGun)) {
        if (IsMine()) {
            ShopItem* item = pickup.GetComponentInParent<ShopItem>(true);
            PlayerWeaponManager* manager = playerWeaponManager.Get();
            if (item && manager) manager->PickupThisGun(item->id);
        }
        world.Destroy(&pickup);
    } else if (pickup.CompareTag(kLife)) {
        if (!IsMine()) {
            world.Destroy(&pickup);
            return;
        }
        // A nearly healthy character eats the heart without a heal.
        if (playerInfo.max_hp - playerInfo.hitPoints > kHeartThreshold) {
            if (auto* receiver = GetEntity().GetComponent<DamageReciver2>()) {
                receiver->Heal(kHeartHeal);
            } else {
                ApplyHeal(kHeartHeal);
            }
        }
        world.Destroy(&pickup);
        PlayBonusSound(bonusSounds.lifeHeart);
    } else if (IsAnySensor(pickup)) {
        if (!IsMine() || SensorContacts(other)++ > 0) return;
        IVehicle* car = SensorVehicle(other, IsSeatSensor(pickup));
        if (!car) return;
        if (ICharacterWindow* window = ICharacterWindow::current->Get()) window->ShowGetInCarBtn();
        triggerdCar = car;
    }
}

int& CharacterMotor::SensorContacts(engine::Collider& sensor) {
    std::erase_if(sensorContacts_, [](const auto& entry) { return !entry.first; });
    for (auto& entry : sensorContacts_)
        if (entry.first.Get() == &sensor) return entry.second;
    return sensorContacts_.emplace_back(&sensor, 0).second;
}

void CharacterMotor::OnTriggerExit(engine::Collider& other) {
    if (!IsMine() || !IsAnySensor(other.GetEntity())) return;
    int& contacts = SensorContacts(other);
    if (contacts > 0 && --contacts > 0) return;
    // The remembered vehicle stays: the get-out button still needs it.
    if (ICharacterWindow* window = ICharacterWindow::current->Get()) window->HideGetInCarBtn();
}

}  // namespace game
