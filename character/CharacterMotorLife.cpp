// The character's life: its appearance and name from the network, hit points, damage and
// healing, death with its ghost, respawn, frags, the match-end pause and the state sent to
// players who join late.
#include <algorithm>

#include "character/CharacterAnimation.h"
#include "character/CharacterMotor.h"
#include "character/FPSCamera.h"
#include "character/GameInputController.h"
#include "character/ICarOrPlayerSwitcher.h"
#include "character/ICharacterWindow.h"
#include "character/IFragMessages.h"
#include "character/IKillerCamera.h"
#include "character/IVehicle.h"
#include "character/PlayerGhost.h"
#include "character/TPSCamera.h"
#include "core/GeneralUtils.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/CharacterController.h"
#include "match/ArenaScript.h"
#include "match/GameController.h"
#include "match/IGameInputController.h"
#include "match/IGameWindow.h"
#include "match/PlayerInstantiationData.h"
#include "menu/PlayerClothingManager.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

namespace {
using GeneralUtils::ByteIt;
using netservice::CallTarget;

// May be null, so callers test the result before they use it.
ICharacterWindow* Window() {
    return ICharacterWindow::current->Get();
}

std::uint8_t ByteOf(int value) {
    return ByteIt(static_cast<float>(value));
}
}  // namespace

// ---- helpers ---------------------------------------------------------------------------------

int CharacterMotor::ViewId() const {
    // Zero stands for no view. CharacterByViewId reads zero as nobody, so the two agree.
    engine::NetworkView* view = View();
    return view ? view->ViewId() : 0;
}

// With a view the call goes out over the network. Without one, a call to All or to a single player
// runs here at once, found by its name, so the name must match a method that CallMethod can find;
// a failure is only logged.
void CharacterMotor::Send(std::string_view method, CallTarget target,
                          std::initializer_list<engine::Value> args) {
    if (engine::NetworkView* view = View()) {
        view->Call(method, target, args);
        return;
    }
    // The others do not include this client, so without a network there is nobody to run it.
    // Running it here would repeat work the sender has done itself, as BeginShooting does with
    // StartShootRPC.
    if (target.kind == netservice::CallTargetKind::Others) return;
    std::string error;
    if (!CallMethod(method, std::span<const engine::Value>(args.begin(), args.size()), &error))
        engine::Log::Error(error);
}

// Returns null for 0, for a view that no longer exists and for a view whose object is not a
// character. An attacker may have left the match by the time it is looked up, so callers have to
// expect null.
CharacterMotor* CharacterMotor::CharacterByViewId(int viewId) const {
    if (viewId == 0) return nullptr;
    engine::NetworkService* net = engine::NetworkService::Of(GetWorld());
    engine::NetworkView* view = net ? net->Find(viewId) : nullptr;
    return view ? view->GetEntity().GetComponent<CharacterMotor>() : nullptr;
}

// Looked up anew on each call, so the answer turns to null once the killer's view is gone,
// although lastKillerId keeps its value.
CharacterMotor* CharacterMotor::LastKiller() const {
    return CharacterByViewId(lastKillerId);
}

BaseWeaponScript* CharacterMotor::CurrentWeapon() const {
    PlayerWeaponManager* manager = playerWeaponManager.Get();
    return manager ? manager->CurrentWeapon.Get() : nullptr;
}

void CharacterMotor::SetColliderEnabled(bool enabled) {
    if (engine::CharacterController* controller = characterController.Get())
        controller->SetEnabled(enabled);
}

// The controller's enabled state also serves as the mark of a death not yet followed by a respawn:
// OnDie switches it off, RespawnCRT switches it on, and OutFromPauseMode reads it. A character
// without a controller counts as enabled, so it is not respawned there.
bool CharacterMotor::ColliderEnabled() const {
    engine::CharacterController* controller = characterController.Get();
    return !controller || controller->IsEnabled();
}

// The vertical speed is cleared with the move; otherwise a character that was falling at 20
// units/s would arrive still falling at that speed.
void CharacterMotor::MoveTo(const engine::Vec3& position) {
    GetTransform().SetPosition(position);
    vertVelocity = 0;
}

