#pragma once
// Mouse and keyboard play in a window: while the player is in play (the window has the focus,
// no pause or table is up, the character lives) the pointer is held and hidden and the mouse
// turns the view; the left button fires, the right button zooms where the gun allows, the wheel
// and the number keys pick guns, and keys throw, fly, get in and out and switch the camera. The
// pause panel, a lost focus or a touch screen give the pointer back. Walking (W A S D, the
// arrows), Space to jump and Escape to pause are the input controller's own.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/KeyCode.h"

namespace game {

class GameWindow;

class DesktopControls : public engine::Component {
    TR_COMPONENT(DesktopControls, engine::Component)
public:
    static constexpr engine::KeyCode kGrenadeKey = engine::KeyCode::G;
    static constexpr engine::KeyCode kJetpackKey = engine::KeyCode::LeftShift;
    static constexpr engine::KeyCode kVehicleKey = engine::KeyCode::F;
    static constexpr engine::KeyCode kCameraKey = engine::KeyCode::C;
    static constexpr engine::KeyCode kZoomKey = engine::KeyCode::Z;

    static void Reflect(engine::TypeBuilder<DesktopControls>& t);

    void Update() override;
    void OnDisable() override;

    // Whether the mouse turns the view now.
    bool InPlay() const { return inPlay_; }

private:
    bool ComputeInPlay(GameWindow& window) const;
    void ReadMouse(GameWindow& window);
    void ReadKeys(GameWindow& window);
    void HoldPointer(bool hold);

    bool inPlay_ = false;
    bool firing_ = false;
    bool flying_ = false;
};

}  // namespace game
