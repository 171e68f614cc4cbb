#pragma once
// The player character. On its owner's client it walks and runs from the stick, falls, jumps,
// flies the jetpack and turns its body towards where the camera aims; every copy leans its body
// with the arms and lays its blob shadow on the ground. It moves only through its character
// controller, never through rigid-body physics.
//
// The owner decides where the character is and how many hit points it has; the other clients
// show copies that follow its state stream 0.2 s late. Damage is detected wherever a shot lands,
// applied by the owner alone and announced to all. The character is also the network endpoint
// of its weapons: the trigger, replicated shots and the hand grenade travel through its view.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/GameEnums.h"
#include "core/IDestroyable.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/net/NetworkObserved.h"
#include "engine/physics/PhysicsListeners.h"
#include "netservice/Records.h"
#include "match/IMatchCharacter.h"
#include "weapons/IIShootableThrowable.h"
#include "weapons/IShootable.h"

namespace engine {
class AudioSource;
class CharacterController;
class Collider;
class Entity;
class NetworkView;
class Transform;
}  // namespace engine

namespace game {

class BaseWeaponScript;
class CharacterAnimation;
class IVehicle;
class JetPack;
class PlayerClothingManager;
class PlayerWeaponManager;

// Name and hit points of a player.
struct PlayerInfo {
    TR_RECORD(PlayerInfo)
    std::string name = "Player";  // the owner's network nickname
    float hitPoints = 0;
    int max_hp = 70;
    static void Reflect(engine::RecordBuilder<PlayerInfo>& t);
};

// Pickup sounds.
struct BonusSounds {
    TR_RECORD(BonusSounds)
    engine::AssetRef<engine::AudioClip> lifeHeart;
    engine::AssetRef<engine::AudioClip> ammo;
    static void Reflect(engine::RecordBuilder<BonusSounds>& t);
};

class CharacterMotor : public engine::Component,
                       public IMatchCharacter,
                       public IDestroyable,
                       public IShootable,
                       public IIShootableThrowable,
                       public engine::NetworkObserved,
                       public engine::ITriggerListener {
    TR_COMPONENT(CharacterMotor, engine::Component)
public:
    // A received state of a copy.
    struct BufferRecord {
        engine::Vec3 pos;
        float yAng = 0;   // degrees
        double time = 0;  // network time at which the state arrived
    };

    // Copies show their owner this far in the past, on the network clock.
    static constexpr double kInterpolationBackTime = 0.2;
    static constexpr size_t kMaxBufferedPositions = 4;
    static constexpr float kRespawnHealDelay = 0.5f;
    static constexpr float kDieCameraDelay = 0.505952f;
    // Missing at most this many hit points, a heart is eaten without healing.
    static constexpr float kHeartThreshold = 5;
    static constexpr float kHeartHeal = 20;
    static constexpr float kHandGrenadeStrength = 13;
    static constexpr float kLeaveCarHeight = 2;
    static constexpr float kHiddenInsideScale = 0.1f;
    // The climb while the jetpack is held.
    static constexpr float kJetPackClimbSpeed = 8.95f;
    // How long a jump press waits for the ground, in checks one frame apart.
    static constexpr int kJumpChecks = 10;
    // Turning speed towards the aim point, degrees per second.
    static constexpr float kTurnSpeed = 600.0f;
    // A fall out of the world is credited to whoever hurt the character this shortly before it
    // (the hit likely knocked it off); an older hit has nothing to do with the fall.
    static constexpr float kFallCreditSeconds = 5;
    // Longest sight line for the player tags.
    static constexpr float kSightDistance = 120.0f;

    // ---- locomotion
    engine::Vec2 moveNormalDir;  // stick: x sideways (right +), y forward; each in [-1, 1]
    float vertVelocity = 0;      // units/s, up positive
    engine::Ref<engine::CharacterController> characterController;
    float gravity = 20;
    float currentSpeed = 7;  // on the ground at full deflection
    float jumpSpeed = 11;
    float MAX_NEGATIVE_SPEED_VALUE = 30;
    engine::Ref<engine::Entity> shadowPlane;
    float timeInAir = 0;
    engine::Ref<engine::Transform> Arms;           // the arms' pitch is the aiming pitch
    engine::Ref<engine::Transform> bodyContainer;  // the visible body
    engine::Ref<engine::Transform> FPSCameraPosition;
    bool isJetFlying = false;
    bool isNowShooting = false;
    engine::Ref<JetPack> myJetPack;
    engine::Vec3 TargetAndLookPoint;
    bool isInRotatingState = false;
    float prevVelocityX = 0;
    float prevVelocityY = 0;
    engine::LayerMask shadowPlaneLayers = engine::LayerMask::Everything();
    float lastAtGunPointTime = 0;  // the local player last had this character in sight

    // ---- network state, life and vehicles
    int FragsCount = 0;
    int lastKillerId = 0;  // view identifier of whoever caused the last death
    BonusSounds bonusSounds;
    engine::Ref<engine::AudioSource> BonusAudioSource;
    engine::Event<CharacterMotor*> PlayerCrashed;
    engine::Event<CharacterMotor*> PlayerRespawned;
    engine::Event<IVehicle*> PlayerSitCar;
    engine::Event<IVehicle*> PlayerLeaveCar;
    engine::Event<CharacterMotor*, int> DamagedBySomeone;  // on the owner: attacker's view id
    engine::Ref<engine::Transform> hudPivot;
    PlayerInfo playerInfo;
    engine::Ref<PlayerWeaponManager> playerWeaponManager;
    engine::Ref<CharacterAnimation> characterAnimation;
    engine::Ref<PlayerClothingManager> playerClothingManager;
    bool isInPauseMode = false;
    TeamID myTeam = TeamID::None;
    int lastDamagedMeViewId = 0;  // 0: none
    float lastDamagedMeTime = 0;  // when an attacker last hurt it (seconds since start)
    float survivalScore = 0;
    engine::Ref<IVehicle> myCar;
    int mySittingCarViewId = -1;  // on the owner; -1: none
    bool isInCar = false;
    engine::Ref<engine::Entity> ghostPrefab;  // the ghost left behind, copied at death
    engine::Ref<engine::Entity> myBodyguard;  // the called bodyguard's object
    std::vector<BufferRecord> BufferedPositions;  // oldest first
    engine::Vec3 recivedPlayerPos;
    float recivedYRot = 0;
    float armsAngX = 0;
    engine::Quat q1, q2;
    engine::Ref<IVehicle> triggerdCar;  // whose sensor the character entered last

    // ---- combat
    engine::Ref<engine::Transform> grenagePivot;  // the throwing hand

    static void Reflect(engine::TypeBuilder<CharacterMotor>& t);

    // The motor of a player character, and of the local player's.
    static CharacterMotor* Of(IMatchCharacter* character);
    static CharacterMotor* Local();

    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;

    void Start() override;
    void OnDestroy() override;

    bool IsMine() const;
    bool IsAlive() const { return playerInfo.hitPoints > 0; }
    float HP() const override { return playerInfo.hitPoints; }
    int ViewId() const;
    // The character that caused the last death, or none.
    CharacterMotor* LastKiller() const;
    // On the owner: the last death was a fall out of the world (whoever may have knocked it off).
    bool DiedOfFall() const { return diedOfFall_; }
    // In a vehicle, as its driver.
    bool IsMainDriver() const;
    // Where the name tag floats: the vehicle's pivot while riding one that has it.
    engine::Transform* HudPivot() const;
    // The bodyguard's object, or none once it is gone.
    engine::Entity* MyBodyguard() const { return myBodyguard.Get(); }

    // IMatchCharacter
    TeamID Team() const override { return myTeam; }
    int Frags() const override { return FragsCount; }
    std::string PlayerName() const override { return playerInfo.name; }
    engine::NetworkView* View() const override;
    void IncreaseFragsCount() override;
    void OnNewPlayerJoined(engine::NetworkView& newcomer) override;
    void EnterPauseMode() override;
    void OutFromPauseMode() override;
    void ResetOnPlayAgain() override;

    // IDestroyable: damage detected on any client, applied by the owner.
    void ApplyDamage(float val, int fromWhom) override;
    void ApplyHeal(float val) override;
    void Respawn();
    // On the owner: the character fell out of the world and dies at once.
    void DieOfFall();
    // On the owner: the character is put at `position` at once (a scripted run's teleport);
    // with a heading, it and the local player's camera turn to face it, looking level.
    void Teleport(const engine::Vec3& position, std::optional<float> yaw = std::nullopt);

    // Vehicles.
    void OnEnterCar();
    void OnLeaveCar(IVehicle* car);

    // The state stream.
    void OnNetworkWrite(netservice::StreamWriter& stream) override;
    void OnNetworkRead(netservice::StreamReader& stream, double sendTime) override;

    // Pickups and vehicle sensors.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Jump();
    bool IsGrounded() const;
    bool CanJump() const { return IsGrounded(); }
    void SetTargetAndLookPoint(const engine::Vec3& point);
    void SetSpineAngle(float angle);
    engine::Routine RotateToTargetPoint(std::function<void()> actionOnRotationComplete);
    float HorizontalDeltaAngleToTarget() const;
    void OnStartJetFlying();
    void OnStopJetFlying();

    // Firing and the grenade, as the shoot and grenade buttons ask for them (IShootable).
    void StartShoot(float holdStrength) override;
    void StopShooting() override;
    void PushBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                          float timeSinceGameStart) override;
    void ThrowBulletForRPC(const engine::Vec3& pos, const engine::Vec3& rot,
                           float strength) override;
    void ThrowGrenade();
    // Animation events, on every copy.
    void PushBullet();
    void ApplyMeleeAttack();
    void ThrowGrenadeAnimEvent();
    void SelectNextWeapon(int sign);
    void SelectWeapon(const std::string& weaponId);
    void CallBodyguard(const std::string& guardId);
    void DestroyCurrentBodyguard();