void CharacterMotor::Teleport(const engine::Vec3& position, std::optional<float> yaw) {
    if (!IsMine()) return;
    MoveTo(position);
    if (!yaw) return;
    GetTransform().SetRotation(engine::Quat::Euler(0, *yaw, 0));
    // Only the pitch is set to level; the other two arm angles stay as they were. The arms' pitch
    // is the aiming pitch, so the character would otherwise keep aiming up or down after the
    // teleport.
    if (Arms) {
        engine::Vec3 arms = Arms->LocalEulerAngles();
        Arms->SetLocalEulerAngles({0, arms.y, arms.z});
    }
    // Each camera is turned only if it follows this very character.
    TPSCamera* third = TPSCamera::instance;
    if (third && third->ourPlayer.Get() == this) third->FaceHeading(*yaw);
    FPSCamera* first = FPSCamera::instance;
    if (first && first->ourPlayer.Get() == this) first->FaceHeading(*yaw);
    // The body's turn towards the aim starts from the new heading.
    TargetAndLookPoint = position + GetTransform().Forward() * 10;
}

engine::Vec3 CharacterMotor::FreeRespawnPlace() const {
    ArenaScript* arena = ArenaScript::instance;
    // Without an arena the present position is returned, so a move to it only clears the vertical
    // speed.
    if (!arena) return GetTransform().Position();
    GameController* match = GameController::instance;
    std::vector<engine::Vec3> taken;
    // Without a match the list stays empty and no respawn point counts as taken.
    if (match) taken = match->OtherPlayersPositions();
    return arena->GetRandomRespawnPoint(taken)->Position();
}

engine::Vec3 CharacterMotor::HiddenPlace() const {
    ArenaScript* arena = ArenaScript::instance;
    if (!arena) return GetTransform().Position();
    GameController* match = GameController::instance;
    // The seat number gives each player a separate waiting place; without a match seat 0 is used.
    return arena->GetHiddenPlace(match ? match->OurSeat() : 0)->Position();
}

// ---- opening ---------------------------------------------------------------------------------

void CharacterMotor::Start() {
    // The lookups in this method only fill references that are still empty; one that is already
    // set is kept.
    if (!playerWeaponManager) playerWeaponManager = GetEntity().GetComponent<PlayerWeaponManager>();
    if (PlayerWeaponManager* manager = playerWeaponManager.Get()) {
        manager->characterMotor = this;
        // The fire button works the way the gun in hand wants it, on the owner's client.
        manager->WeaponSwitched.Add(this, [this](BaseWeaponScript* gun) {
            // This handler is added on every copy, and the ownership test keeps another player's
            // weapon switch from changing the buttons here. The gun may be null, in which case the
            // buttons stay as they are.
            GameInputController* input = GameInputController::instance;
            if (!gun || !input || !IsMine()) return;
            input->SetShootBtnMode(gun->shootBtnMode);
            input->ShowSniperModeBtn(gun->hasSniperMode);
        });
    }
    if (!playerClothingManager)
        playerClothingManager = GetEntity().GetComponentInChildren<PlayerClothingManager>(true);
    if (!characterAnimation) characterAnimation = GetEntity().GetComponent<CharacterAnimation>();
    StartRoutine(OpeningRoutine(), "OpeningRoutine");
}

engine::Routine CharacterMotor::OpeningRoutine() {
    // A copy can appear before the match controller exists. It waits, because ApplySkinClothing
    // reports it through OnOtherPlayerConnected and skips that report when there is no controller.
    // The owner's character does not wait, so the code below still has to allow for a missing
    // match.
    if (!IsMine()) {
        while (!GameController::instance) co_await engine::NextFrame();
    }
    if (IsMine()) {
        if (ICharacterWindow* window = Window()) window->UpdateHP(playerInfo.hitPoints);
    }
    if (PlayerClothingManager* clothing = playerClothingManager.Get()) {
        // The clothes disappear with the body at death and come back with it.
        PlayerCrashed.Add(clothing, [clothing](CharacterMotor*) { clothing->OnPlayerCrashed(); });
        // Whether the hat shows is worked out when the event fires, not when the handler is added,
        // so a camera change made while the character was dead is taken into account.
        PlayerRespawned.Add(clothing, [this, clothing](CharacterMotor*) {
            clothing->OnPlayerRespawned(!OwnHatHidden());
        });
        // Riders of closed vehicles are inside, and what they wear with them.
        PlayerSitCar.Add(clothing, [this, clothing](IVehicle* car) {
            if (car) clothing->OnPlayerSitCar(car->Kind(), !OwnHatHidden());
        });
        PlayerLeaveCar.Add(clothing, [this, clothing](IVehicle* car) {
            if (car) clothing->OnPlayerLeaveCar(car->Kind(), !OwnHatHidden());
        });
    }
    ApplySkinClothing();
    // The owner may rename itself later; the name is kept for when the owner is gone.
    if (engine::NetworkService* net = engine::NetworkService::Of(GetWorld())) {
        // The event reports renames of any player, so the actor is compared with the owner of this
        // view. An empty nickname is ignored and the last known name stays.
        net->nicknameChanged.Add(this, [this](const netservice::PlayerInfo& player) {
            engine::NetworkView* view = View();
            if (view && player.actor == view->Owner() && !player.nickname.empty())
                playerInfo.name = player.nickname;
        });
    }
    // Without a match (a bare scene) nothing aims the character yet.
    if (GameController::instance) StartTurn();
    if (ICharacterWindow* window = Window()) window->HideWaitingForOtherPlayersPanel();
}

