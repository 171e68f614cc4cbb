/*
 * Casts a ray through the crosshair, keeps the world point it strikes, passes that point to the
 * local player's weapon manager and switches the crosshair highlight. OpeningRoutine waits for the
 * scene and fills ourPlayer, which UpdateBulletPoint then uses to find the weapon and to tell
 * enemies from team mates. Until ourPlayer is set, the point is still computed and stored, but it
 * reaches no weapon and nobody is highlighted.
 */
#include "character/BasePlayerCamera.h"

#include "character/CharacterMotor.h"
#include "character/ICharacterWindow.h"
#include "engine/core/Entity.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "match/GameController.h"
#include "match/IMatchCharacter.h"
#include "weapons/PlayerWeaponManager.h"

namespace game {

TR_REGISTER_COMPONENT(BasePlayerCamera)

namespace {
ICharacterWindow* Window() {
    // May be null while no window exists, so the callers test the result.
    return ICharacterWindow::current->Get();
}
}  // namespace

void BasePlayerCamera::Reflect(engine::TypeBuilder<BasePlayerCamera>& t) {
    t.Field("bulletsTargetLayerMask", &BasePlayerCamera::bulletsTargetLayerMask)
        .Field("ourPlayer", &BasePlayerCamera::ourPlayer)
        .Field("hasTarget", &BasePlayerCamera::hasTarget);
}

void BasePlayerCamera::Start() {
    StartRoutine(OpeningRoutine(), "OpeningRoutine");
}

bool BasePlayerCamera::PlayerSceneReady() {
    return GameController::instance && CharacterMotor::Local() && Window();
}

// MarkOpened is not called here, so IsOpened stays false after this routine alone.
engine::Routine BasePlayerCamera::OpeningRoutine() {
    while (!PlayerSceneReady()) co_await engine::NextFrame();
    // Nothing suspends between the last readiness check and this line, so the motor found there is
    // still the one stored.
    ourPlayer = CharacterMotor::Local();
}

engine::Vec3 BasePlayerCamera::AimScreenPoint() const {
    float height = static_cast<float>(engine::Screen::Height());
    if (ICharacterWindow* window = Window()) {
        engine::Vec2 aim = window->AimScreenPosition();
        // The window measures y from the top and the camera ray from the bottom: on a screen 1080
        // high, an aim y of 300 becomes 780.
        return {aim.x, height - aim.y, 0};
    }
    // Without a window the aim falls back to the centre of the screen, 960 by 540 on a 1920 by
    // 1080 screen.
    return {static_cast<float>(engine::Screen::Width()) * 0.5f, height * 0.5f, 0};
}

void BasePlayerCamera::UpdateBulletPoint() {
    engine::Camera* camera = cam.Get();
    // Without a camera the last point and highlight stay as they were.
    if (!camera) return;
    ray = camera->ScreenPointToRay(AimScreenPoint());
    // Trigger volumes (vehicle sensors, pickups) do not stop a shot.
    bool hit = engine::Physics::Raycast(ray.origin, ray.direction, &hitinfo, kAimRayLength,
                                        bulletsTargetLayerMask,
                                        engine::QueryTriggerInteraction::Ignore);
    if (!hit) {
        bufHitPlayer = nullptr;
        // The ray searches 300 units, but a miss aims at 60: something struck at 250 is aimed at
        // exactly, while open sky gives a point much nearer.
        SetBulletTargetPoint(ray.origin + ray.direction * kFreeAimDistance);
        if (hasTarget) SetHasTarget(false);
        return;
    }
    // Set before asking what was struck, so walls and ground are aimed at just like characters.
    SetBulletTargetPoint(hitinfo.point);
    // The search goes up the hierarchy, so a hit on a child object of a character still finds the
    // character.
    IMatchCharacter* character =
        hitinfo.entity ? hitinfo.entity->GetComponentInParent<IMatchCharacter>() : nullptr;
    if (!character) {
        bufHitPlayer = nullptr;
        if (hasTarget) SetHasTarget(false);
        return;
    }
    // Holds whichever character was struck, team mates included; only the highlight below looks at
    // teams.
    bufHitPlayer = character;
    CharacterMotor* local = ourPlayer.Get();
    IMatchCharacter* localCharacter =
        local ? local->GetEntity().GetComponent<IMatchCharacter>() : nullptr;
    // Teams are compared as they are: without teams everybody is None, and nobody lights up.
    // A team mate leaves the crosshair as it was.
    if (localCharacter && character != localCharacter &&
        character->Team() != localCharacter->Team() && !hasTarget)
        SetHasTarget(true);
}

void BasePlayerCamera::SetHasTarget(bool highlighted) {
    // UpdateBulletPoint compares against this flag, so the window is called on a change and not
    // every frame.
    hasTarget = highlighted;
    ICharacterWindow* window = Window();
    if (!window) return;
    if (highlighted)
        window->HighlightAim();
    else
        window->DeHighlightAim();
}

PlayerWeaponManager* BasePlayerCamera::WeaponManagerOf(CharacterMotor* character) {
    return character ? character->GetEntity().GetComponentInChildren<PlayerWeaponManager>(true)
                     : nullptr;
}

void BasePlayerCamera::SetBulletTargetPoint(const engine::Vec3& point) {
    // Kept here even when there is no weapon manager to receive it.
    bulletTargetPoint = point;
    if (PlayerWeaponManager* weapons = WeaponManagerOf(ourPlayer.Get()))
        weapons->bulletTargetPoint = point;
}

}  // namespace game
