#include "sim/Autopilot.h"

#include <cmath>

#include "ai/InvZombie.h"
#include "character/CharacterMotor.h"
#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"
#include "sim/KillerWindowContinue.h"
#include "weapons/BaseWeaponScript.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(Autopilot)

namespace {
// A whole-screen drag turns the view about this many degrees (the cameras' own scale, within
// the sensitivities they use).
constexpr float kDegreesPerScreenWidth = 300;
constexpr float kDegreesPerScreenHeight = 220;
// Of the angle still to turn, the part dragged each frame: the cameras smooth the rest.
constexpr float kTurnShare = 0.2f;
constexpr float kLongestDragPixels = 80;
// Aim at the middle of a character (half a unit tall at its scale) rather than its feet.
constexpr float kChestHeight = 0.5f;
// Making less headway than this in a second with the stick pushed: stuck against something.
constexpr float kLeastHeadway = 1.0f;
constexpr float kHeadwayPeriod = 1.0f;
// Pickups are looked for this often, and given up after this long.
constexpr float kPickupSearchPeriod = 1.0f;
constexpr float kPickupPatience = 10.0f;
constexpr const char* kPickupTags[] = {"Ammo", "PickupGun"};

float Heading(const engine::Vec3& direction) {
    return std::atan2(direction.x, direction.z) * engine::Math::Rad2Deg;
}

float Elevation(const engine::Vec3& direction) {
    float length = direction.Magnitude();
    if (length <= 0) return 0;
    return std::asin(engine::Math::Clamp(direction.y / length, -1.0f, 1.0f)) *
           engine::Math::Rad2Deg;
}

const ControlButton& Button(const char* name) {
    return *FindControlButton(name);
}

}  // namespace

// Where the player looks: the main camera, or without one the character's arms.
engine::Vec3 Autopilot::ViewForward(CharacterMotor& me) {
    // The main camera is looked for by its tag: once found it is kept while it stays on, and
    // without one the search is repeated only now and then.
    engine::Camera* camera = mainCamera_.Get();
    if (!camera || !camera->IsActiveAndEnabled()) {
        camera = nullptr;
        cameraSearchIn_ -= engine::Time::DeltaTime();
        if (cameraSearchIn_ <= 0) {
            camera = engine::Camera::Main();
            mainCamera_ = camera;
            cameraSearchIn_ = kCameraSearchPeriod;
        }
    }
    if (camera) return camera->GetTransform().Forward();
    if (me.Arms) return me.Arms->Forward();
    return me.GetTransform().Forward();
}

void Autopilot::Reflect(engine::TypeBuilder<Autopilot>& t) {
    t.Field("seed", &Autopilot::seed)
        .Field("armed", &Autopilot::armed)
        .Field("drives", &Autopilot::drives)
        // After the stick reports and before the input controller reads it; its look drag goes
        // in after the controller's own, before the cameras read it after all updates.
        .ExecutionOrder(-250);
}

void Autopilot::OnCreate() {
    Seed(seed);
}

void Autopilot::Seed(std::uint64_t value) {
    seed = value;
    random_.Seed(value);
    hopIn_ = random_.Range(1.0f, 4.0f);
    grenadeIn_ = random_.Range(8.0f, 20.0f);
    switchIn_ = random_.Range(15.0f, 40.0f);
    // The chat keeps its own draws, so that talking changes nothing of how it plays.
    chatRandom_.Seed(value ^ 0x9E3779B97F4A7C15ull);
    chatIn_ = chatRandom_.Range(10.0f, 40.0f);
    directionLeft_ = 0;
}

void Autopilot::LetGoOfEverything() {
    if (letGo_) return;
    letGo_ = true;
    controls_.LetGoOfEverything();
    // A driver who lets go parks: the handbrake brings a fast car to rest before the run ends.
    if (CharacterMotor* me = CharacterMotor::Local(); me && me->IsMainDriver())
        controls_.KeyDown(engine::KeyCode::Space);
}