void CharacterMotor::ApplySkinClothing() {
    engine::NetworkView* view = View();
    if (view) {
        std::string nickname = view->OwnerNickname();
        if (!nickname.empty()) playerInfo.name = nickname;
        const std::vector<engine::Value>& data = view->InstantiationData();
        PlayerClothingManager* clothing = playerClothingManager.Get();
        // The size is tested once for all the reads below. If the data is too short, the clothes
        // are left as they are, while the team is still read from whatever data there is.
        if (clothing && data.size() >= PlayerInstantiationData::kCount) {
            clothing->ApplySkin(PlayerInstantiationData::ByteAt(data, 0));
            clothing->WearHat(PlayerInstantiationData::ByteAt(data, 1));
            clothing->WearShoes(PlayerInstantiationData::ByteAt(data, 2));
            clothing->WearEyes(PlayerInstantiationData::ByteAt(data, 3));
            clothing->WearSmile(PlayerInstantiationData::ByteAt(data, 4));
        }
        myTeam = PlayerInstantiationData::TeamOf(data);
    }
    GameController* match = GameController::instance;
    // One's own hat and face would fill the first-person view.
    if (IsMine()) {
        // The first line covers a match already in first person; the two handlers follow later
        // camera changes.
        if (match && match->cameraMode == CameraMode::FPS) ShowOwnHat(false);
        FPSCamera::Enabled->Add(this, [this] { ShowOwnHat(false); });
        // If the camera is switched off while the owner is dead, the hat stays hidden along with
        // the body. The PlayerRespawned handler decides about it again when the character comes
        // back.
        FPSCamera::Disabled->Add(this, [this] { ShowOwnHat(IsAlive()); });
    }
    // Names only help whoever reads the object tree.
    std::string team = engine::EnumName(myTeam);
    GetEntity().name = IsMine() ? "-------OurPlayer-------" + team + "_" + playerInfo.name
                                : "Player_" + team + "__" + playerInfo.name;
    // Comes last, so that the match finds the name, team and clothes already set.
    if (!IsMine() && match) match->OnOtherPlayerConnected(*this);
}

// False on copies in any camera mode: other players' hats stay visible.
bool CharacterMotor::OwnHatHidden() const {
    GameController* match = GameController::instance;
    return IsMine() && match && match->cameraMode == CameraMode::FPS;
}

void CharacterMotor::ShowOwnHat(bool show) {
    if (PlayerClothingManager* clothing = playerClothingManager.Get()) clothing->ShowHat(show);
}

void CharacterMotor::OnDestroy() {
    // Both events belong to the camera class and not to this character, and their handlers capture
    // it. Left in place, they would call into a destroyed object at the next camera switch.
    FPSCamera::Enabled->RemoveAll(this);
    FPSCamera::Disabled->RemoveAll(this);
    if (GameController* controller = GameController::instance)
        controller->OnOtherPlayerDisconnected(*this);
}

// ---- damage and healing ----------------------------------------------------------------------

void CharacterMotor::ApplyDamage(float val, int fromWhom) {
    // Everything but a motorbike shields its riders.
    IVehicle* car = myCar.Get();
    // The test uses what the detecting client knows about the ride. If the car reference is empty
    // the damage goes through, even with isInCar set.
    if (isInCar && car && car->Kind() != VehicleType::Moto) return;
    Send("DamageR", CallTarget::All(), {ByteIt(val), std::int32_t(fromWhom)});
}