    // On the owner: experience for destroying a vehicle.
    void AddExp(int exp);

    // Remote calls.
    void OnJetFlyR();
    void OnJetStopR();
    void StartShootRPC();
    void StopShootingRPC();
    void ThrowGrenadeRPC();
    void PushBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float timeSinceGameStart);
    void ThrowBulletRPC(const engine::Vec3& pos, const engine::Vec3& rot, float strength);
    void ThrowGrenadeEvR(const engine::Vec3& pos, const engine::Vec3& dir);
    void DamageR(std::uint8_t dmg, std::int32_t fromWhom);
    void UpdateHP(std::uint8_t newHP);
    void UpdStOnNew(std::uint8_t newHP, std::uint8_t frags, std::int32_t myCurrentSittingCar,
                    bool isMainDriver, std::uint8_t myGunI);
    void UpdateFragsCountRPC(std::uint8_t count);
    void RespawnRPC();
    void EnterPauseModeRPC();
    void OutFromPauseModeRPC();
    void OnEnterCarRPC(std::int32_t carViewId, bool sitAsPassanger);
    void OnLeaveCarRPC(std::int32_t carViewId);

private:
    bool diedOfFall_ = false;
    // The hat and face of the local player, hidden while the view is in its head.
    void ShowOwnHat(bool show);
    // The local player in first person does not see their own hat.
    bool OwnHatHidden() const;
    engine::Routine JumpCRT();
    void StartTurn(std::function<void()> actionOnRotationComplete = {});
    void StateTransitions();
    void IntegrateVerticalSpeed(float dt);
    void Move(float dt);
    void SightTest();
    void LeanBodyWithArms();
    void PlaceShadow();
    float HeadingToTarget() const;
    // Where another character is aimed at for the sight test.
    engine::Vec3 SightPoint() const;
    void StartJetEngine();
    void StopJetEngine();

    // Life.
    engine::Routine OpeningRoutine();
    void ApplySkinClothing();
    void OnDie();
    engine::Routine DieCRT();
    engine::Routine RespawnCRT();
    void SendUpdateHP();
    void SetColliderEnabled(bool enabled);
    bool ColliderEnabled() const;
    void MoveTo(const engine::Vec3& position);
    // A respawn point no other character stands at (where this one is, without an arena).
    engine::Vec3 FreeRespawnPlace() const;
    // This player's own place to wait while the match is over.
    engine::Vec3 HiddenPlace() const;
    CharacterMotor* CharacterByViewId(int viewId) const;
    // Copies.
    void InterpolateCopy();
    // Vehicles.
    IVehicle* VehicleByViewId(int viewId) const;
    void SetInputEnabled(bool enabled);
    // Pickups.
    void PlayBonusSound(const engine::AssetRef<engine::AudioClip>& clip);
    IVehicle* SensorVehicle(engine::Collider& sensor, bool needsFreeSeat) const;
    // How many of the character's colliders (the trigger volume and the capsule) touch each
    // vehicle sensor: the button follows the first touch and the last parting.
    int& SensorContacts(engine::Collider& sensor);
    std::vector<std::pair<engine::Ref<engine::Collider>, int>> sensorContacts_;
    // Weapons.
    BaseWeaponScript* CurrentWeapon() const;
    // Firing. A press that has to wait for the body to face the aim fires when the turn ends;
    // a release during the turn is kept, so the press fires once and stops.
    enum class ShotAfterTurn { None, Held, Released };
    ShotAfterTurn shotAfterTurn_ = ShotAfterTurn::None;
    void ShootAfterTurn();
    void BeginShooting();
    // A remote call through the character's view; without a view, whatever reaches this client
    // runs here at once.
    void Send(std::string_view method, netservice::CallTarget target,
              std::initializer_list<engine::Value> args = {});
};

}  // namespace game