void Autopilot::Update() {
    if (letGo_) return;
    if (AnswerPanels(engine::Time::DeltaTime())) return;
    CharacterMotor* me = CharacterMotor::Local();
    if (!me) return;
    if (me != character_.Get()) {
        // A new character (a new map): it starts afresh from where it stands.
        character_ = me;
        homeKnown_ = false;
        deadFor_ = -1;
    }
    float dt = engine::Time::DeltaTime();
    if (me->HP() <= 0 || deadFor_ >= 0) {
        driving_.Reset();
        WaitToContinue(*me, dt);
        return;
    }
    // Vehicles it finds take its hands for a while: it walks over, gets in, drives, gets out.
    if (drives && driving_.Step(*me, controls_, random_, dt, [this, me](const engine::Vec3& point) {
            SteerTowards(*me, point);
        })) {
        controls_.ApplyStick();
        return;
    }
    Wander(*me, dt);
    Hunt(*me, dt);
    Hop(dt);
    SwitchWeapon(*me, dt);
    Chat(dt);
    controls_.ApplyStick();
}

void Autopilot::LateUpdate() {
    if (!letGo_) controls_.ApplyLook();
}

void Autopilot::WaitToContinue(CharacterMotor& me, float dt) {
    if (deadFor_ < 0) {
        controls_.LetGoOfEverything();
        deadFor_ = 0;
        continueAfter_ = kContinueAfter + random_.Range(0.2f, 1.5f);
        return;
    }
    deadFor_ += dt;
    // Back on its feet once the respawn has healed it, somewhere else: that is home now.
    if (me.HP() > 0) {
        deadFor_ = -1;
        directionLeft_ = 0;
        homeKnown_ = false;
        return;
    }
    if (deadFor_ >= continueAfter_) {
        // The killer window's continue button; a map without the window has the respawn alone.
        if (PressKillerWindowContinue(GetWorld())) return;
        if (deadFor_ - dt < continueAfter_) me.Respawn();
    }
}

// ---- walking about ---------------------------------------------------------------------------

void Autopilot::NewDirection(CharacterMotor& me, bool away) {
    engine::Vec3 position = me.GetTransform().Position();
    float angle = random_.Range(-120.0f, 120.0f);
    if (away) angle = random_.Range(120.0f, 240.0f);
    engine::Vec3 fromHome = position - home_;
    fromHome.y = 0;
    if (fromHome.Magnitude() > kHomeRadius) {
        // Back towards where it started, in the character's own frame, as the stick pushes.
        engine::Vec3 local =
            engine::Quat::Inverse(me.GetTransform().Rotation()) * (home_ - position);
        angle = Heading(local) + random_.Range(-30.0f, 30.0f);
    }
    float strength = random_.Range(0.7f, 1.0f);
    float radians = angle * engine::Math::Deg2Rad;
    controls_.SetStick({std::sin(radians) * strength, std::cos(radians) * strength});
    directionLeft_ = random_.Range(1.5f, 4.0f);
    driftSpeed_ = random_.Range(-120.0f, 120.0f);
}

void Autopilot::Wander(CharacterMotor& me, float dt) {
    engine::Vec3 position = me.GetTransform().Position();
    if (!homeKnown_) {
        homeKnown_ = true;
        home_ = position;
        progressFrom_ = position;
    }
    directionLeft_ -= dt;
    bool stuck = false;
    progressTime_ += dt;
    if (progressTime_ >= kHeadwayPeriod) {
        engine::Vec3 moved = position - progressFrom_;
        moved.y = 0;
        stuck = controls_.Stick().Magnitude() > 0.3f && moved.Magnitude() < kLeastHeadway;
        progressFrom_ = position;
        progressTime_ = 0;
    }
    if (stuck) pickup_ = nullptr;
    if (!stuck && SeekPickup(me, dt)) return;
    if (directionLeft_ <= 0 || stuck) NewDirection(me, stuck);
}

// ---- pickups and weapons ---------------------------------------------------------------------

