#pragma once
// The name tags over the other players: one tag per player, created as the player joins (once
// the local player is in, and in TeamFight once it has a side), shown only while the local
// player has that player in sight, placed over the player's head on the screen every frame
// after everything has moved, and removed as the player leaves.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class CharacterMotor;
class IMatchCharacter;
class PlayerUIHUD;
class IVehicle;

class HUDManager : public engine::Component {
    TR_COMPONENT(HUDManager, engine::Component)
public:
    static inline engine::Instance<HUDManager> instance;

    // A tag shows this long after the local player last had its player in sight.
    static constexpr float kSightShowTime = 0.13f;
    // Where a tag goes while its player is behind the camera or dead.
    static constexpr float kOffScreen = -9900;

    std::vector<engine::Ref<PlayerUIHUD>> huds;
    engine::TemplateRef hudPrefab;
    engine::Ref<engine::Camera> cam;
    bool initialized = false;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<PlayerUIHUD> bufHud;
    engine::Vec3 ViewportPosition;
    engine::Vec2 WorldObject_ScreenPosition;
    engine::Vec3 screenPointUnscaled;

    static void Reflect(engine::TypeBuilder<HUDManager>& t);

    void OnCreate() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void OnNewPlayerConnected(CharacterMotor* player);
    void OnNewPlayerDisonnected(CharacterMotor* player);
    void ShowHUDofPlayer(CharacterMotor* player, bool show);
    void CreateCarTeamIndicator(IVehicle* car);
    void RemoveCarTeamIndicator(IVehicle* car);

    // The tag of the character or vehicle with this view identifier; none without one.
    PlayerUIHUD* TagOf(int viewId) const;

private:
    engine::Routine CreateTagCRT(engine::Ref<CharacterMotor> player);
    static engine::Routine WaitOneFrameCRT();
    void CreateTag(CharacterMotor& player);
    // False when the list changed and this frame's pass must stop.
    bool Place(std::size_t index);
};

}  // namespace game
