#pragma once
// The map's game window as the local character and its cameras drive it: the crosshair, the
// damage flash, the get-in button, the camera-mode layout, the last-enemy name and the health
// widget. The game window of the map scene registers itself in `current` when it is created;
// without one these calls do nothing and the aim point is the centre of the screen.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/PerWorld.h"
#include "engine/math/Vec.h"

namespace game {

class ICharacterWindow {
public:
    virtual ~ICharacterWindow() = default;

    static inline engine::PerWorld<engine::Ref<ICharacterWindow>> current;

    // Screen position of the aim sprite in pixels, origin at the top left.
    virtual engine::Vec2 AimScreenPosition() const = 0;
    virtual void HighlightAim() = 0;
    virtual void DeHighlightAim() = 0;

    virtual void OnEnterFPSCameraMode() = 0;
    virtual void OnEnterTPSCameraMode() = 0;

    virtual void HideWaitingForOtherPlayersPanel() = 0;
    virtual void ShowDamageFX() = 0;
    virtual void SetYourLastEnemyName(const std::string& name) = 0;
    virtual void ShowGetInCarBtn() = 0;
    virtual void HideGetInCarBtn() = 0;

    // The health widget of the HUD.
    virtual void UpdateHP(float hitPoints) = 0;
};

}  // namespace game