// Runs on every client. All of them note the attacker, because OnDie credits the frag from that
// note on the copies, but only the owner goes on to change the hit points and announce the result
// through UpdateHP.
void CharacterMotor::DamageR(std::uint8_t dmg, std::int32_t fromWhom) {
    lastDamagedMeViewId = fromWhom;
    // Damage from nobody leaves the time alone, so it is the time of the last hit by a real
    // attacker.
    if (fromWhom != 0) lastDamagedMeTime = engine::Time::TimeSinceStart();
    if (!IsMine()) return;
    if (ICharacterWindow* window = Window()) window->ShowDamageFX();
    // Dead, or respawning and not yet healed.
    if (playerInfo.hitPoints <= 0) return;
    // Stops at zero: with 40 hit points left, a hit of 30 leaves 10, and a further hit of 50 gives
    // 0 and not -40. Zero is the value that UpdateHP takes as death.
    playerInfo.hitPoints = std::max(0.0f, playerInfo.hitPoints - dmg);
    // Another hit may be on its way to the copies before our death: naming the killer again just
    // ahead of it makes every copy credit the one this owner saw.
    if (playerInfo.hitPoints <= 0)
        Send("DamageR", CallTarget::Others(), {std::uint8_t(0), std::int32_t(fromWhom)});
    SendUpdateHP();
    DamagedBySomeone.Invoke(this, fromWhom);
}

void CharacterMotor::DieOfFall() {
    if (!IsMine() || !IsAlive()) return;
    // A hit at 100 s followed by a fall at 104 s is 4 s old and credits the attacker. With a fall
    // at 106 s the hit is 6 s old, so 0 is sent and the death has no killer.
    bool knockedOff = lastDamagedMeViewId != 0 &&
                      engine::Time::TimeSinceStart() - lastDamagedMeTime <= kFallCreditSeconds;
    // Set before the damage goes out, so that code reacting to the death can already ask
    // DiedOfFall. RespawnCRT clears it.
    diedOfFall_ = true;
    // Past every shield: nothing survives the fall, riders included.
    Send("DamageR", CallTarget::All(),
         {std::uint8_t(255), std::int32_t(knockedOff ? lastDamagedMeViewId : 0)});
}

// Healing stops at max_hp: with a maximum of 70, a heart worth 20 takes 60 to 70. A dead character
// is deliberately not refused, since RespawnCRT brings it back to life through this method.
void CharacterMotor::ApplyHeal(float val) {
    if (!IsMine()) return;
    playerInfo.hitPoints =
        std::min(static_cast<float>(playerInfo.max_hp), playerInfo.hitPoints + val);
    SendUpdateHP();
}

void CharacterMotor::SendUpdateHP() {
    // The owner receives its own value back as a byte, and UpdateHP then overwrites the local hit
    // points with it.
    Send("UpdateHP", CallTarget::All(), {ByteIt(playerInfo.hitPoints)});
}

// The one place where a death begins, on the owner and on the copies alike: a value of zero starts
// OnDie.
void CharacterMotor::UpdateHP(std::uint8_t newHP) {
    playerInfo.hitPoints = newHP;
    if (newHP == 0) {
        // Kept apart from lastDamagedMeViewId, which a respawn resets to 0; LastKiller still works
        // after that.
        lastKillerId = lastDamagedMeViewId;
        OnDie();
    }
    if (IsMine()) {
        if (ICharacterWindow* window = Window()) window->UpdateHP(playerInfo.hitPoints);
    }
}

// ---- death -----------------------------------------------------------------------------------

