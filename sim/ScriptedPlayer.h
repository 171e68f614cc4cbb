#pragma once
// Plays a scenario script's input events for one client through the walking panel's controls:
// the run hands it each event when its time comes; the stick stays where an event put it and a
// look drag lasts the frame it is given in. Clicks and taps press a finger in one frame and lift
// it in the next, through the same touch path a real finger takes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Vec.h"
#include "sim/HeldControls.h"

namespace game {

struct ScriptEvent;

class ScriptedPlayer : public engine::Component {
    TR_COMPONENT(ScriptedPlayer, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ScriptedPlayer>& t);

    void Update() override;
    void LateUpdate() override;

    // An input event of this client; probes and screenshots are the run's to take. False, with
    // the reason, for a click on a control that does not show.
    bool Deliver(const ScriptEvent& event, std::string& refused);
    HeldControls& Controls() { return controls_; }

private:
    void TakeWeapon(const std::string& shopId);
    void CallBodyguard(const std::string& shopId);
    void PressAndLift(engine::Vec2 at);

    HeldControls controls_;
    bool stickTaken_ = false;
    std::vector<engine::Vec2> lifts_;  // script fingers to lift in the next frame
};

}  // namespace game
