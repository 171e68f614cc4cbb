#pragma once
// Plays the local player's character for headless runs and simulations, only through the
// walking panel's controls a person uses: it wanders with the stick, turns the view towards
// another player its character sees and fires at them (with a melee weapon it closes in first),
// jumps and flies the jetpack now and then, throws a grenade once in a while, switches to another
// of its weapons now and then and walks over to ammunition and weapons it sees lying about. It
// answers the match's panels as a player does: it picks the smaller side on the team panel,
// presses continue on the killer window and play on at a period's end table, and chats now and
// then. All its choices come from its own seed and what the world shows it, so a run on the
// in-process transport repeats exactly. Once told to let go it leaves every control alone for
// good.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vec.h"
#include "sim/AutopilotDriving.h"
#include "sim/HeldControls.h"

namespace engine {
class Camera;
class Entity;
}  // namespace engine

namespace game {

class CharacterMotor;

class Autopilot : public engine::Component {
    TR_COMPONENT(Autopilot, engine::Component)
public:
    // Another player this near whom the character has in sight is a target.
    static constexpr float kTargetRange = 60;
    // How long a sighting stays fresh: as long as the player's tag shows after it.
    static constexpr float kSightMemory = 0.13f;
    // Looking within this many degrees of a target, it fires.
    static constexpr float kFiringCone = 8;
    // Walking this far from where the character first stood, it heads back.
    static constexpr float kHomeRadius = 70;
    // After a death the continue button can be pressed this long after it (the killer window's
    // countdown).
    static constexpr float kContinueAfter = 4;
    // Pickups this near that the character can see are worth the walk.
    static constexpr float kPickupRange = 25;
    // A melee weapon swings at a target this near.
    static constexpr float kSwingRange = 2.2f;

    std::uint64_t seed = 1;
    // Fires, swings and throws grenades; unarmed it only walks, jumps, flies and aims.
    bool armed = true;
    // Walks to free vehicles it finds and drives them a while.
    bool drives = true;

    static void Reflect(engine::TypeBuilder<Autopilot>& t);

    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;

    void Seed(std::uint64_t value);
    // Every control comes up and stays up.
    void LetGoOfEverything();
    bool HasLetGo() const { return letGo_; }
    HeldControls& Controls() { return controls_; }

private:
    // Dead: hands off until the continue button can be pressed, then back into play.
    void WaitToContinue(CharacterMotor& me, float dt);
    // The match's panels; true while one of them holds the player.
    bool AnswerPanels(float dt);
    bool ChooseTeam(float dt);
    bool PlayOnAfterTable(float dt);
    void Chat(float dt);
    void Wander(CharacterMotor& me, float dt);
    void Hunt(CharacterMotor& me, float dt);
    void Hop(float dt);
    // Now and then the next or previous of the weapons it owns.
    void SwitchWeapon(CharacterMotor& me, float dt);
    // Heads for the nearest pickup in sight, if any; true while it does.
    bool SeekPickup(CharacterMotor& me, float dt);
    engine::Entity* NearestPickup(CharacterMotor& me) const;
    void SteerTowards(CharacterMotor& me, const engine::Vec3& point);
    bool HoldsMeleeWeapon(CharacterMotor& me) const;
    void Fire(bool onTarget, float dt);
    // The nearest other player or zombie in sight: where its feet are, or none.
    engine::Transform* VisibleTarget(CharacterMotor& me) const;
    engine::Transform* VisibleZombie(CharacterMotor& me, float withinDistance) const;
    // Turns the view by look drags towards `point`; the degrees still to turn.
    float TurnTowards(CharacterMotor& me, const engine::Vec3& point);
    void NewDirection(CharacterMotor& me, bool away);
    engine::Vec3 ViewForward(CharacterMotor& me);

    static constexpr float kCameraSearchPeriod = 1;

    engine::Ref<CharacterMotor> character_;
    engine::Ref<engine::Camera> mainCamera_;
    float cameraSearchIn_ = 0;
    engine::RandomSource random_;
    HeldControls controls_;
    AutopilotDriving driving_;
    bool letGo_ = false;
    bool homeKnown_ = false;
    engine::Vec3 home_;
    float directionLeft_ = 0;  // seconds until the next change of direction
    float driftSpeed_ = 0;     // sideways drag of the view while wandering, pixels per second
    engine::Vec3 progressFrom_;
    float progressTime_ = 0;
    float hopIn_ = 0;
    float hopHold_ = -1;  // seconds the jump button stays down; negative: not held
    float burstLeft_ = 0;
    float fireCooldown_ = 0;
    float grenadeIn_ = 0;
    float switchIn_ = 0;
    float pickupSearchIn_ = 0;
    engine::Ref<engine::Entity> pickup_;  // the pickup it walks to
    float pickupFor_ = 0;                 // seconds spent walking to it
    float deadFor_ = -1;  // seconds since the death; negative while alive
    float continueAfter_ = kContinueAfter;
    float teamThink_ = -1;   // seconds until it picks a side; negative: not looking at the panel
    float tableFor_ = -1;    // seconds the end table has been up; negative: none is up
    float tableWait_ = 0;    // how long it reads the table before playing on
    float chatIn_ = 0;       // seconds until its next chat line
    engine::RandomSource chatRandom_;
};

}  // namespace game
