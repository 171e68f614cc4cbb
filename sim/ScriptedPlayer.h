#pragma once
// Plays a scenario script's input events for one client through the walking panel's controls:
// the run hands it each event when its time comes; the stick stays where an event put it and a
// look drag lasts the frame it is given in.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "sim/HeldControls.h"

namespace game {

struct ScriptEvent;

class ScriptedPlayer : public engine::Component {
    TR_COMPONENT(ScriptedPlayer, engine::Component)
public:
    static void Reflect(engine::TypeBuilder<ScriptedPlayer>& t);

    void Update() override;
    void LateUpdate() override;

    // An input event of this client; probes are the run's to take.
    void Deliver(const ScriptEvent& event);
    HeldControls& Controls() { return controls_; }

private:
    void TakeWeapon(const std::string& shopId);
    HeldControls controls_;
    bool stickTaken_ = false;
};

}  // namespace game