void CharacterMotor::OnDie() {
    // Besides taking the body out of the way, this marks the death for OutFromPauseMode.
    SetColliderEnabled(false);
    if (IsMine() && isInCar) {
        if (ICarOrPlayerSwitcher* switcher = ICarOrPlayerSwitcher::current->Get()) {
            switcher->GetOutFromCar();
        } else if (IVehicle* car = myCar.Get()) {
            // Without a switcher (a bare scene) the character still gets out on its own.
            OnLeaveCar(car);
        }
    }
    // The killer's own client counts the frag; a team mate's kill counts for nobody.
    if (!IsMine()) {
        CharacterMotor* killer = CharacterByViewId(lastDamagedMeViewId);
        GameController* controller = GameController::instance;
        // With teams, only a killer from another team counts. TeamID::None means there are no
        // sides, so there equal teams do not rule the frag out. A killer of 0, or one who has
        // left, gives null and no frag.
        if (killer && controller && (killer->myTeam != myTeam || myTeam == TeamID::None))
            controller->IncreaseThisGuyFragsCount(lastDamagedMeViewId);
    }
    if (IFragMessages* chat = GetEntity().GetComponent<IFragMessages>()) {
        chat->WriteFragMsgR(lastDamagedMeViewId);
    } else {
        engine::Log::Info(engine::Format("{0} died; killer view {1}", GetEntity().name,
                                         lastDamagedMeViewId));
    }
    PlayerCrashed.Invoke(this);
    if (PlayerWeaponManager* manager = playerWeaponManager.Get()) manager->HideCurrentGun();
    isNowShooting = false;
    // A turn still under way may end after the death. With the pending shot cleared,
    // ShootAfterTurn returns without firing.
    shotAfterTurn_ = ShotAfterTurn::None;
    StartRoutine(DieCRT(), "DieCRT");
    if (IsMine()) {
        CharacterMotor* enemy = CharacterByViewId(lastDamagedMeViewId);
        ICharacterWindow* window = Window();
        if (enemy && window) window->SetYourLastEnemyName(enemy->playerInfo.name);
    }
    if (engine::Entity* prototype = ghostPrefab.Get()) {
        engine::InstantiateParams params;
        params.position = GetTransform().Position();
        params.rotation = GetTransform().Rotation();
        engine::Entity* ghost = GetWorld().Instantiate(*prototype, params);
        if (ghost) {
            // Detached with its world pose kept, so the ghost stays where the death happened when
            // the character is moved to its respawn point.
            ghost->GetTransform().SetParent(nullptr, true);
            ghost->GetTransform().SetPositionAndRotation(GetTransform().Position(),
                                                         GetTransform().Rotation());
            if (auto* script = ghost->GetComponent<PlayerGhost>())
                script->clothingManager = playerClothingManager;
            // Activated after the clothing manager is handed over, so a ghost copied from an
            // inactive prototype can already use it when it wakes.
            ghost->SetActive(true);
        }
    }
}

engine::Routine CharacterMotor::DieCRT() {
    co_await engine::WaitSeconds(kDieCameraDelay);
    if (IsMine()) {
        // The killer is looked up after the delay. If there was none, or it has left meanwhile,
        // the camera is not switched.
        if (CharacterMotor* killer = LastKiller()) {
            if (IKillerCamera* camera = IKillerCamera::current->Get()) {
                camera->ActivateKillercamera(killer->GetTransform());
            } else {
                engine::Log::Info("Killer camera on " + killer->GetEntity().name);
            }
        }
    }
    co_await engine::NextFrame();
}

// ---- respawn ---------------------------------------------------------------------------------

void CharacterMotor::Respawn() {
    if (!IsMine()) return;
    GetEntity().SetActive(true);
    Send("RespawnRPC", CallTarget::All());
}

void CharacterMotor::RespawnRPC() {
    StartRoutine(RespawnCRT(), "RespawnCRT");
}

// Runs on every client. Hit points stay at 0 until the heal at the end, and DamageR ignores hits
// at 0, so the character cannot be hurt before then.
engine::Routine CharacterMotor::RespawnCRT() {
    SetColliderEnabled(true);
    // Without this, a fall soon after the respawn could be credited to an attacker from the
    // previous life.
    lastDamagedMeViewId = 0;
    diedOfFall_ = false;
    co_await engine::NextFrame();
    // Only the owner picks a place, since copies take their position from its state stream. During
    // the match-end pause the character goes back to its waiting place and not into the arena.
    if (IsMine()) MoveTo(isInPauseMode ? HiddenPlace() : FreeRespawnPlace());
    if (PlayerWeaponManager* manager = playerWeaponManager.Get()) manager->OnRespawn();
    PlayerRespawned.Invoke(this);
    if (BaseWeaponScript* gun = CurrentWeapon()) gun->StopShooting();
    if (IsMine()) {
        if (IGameInputController* input = IGameInputController::current->Get()) input->StopAll();
    }
    co_await engine::WaitSeconds(kRespawnHealDelay);
    // Healing by the full maximum from 0 gives exactly max_hp, and the UpdateHP it sends makes the
    // character alive on the copies too.
    if (IsMine()) ApplyHeal(static_cast<float>(playerInfo.max_hp));
}

