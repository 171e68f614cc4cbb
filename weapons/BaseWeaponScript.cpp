/*
 * Turns the shot events of an attack into bullets from the weapons pool and moves rounds between
 * the reserve and the magazine. Start comes first: it finds the owner's view, on which credit,
 * aiming and display depend, and fills the magazine. StartShooting sets up the sound and animation
 * of a burst; PushBullet then fires through CreateBullet or, on an empty magazine, goes to Reload.
 * Reload only begins the wait, and OnReloadFinished moves the rounds and may resume the burst. One
 * audio source serves shots, dry clicks and reloads, so its clip and loop flag are switched
 * between them.
 */
#include "weapons/BaseWeaponScript.h"

#include <algorithm>

#include "core/ShopItem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkView.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"
#include "weapons/BaseBulletScript.h"
#include "weapons/IAttackAnimation.h"
#include "weapons/IShootable.h"
#include "weapons/IWeaponWindow.h"
#include "weapons/PlayerWeaponManager.h"
#include "weapons/WeaponsPoolManager.h"

namespace game {

TR_REGISTER_COMPONENT(BaseWeaponScript)

using engine::Quat;
using engine::Vec3;

void BaseWeaponScript::Reflect(engine::TypeBuilder<BaseWeaponScript>& t) {
    using W = BaseWeaponScript;
    // player is not registered here, because FindOwner looks it up when the gun starts.
    t.Field("weaponClass", &W::weaponClass)
        .Field("weaponMenuCategory", &W::weaponMenuCategory)
        .Field("weaponIndexForAnimator", &W::weaponIndexForAnimator)
        .Field("bulletType", &W::bulletType)
        .Field("shootBtnMode", &W::shootBtnMode)
        .Field("bulletDamage", &W::bulletDamage)
        .Field("bulletPivots", &W::bulletPivots)
        .Field("shootType", &W::shootType)
        .Field("hasSniperMode", &W::hasSniperMode)
        .Field("parentNetworkView", &W::parentNetworkView)
        .Field("ammo", &W::ammo)
        .Field("magazineCapacity", &W::magazineCapacity)
        .Field("totalAmmoCount", &W::totalAmmoCount)
        .Field("findedAmmoBonusCount", &W::findedAmmoBonusCount)
        .Field("shootSound", &W::shootSound)
        .Field("dryFireClip", &W::dryFireClip)
        .Field("shootClip", &W::shootClip)
        .Field("gunFireRenderers", &W::gunFireRenderers)
        .Field("isShooting", &W::isShooting)
        .Field("isLoopSound", &W::isLoopSound)
        .Field("isLoopShooting", &W::isLoopShooting)
        .Field("hasShootCycle", &W::hasShootCycle)
        .Field("shootStartTime", &W::shootStartTime)
        .Field("errorDelta", &W::errorDelta)
        .Field("animator", &W::animator)
        .Field("shootRPCDelegate", &W::shootRPCDelegate)
        .Field("currentBullet", &W::currentBullet)
        .Field("continueSootAfterReload", &W::continueSootAfterReload)
        .Field("muzzleFlash", &W::muzzleFlash)
        .Field("Bullet_Shell_FX", &W::Bullet_Shell_FX)
        .Field("shootedBulletsCount", &W::shootedBulletsCount)
        .Field("isReloading", &W::isReloading)
        .Field("reloadSound", &W::reloadSound)
        .Field("bulletPivot", &W::bulletPivot)
        .Method("OnReloadFinished", &W::OnReloadFinished)
        .Method("Reload", &W::Reload);
}

// ---- the owner ------------------------------------------------------------------------------

void BaseWeaponScript::FindOwner() {
    // A player that is already set is kept. A holder with a view then replaces whatever
    // parentNetworkView held, while a gun without a holder keeps a view assigned beforehand.
    if (!player) player = GetEntity().GetComponentInParent<IMatchCharacter>(true);
    if (IMatchCharacter* holder = player.Get(); holder && holder->View()) {
        parentNetworkView = holder->View();
    } else if (!parentNetworkView) {
        // A vehicle's gun: the nearest view above it is its vehicle's.
        parentNetworkView = GetEntity().GetComponentInParent<engine::NetworkView>(true);
    }
}

int BaseWeaponScript::parentViewID() const {
    // 0 stands for no owner, and bullets of such a gun are credited to 0.
    engine::NetworkView* view = parentNetworkView.Get();
    return view ? view->ViewId() : 0;
}

bool BaseWeaponScript::OwnerIsLocal() const {
    engine::NetworkView* view = parentNetworkView.Get();
    return !view || view->IsMine();
}

IShootable* BaseWeaponScript::Relay() {
    // The vehicle's delegate wins over the character, and the search up the parents is the last
    // resort. The cast of an empty player gives null and simply falls through.
    if (IShootable* vehicle = shootRPCDelegate.Get()) return vehicle;
    if (auto* holder = dynamic_cast<IShootable*>(player.Get())) return holder;
    return GetEntity().GetComponentInParent<IShootable>(true);
}

bool BaseWeaponScript::HolderIsAttacking() const {
    const auto* animation = GetEntity().GetComponentInParent<IAttackAnimation>(true);
    return animation && animation->IsInAttackMode();
}

ShopItem* BaseWeaponScript::myShopItem() {
    // The flag remembers a failed search too, so a gun without a shop entry is not searched again
    // at every call. An entry added after the first call is not noticed.
    if (!shopItemLooked_) {
        shopItem_ = GetEntity().GetComponent<ShopItem>();
        shopItemLooked_ = true;
    }
    return shopItem_.Get();
}

bool BaseWeaponScript::isBought() {
    // A gun outside the shop is standard equipment.
    ShopItem* item = myShopItem();
    return !item || item->IsBought();
}

std::string BaseWeaponScript::ID() {
    ShopItem* item = myShopItem();
    return item ? item->id : std::string();
}

// ---- lifecycle ------------------------------------------------------------------------------

void BaseWeaponScript::Start() {
    // The owner has to be known before ApplyWindowModes, which does nothing without a view.
    FindOwner();
    ApplyWindowModes();
    if (!shootSound) shootSound = GetEntity().GetComponent<engine::AudioSource>();
    // The shot clip is saved here because PlayReloadSound later replaces the source's clip;
    // StartShooting and OnReloadFinished put this one back.
    if (engine::AudioSource* source = shootSound.Get()) shootClip = source->clip;
    if (!animator) animator = GetEntity().GetComponent<engine::Animator>();
    if (magazineCapacity == 0) magazineCapacity = kEndlessMagazine;
    // The template's total counts the first magazine.
    ammo = magazineCapacity;
    // With a capacity of 30, a template total of 90 leaves 60 in reserve, and a total of 20 leaves
    // -10. An endless gun with a total of 0 ends at -9999, which Reload treats as empty.
    totalAmmoCount -= magazineCapacity;
    for (const auto& fire : gunFireRenderers)
        if (fire) fire->SetEnabled(false);
    // Menu and shop scenes show the gun and nothing more.
    if (!GameController::instance) return;
    // A missing widget is only logged; the display methods below check for it themselves.
    if (OwnerIsLocal() && !IWeaponWindow::current->Get())
        engine::Log::Info(engine::Format("No weapon widget: {0} shows no ammunition or icon",
                                         GetEntity().name));
    UpdateAmmoUI();
    UpdateIconUI();
    if (engine::AudioSource* source = shootSound.Get()) source->loop = isLoopSound;
    StartRoutine(WaitForLocalPlayer(), "WaitForLocalPlayer");
}

// Looks once a frame until the match has a local player. The controller is read anew on each pass,
// so it may be missing for a while without harm.
engine::Routine BaseWeaponScript::WaitForLocalPlayer() {
    while (true) {
        GameController* match = GameController::instance;
        if (match && match->OurPlayer) break;
        co_await engine::NextFrame();
    }
    // The shop preview may have left the model at its display scale.
    GetTransform().SetLocalScale({1, 1, 1});
}

void BaseWeaponScript::OnEnable() {
    // A reload interrupted by a weapon switch is dropped.
    isReloading = false;
    // Before Start the magazine still holds -1, so nothing is shown yet; Start makes these same
    // three calls itself.
    if (!HasStarted() || !OwnerIsLocal()) return;
    UpdateAmmoUI();
    UpdateIconUI();
    ApplyWindowModes();
}

void BaseWeaponScript::ApplyWindowModes() {
    engine::NetworkView* view = parentNetworkView.Get();
    IWeaponWindow* window = IWeaponWindow::current->Get();
    // Unlike OwnerIsLocal, this does not count a gun without a view as ours: the buttons are left
    // as they are.
    if (!view || !view->IsMine() || !window) return;
    window->SetShootBtnMode(shootBtnMode);
    window->ShowSniperModeBtn(hasSniperMode);
}

// ---- display --------------------------------------------------------------------------------

namespace {
// The weapon widget, when the gun belongs to the local player.
IWeaponWindow* WidgetFor(int parentViewID) {
    GameController* match = GameController::instance;
    IMatchCharacter* ours = match ? match->OurPlayer.Get() : nullptr;
    engine::NetworkView* view = ours ? ours->View() : nullptr;
    // Comparing view ids is stricter than IsMine: a gun credited to a vehicle's view writes no
    // ammunition or icon here, though ApplyWindowModes may still set its buttons when that view is
    // ours.
    if (!view || view->ViewId() != parentViewID) return nullptr;
    return IWeaponWindow::current->Get();
}
}  // namespace

void BaseWeaponScript::UpdateAmmoUI() {
    if (IWeaponWindow* widget = WidgetFor(parentViewID()))
        widget->SetAmmoCount(ammo, magazineCapacity, totalAmmoCount);
}

void BaseWeaponScript::UpdateIconUI() {
    ShopItem* item = myShopItem();
    IWeaponWindow* widget = WidgetFor(parentViewID());
    if (widget && item) widget->SetWeaponIcon(item->icon);
}

// ---- sounds and effects ---------------------------------------------------------------------

bool BaseWeaponScript::SourceIsPlaying() const {
    engine::AudioSource* source = shootSound.Get();
    return source && source->IsPlaying();
}

void BaseWeaponScript::DryFire() {
    engine::AudioSource* source = shootSound.Get();
    if (!source) return;
    source->Stop();
    if (!source->IsPlaying()) source->PlayOneShot(dryFireClip.Shared());
}

void BaseWeaponScript::PlayShotSound() {
    if (isLoopSound) {
        // The looping clip was already started by StartShooting, so a shot only records its time.
        shootStartTime = engine::Time::TimeSinceStart();
        return;
    }
    if (engine::AudioSource* source = shootSound.Get()) source->PlayOneShot(source->clip.Shared());
}

void BaseWeaponScript::PlayShellFX(bool play) {
    engine::ParticleSystem* shells = Bullet_Shell_FX.Get();
    if (!shells) return;
    if (play)
        shells->Play();
    else
        shells->Stop();
}

void BaseWeaponScript::PlayMuzzleFlashes(bool play) {
    engine::ParticleSystem* flash = muzzleFlash.Get();
    if (!flash) return;
    if (play)
        flash->Play();
    else
        flash->Stop();
}

void BaseWeaponScript::PlayReloadSound() {
    engine::AudioSource* source = shootSound.Get();
    // Without a reload clip the source keeps the shot clip and whatever it was playing.
    if (!source || reloadSound.Empty()) return;
    // The clip goes back to the shot when the reload ends.
    source->SetClip(reloadSound.Shared());
    // The reload clip must play once even on a gun with a looping shot; StartShooting sets the
    // flag again from isLoopSound.
    source->loop = false;
    source->Play();
}

// ---- the trigger and the shots --------------------------------------------------------------

void BaseWeaponScript::StartShooting() {
    GetEntity().SetActive(true);
    if (engine::AudioSource* source = shootSound.Get()) {
        // A reload cut short by a weapon switch never reaches OnReloadFinished, so the source may
        // still hold the reload clip. PlayShotSound plays whatever clip is on the source, so it is
        // put right here.
        if (source->clip.Get() != shootClip.Get()) source->SetClip(shootClip.Shared());
        source->loop = isLoopSound;
        // An empty gun starts neither the loop nor the animation; its first PushBullet asks for a
        // reload instead.
        if (isLoopSound && ammo > 0) source->Play();
    }
    if (engine::Animator* own = animator.Get(); own && ammo > 0) {
        own->SetBool("Shoot", true);
        own->Play("Shoot");
    }
    if (isLoopShooting && isLoopSound) PlayShellFX(true);
}

void BaseWeaponScript::StopShooting() {
    // During a reload the source belongs to the reload clip, and isShooting stays as it was. The
    // animation and effects below stop in either case.
    if (!isReloading) {
        isShooting = false;
        engine::AudioSource* source = shootSound.Get();
        if (source && source->loop) source->Stop();
    }
    if (engine::Animator* own = animator.Get()) own->SetBool("Shoot", false);
    PlayMuzzleFlashes(false);
    if (isLoopShooting && isLoopSound) PlayShellFX(false);
}

void BaseWeaponScript::PushBullet() {
    // The event is spent on the reload and fires nothing. Reload itself handles an empty reserve,
    // with a stop and a click.
    if (ammo == 0) {
        Reload();
        return;
    }
    // A gun that never started only clicks.
    if (ammo < 0) {
        DryFire();
        return;
    }
    // Three cases: a gun that is not automatic ejects shells and sounds for each shot; an
    // automatic with a looping sound had both started by StartShooting and only notes the time;
    // any other automatic flashes and plays its clip per shot.
    if (!isLoopShooting) {
        PlayShellFX(true);
        PlayShotSound();
    } else if (isLoopSound) {
        shootStartTime = engine::Time::TimeSinceStart();
    } else {
        PlayMuzzleFlashes(true);
        PlayShotSound();
    }
    // At least 1, so the remainder below never divides by zero and a gun without pivots still
    // fires once, from its own transform.
    int muzzles = std::max(1, static_cast<int>(bulletPivots.size()));
    switch (shootType) {
        case ShootType::SingleOne:
            CreateBullet(0);
            break;
        case ShootType::ByQueue:
            // The index is worked out before CreateBullet raises the count: with two muzzles,
            // counts 0, 1, 2 and 3 give muzzles 0, 1, 0 and 1.
            CreateBullet(shootedBulletsCount % muzzles);
            break;
        case ShootType::AllAtOne:
            for (int i = 0; i < muzzles; ++i) CreateBullet(i);
            break;
    }
}

engine::Transform& BaseWeaponScript::Muzzle(int bulletPivotIndex) {
    // An empty reference inside the list falls back to the gun itself, just like an index outside
    // it.
    if (bulletPivotIndex >= 0 && bulletPivotIndex < static_cast<int>(bulletPivots.size()))
        if (engine::Transform* muzzle = bulletPivots[bulletPivotIndex].Get()) return *muzzle;
    return GetTransform();
}

bool BaseWeaponScript::LocalAimPoint(Vec3& point) {
    PlayerWeaponManager* manager = nullptr;
    GameController* match = GameController::instance;
    IMatchCharacter* ours = match ? match->OurPlayer.Get() : nullptr;
    // The search starts from the local player's view rather than from this gun, so a gun mounted
    // on a vehicle can follow the player's aim too.
    if (engine::NetworkView* view = ours ? ours->View() : nullptr)
        manager = view->GetEntity().GetComponentInChildren<PlayerWeaponManager>(true);
    // Without a match, the holder's own manager.
    if (!manager) manager = GetEntity().GetComponentInParent<PlayerWeaponManager>(true);
    // The caller's point is left untouched when there is no manager, so it must not be read after
    // false.
    if (!manager) return false;
    point = manager->bulletTargetPoint;
    return true;
}

Quat BaseWeaponScript::AimRotation(const engine::Transform& muzzle) {
    Vec3 target;
    if (OwnerIsLocal() && LocalAimPoint(target)) {
        // The limit below is on the squared length, so 1e-6 means a distance of 0.001; anything
        // closer uses the muzzle's own direction.
        Vec3 toTarget = target - muzzle.Position();
        // An aim point at the muzzle itself gives no direction.
        if (toTarget.SqrMagnitude() > 1e-6f) return Quat::LookRotation(toTarget);
    }
    return Quat::LookRotation(muzzle.Forward());
}

// Works for one muzzle, so an AllAtOne gun with three muzzles raises the count by three and draws
// a separate spread for each.
void BaseWeaponScript::CreateBullet(int bulletPivotIndex) {
    isShooting = true;
    ++shootedBulletsCount;
    engine::Transform& muzzle = Muzzle(bulletPivotIndex);
    bulletPivot = &muzzle;
    // Spread is drawn on each client by itself: copies may scatter differently.
    engine::RandomSource& random = GetWorld().Random();
    Vec3 euler = AimRotation(muzzle).EulerAngles();
    // Subtracting 0.5 centres the spread on the aim: an errorDelta.x of 4 turns the pitch by -2 to
    // +2 degrees.
    euler.x += errorDelta.x * (random.Value() - 0.5f);
    euler.y += errorDelta.y * (random.Value() - 0.5f);
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    // Without a pool no bullet appears and currentBullet becomes empty, but the shot has still
    // been counted.
    BaseBulletScript* bullet =
        pool ? pool->Shoot(bulletType, muzzle.Position(), Quat::Euler(euler), parentViewID(),
                           OwnerIsLocal())
             : nullptr;
    currentBullet = bullet;
    // A hitscan bullet looks for its target now, along the scattered direction.
    if (bullet) bullet->SetDamage(static_cast<float>(bulletDamage));
}

// Keeps the same records as CreateBullet but takes the muzzle's rotation unchanged. It does not
// check the magazine or play any sound or effect.
void BaseWeaponScript::PushSimpleBullet(int bulletPivotIndex) {
    isShooting = true;
    ++shootedBulletsCount;
    engine::Transform& muzzle = Muzzle(bulletPivotIndex);
    bulletPivot = &muzzle;
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    BaseBulletScript* bullet = pool ? pool->Shoot(bulletType, muzzle.Position(), muzzle.Rotation(),
                                                  parentViewID(), OwnerIsLocal())
                                    : nullptr;
    currentBullet = bullet;
    if (bullet) bullet->SetDamage(static_cast<float>(bulletDamage));
}

// The pose is used exactly as received, with no new aim or spread, so the clients agree on the
// path. The shot count, isShooting and bulletPivot are not touched.
void BaseWeaponScript::ShootFromRPC(const Vec3& pos, const Vec3& rot, float) {
    WeaponsPoolManager* pool = WeaponsPoolManager::instance;
    BaseBulletScript* bullet =
        pool ? pool->Shoot(bulletType, pos, Quat::Euler(rot), parentViewID(), OwnerIsLocal())
             : nullptr;
    currentBullet = bullet;
    // The gun's own damage: guns of different strengths share a rocket kind. Only the shooter's
    // copy is original, so the shot still hurts once in the room.
    if (bullet) bullet->SetDamage(static_cast<float>(bulletDamage));
    // A source that is still playing is not restarted by the next shot.
    if (engine::AudioSource* source = shootSound.Get(); source && !source->IsPlaying())
        source->Play();
}

void BaseWeaponScript::ThrowFromRPC(const Vec3&, const Vec3&, float) {}

bool BaseWeaponScript::OnFindAmmo() {
    // Into the magazine, even above its capacity.
    ammo += findedAmmoBonusCount;
    UpdateAmmoUI();
    return true;
}

// ---- reload ---------------------------------------------------------------------------------

void BaseWeaponScript::Reload() {
    engine::Log::Info("Reload call");
    if (ammo == magazineCapacity) return;
    // A reserve below 0 (a template total smaller than its first magazine) holds nothing.
    if (totalAmmoCount > 0) {
        // Set before the call and the sound, so that a StopShooting arriving during the reload
        // leaves the source alone.
        isReloading = true;
        engine::NetworkView* view = parentNetworkView.Get();
        // Other clients may reach this line through their own copy of the attack, so only the
        // owner announces the reload, and only with a view id that is not 0.
        if (view && view->IsMine() && view->ViewId() != 0)
            view->Call("ReloadR", netservice::CallTarget::All());
        PlayReloadSound();
        return;
    }
    engine::Log::Info("totalAmmoCount = 0");
    StopShooting();
    DryFire();
}

void BaseWeaponScript::OnReload() {
    StopShooting();
}

void BaseWeaponScript::FillMagazine() {
    // The magazine is replaced, not topped up: 5 left of 30 with 60 in reserve becomes 30 and 30.
    // A reserve of 12 gives 12 and 0, and a negative one gives an empty magazine and stays as it
    // is.
    int rounds = std::max(0, std::min(magazineCapacity, totalAmmoCount));
    ammo = rounds;
    totalAmmoCount -= rounds;
}

void BaseWeaponScript::OnReloadFinished() {
    engine::Log::Info("OnReloadFinished");
    isReloading = false;
    if (engine::AudioSource* source = shootSound.Get();
        source && source->clip.Get() != shootClip.Get())
        source->SetClip(shootClip.Shared());
    // The rounds go in before StartShooting is considered, because it starts the sound and
    // animation only when ammo is above 0.
    FillMagazine();
    if (OwnerIsLocal()) UpdateAmmoUI();
    // The trigger is still down: fire on.
    if (continueSootAfterReload && HolderIsAttacking()) StartShooting();
}

void BaseWeaponScript::OnFindPickupGun() {
    totalAmmoCount += magazineCapacity;
    // A gun that is put away is loaded at once; one in use keeps the extra magazine in reserve
    // until its next reload.
    if (!GetEntity().ActiveSelf()) FillMagazine();
    UpdateAmmoUI();
}

}  // namespace game