engine::Entity* Autopilot::NearestPickup(CharacterMotor& me) const {
    engine::Vec3 eye = me.Arms ? me.Arms->Position() : me.GetTransform().Position();
    engine::Entity* best = nullptr;
    float bestDistance = kPickupRange;
    for (const char* tag : kPickupTags) {
        for (engine::Entity* pickup : me.GetWorld().FindAllWithTag(tag)) {
            if (!pickup->ActiveInHierarchy() || pickup->IsDestroyRequested()) continue;
            engine::Vec3 at = pickup->GetTransform().Position();
            float distance = (at - eye).Magnitude();
            if (distance >= bestDistance) continue;
            // In sight: nothing solid between the eyes and the pickup.
            if (engine::Physics::Linecast(eye, at, nullptr, engine::Layers::DefaultRaycastMask(),
                                          engine::QueryTriggerInteraction::Ignore))
                continue;
            best = pickup;
            bestDistance = distance;
        }
    }
    return best;
}

void Autopilot::SteerTowards(CharacterMotor& me, const engine::Vec3& point) {
    engine::Vec3 local = engine::Quat::Inverse(me.GetTransform().Rotation()) *
                         (point - me.GetTransform().Position());
    float radians = Heading(local) * engine::Math::Deg2Rad;
    controls_.SetStick({std::sin(radians), std::cos(radians)});
}

bool Autopilot::SeekPickup(CharacterMotor& me, float dt) {
    engine::Entity* pickup = pickup_.Get();
    if (pickup && (pickup->IsDestroyRequested() || !pickup->ActiveInHierarchy())) pickup = nullptr;
    if (pickup) {
        pickupFor_ += dt;
        if (pickupFor_ > kPickupPatience) pickup = nullptr;
    }
    if (!pickup) {
        pickup_ = nullptr;
        pickupSearchIn_ -= dt;
        if (pickupSearchIn_ > 0) return false;
        pickupSearchIn_ = kPickupSearchPeriod;
        pickup = NearestPickup(me);
        if (!pickup) return false;
        pickup_ = pickup;
        pickupFor_ = 0;
    }
    SteerTowards(me, pickup->GetTransform().Position());
    return true;
}

bool Autopilot::HoldsMeleeWeapon(CharacterMotor& me) const {
    PlayerWeaponManager* weapons = me.playerWeaponManager.Get();
    BaseWeaponScript* gun = weapons ? weapons->CurrentWeapon.Get() : nullptr;
    return gun && gun->weaponClass == WeaponClass::Melee;
}

void Autopilot::SwitchWeapon(CharacterMotor& me, float dt) {
    switchIn_ -= dt;
    if (switchIn_ > 0 || controls_.IsHeld("Shoot")) return;
    switchIn_ = random_.Range(15.0f, 40.0f);
    PlayerWeaponManager* weapons = me.playerWeaponManager.Get();
    if (!weapons || weapons->ActiveGuns.size() < 2) return;
    // What the weapon widget's previous and next controls do.
    me.SelectNextWeapon(random_.Value() < 0.5f ? -1 : 1);
}

// ---- fighting --------------------------------------------------------------------------------

engine::Transform* Autopilot::VisibleTarget(CharacterMotor& me) const {
    GameController* match = GameController::instance;
    if (!match) return nullptr;
    float now = engine::Time::TimeSinceStart();
    engine::Vec3 position = me.GetTransform().Position();
    CharacterMotor* best = nullptr;
    float bestDistance = kTargetRange;
    for (const auto& other : match->OtherPlayers) {
        IMatchCharacter* character = other.Get();
        CharacterMotor* motor = CharacterMotor::Of(character);
        if (!motor || character->HP() <= 0) continue;
        // The character's own sight test marks whom it can see (team mates it never marks).
        if (motor->lastAtGunPointTime <= 0 || now - motor->lastAtGunPointTime > kSightMemory)
            continue;
        float distance = (motor->GetTransform().Position() - position).Magnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = motor;
        }
    }
    // Zombies are fought as players are, the nearer of the two first.
    engine::Transform* zombie = VisibleZombie(me, bestDistance);
    if (zombie) return zombie;
    return best ? &best->GetTransform() : nullptr;
}