// ---- frags and the match ---------------------------------------------------------------------

void CharacterMotor::IncreaseFragsCount() {
    // Counted here first, so the window refreshed below shows the new number without waiting for
    // the remote call.
    ++FragsCount;
    if (GameController* controller = GameController::instance) controller->OnMakingFrag(myTeam);
    if (IGameWindow* window = IGameWindow::current->Get()) window->UpdateFragsCount();
    Send("UpdateFragsCountRPC", CallTarget::All(), {ByteOf(FragsCount)});
}

void CharacterMotor::UpdateFragsCountRPC(std::uint8_t count) {
    // The call carries the total and not a step, so receiving the same count twice does no harm.
    FragsCount = count;
}

void CharacterMotor::ResetOnPlayAgain() {
    // Each client resets its own character, and the calls carry the result to the copies. A
    // character that died gets its hit points back here, but its controller stays off, so
    // OutFromPauseMode can still tell that it needs a respawn.
    if (!IsMine()) return;
    ApplyHeal(static_cast<float>(playerInfo.max_hp));
    Send("UpdateFragsCountRPC", CallTarget::All(), {std::uint8_t(0)});
}

void CharacterMotor::EnterPauseMode() {
    // A rider is not moved, as the character would be pulled away from the vehicle it still sits
    // in.
    if (IsMine() && !isInCar) MoveTo(HiddenPlace());
    Send("EnterPauseModeRPC", CallTarget::All());
}

void CharacterMotor::EnterPauseModeRPC() {
    isInPauseMode = true;
    if (BaseWeaponScript* gun = CurrentWeapon()) gun->StopShooting();
}

void CharacterMotor::OutFromPauseMode() {
    if (!isInCar) {
        FPSCamera* camera = FPSCamera::instance;
        // A camera that is already active would not get this call by itself, so it is made by
        // hand.
        if (camera && camera->IsActiveAndEnabled()) camera->OnEnable();
        if (IsMine()) MoveTo(FreeRespawnPlace());
    }
    // Sent ahead of the respawn below: RespawnCRT reads isInPauseMode a frame later, and with the
    // flag still set it would choose the hidden place.
    Send("OutFromPauseModeRPC", CallTarget::All());
    // Died during the match: play again from a respawn.
    if (IsMine() && !ColliderEnabled()) Respawn();
}

void CharacterMotor::OutFromPauseModeRPC() {
    isInPauseMode = false;
}

// ---- late joiners ----------------------------------------------------------------------------

void CharacterMotor::OnNewPlayerJoined(engine::NetworkView& newcomer) {
    // Addressed to the newcomer alone, because the other clients have followed the changes as they
    // happened. Without a weapon manager gun index 0 is sent.
    PlayerWeaponManager* manager = playerWeaponManager.Get();
    std::uint8_t gun = manager ? manager->currentGunIndex() : std::uint8_t(0);
    Send("UpdStOnNew", CallTarget::Player(newcomer.Owner()),
         {ByteIt(playerInfo.hitPoints), ByteOf(FragsCount), std::int32_t(mySittingCarViewId),
          IsMainDriver(), gun});
}

void CharacterMotor::UpdStOnNew(std::uint8_t newHP, std::uint8_t frags,
                                std::int32_t myCurrentSittingCar, bool isMainDriver,
                                std::uint8_t myGunI) {
    // Set directly and not through UpdateHP: a character that is already dead arrives with 0, and
    // going through UpdateHP would replay its death and could count the frag again.
    playerInfo.hitPoints = newHP;
    FragsCount = frags;
    // Here -1 means on foot. The sender says whether it drives, while OnEnterCarRPC asks whether
    // it is a passenger, hence the negation.
    if (myCurrentSittingCar != -1) OnEnterCarRPC(myCurrentSittingCar, !isMainDriver);
    if (PlayerWeaponManager* manager = playerWeaponManager.Get()) manager->CreateWeaponRPC(myGunI);
}

}  // namespace game