engine::Transform* Autopilot::VisibleZombie(CharacterMotor& me, float withinDistance) const {
    engine::Vec3 eye = me.Arms ? me.Arms->Position() : me.GetTransform().Position();
    engine::Transform* best = nullptr;
    for (InvZombie* zombie : *InvZombie::all) {
        if (zombie->IsDead() || zombie->GetEntity().IsDestroyRequested() ||
            !zombie->GetEntity().ActiveInHierarchy())
            continue;
        engine::Vec3 chest = zombie->GetTransform().Position() + engine::Vec3::Up() * kChestHeight;
        engine::Vec3 toChest = chest - eye;
        float distance = toChest.Magnitude();
        if (distance >= withinDistance || distance < 1e-3f) continue;
        // In sight: the first thing on the line to its chest is the zombie itself.
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(eye, toChest / distance, &hit, distance + 0.5f,
                                     engine::Layers::DefaultRaycastMask(),
                                     engine::QueryTriggerInteraction::Ignore) &&
            hit.entity && hit.entity != &zombie->GetEntity() &&
            hit.entity != &me.GetEntity())
            continue;
        withinDistance = distance;
        best = &zombie->GetTransform();
    }
    return best;
}

float Autopilot::TurnTowards(CharacterMotor& me, const engine::Vec3& point) {
    engine::Vec3 forward = ViewForward(me);
    engine::Vec3 eye = me.Arms ? me.Arms->Position() : me.GetTransform().Position();
    engine::Vec3 toPoint = point - eye;
    float yaw = engine::Math::DeltaAngle(Heading(forward), Heading(toPoint));
    float pitch = Elevation(toPoint) - Elevation(forward);
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    float dx = yaw * kTurnShare * width / kDegreesPerScreenWidth;
    float dy = pitch * kTurnShare * height / kDegreesPerScreenHeight;
    controls_.Look({engine::Math::Clamp(dx, -kLongestDragPixels, kLongestDragPixels),
                    engine::Math::Clamp(dy, -kLongestDragPixels, kLongestDragPixels)});
    return std::fabs(yaw);
}

void Autopilot::Hunt(CharacterMotor& me, float dt) {
    engine::Transform* target = VisibleTarget(me);
    if (!target) {
        // Looking about while walking, and back towards level.
        float level = -Elevation(ViewForward(me));
        float height = static_cast<float>(engine::Screen::Height());
        controls_.Look({driftSpeed_ * dt, level * kTurnShare * height / kDegreesPerScreenHeight});
        Fire(false, dt);
        return;
    }
    engine::Vec3 feet = target->Position();
    engine::Vec3 chest = feet + engine::Vec3::Up() * kChestHeight;
    float offBy = TurnTowards(me, chest);
    bool inReach = true;
    if (HoldsMeleeWeapon(me)) {
        // Fists and saws need the target at arm's length: run at it.
        SteerTowards(me, feet);
        engine::Vec3 gap = feet - me.GetTransform().Position();
        gap.y = 0;
        inReach = gap.Magnitude() < kSwingRange;
    }
    Fire(armed && offBy < kFiringCone && inReach, dt);
    grenadeIn_ -= dt;
    if (armed && grenadeIn_ <= 0) {
        controls_.Press(Button("GrenadeThrow"));
        grenadeIn_ = random_.Range(12.0f, 30.0f);
    }
}

void Autopilot::Fire(bool onTarget, float dt) {
    fireCooldown_ -= dt;
    bool firing = controls_.IsHeld("Shoot");
    if (firing) {
        burstLeft_ -= dt;
        if (burstLeft_ <= 0 || !onTarget) {
            controls_.Release(Button("Shoot"));
            fireCooldown_ = random_.Range(0.3f, 1.0f);
        }
        return;
    }
    if (onTarget && fireCooldown_ <= 0) {
        controls_.Press(Button("Shoot"));
        burstLeft_ = random_.Range(0.3f, 1.2f);
    }
}

// ---- jumping and flying ----------------------------------------------------------------------

void Autopilot::Hop(float dt) {
    if (hopHold_ >= 0) {
        hopHold_ -= dt;
        if (hopHold_ < 0) {
            controls_.Release(Button("Jump"));
            hopIn_ = random_.Range(2.5f, 7.0f);
        }
        return;
    }
    hopIn_ -= dt;
    if (hopIn_ > 0) return;
    controls_.Press(Button("Jump"));
    // Mostly a hop; now and then held on into a flight.
    bool fly = random_.Value() < 0.3f;
    hopHold_ = fly ? random_.Range(0.5f, 1.6f) : random_.Range(0.05f, 0.15f);
}

}  // namespace game
