// Feeds arbitrary text to the reader of headless runs' scripts (--script). It must never crash;
// a script it refuses must say which event and why; one it reads must hold its events in order
// of time, each for a client of the run, with what its kind needs.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/ControlButtons.h"
#include "sim/ScenarioScript.h"

using namespace game;

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr int kClients = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ScenarioScript script;
    std::string error;
    if (!ParseScenarioScript(text, kClients, script, error)) {
        Check(!error.empty());
        return 0;
    }
    double last = -INFINITY;
    for (const ScriptEvent& e : script.events) {
        Check(std::isfinite(e.t) && e.t >= last);
        last = e.t;
        Check(e.client >= 0 && e.client < kClients);
        using Kind = ScriptEvent::Kind;
        if (e.kind == Kind::Press || e.kind == Kind::Release)
            Check(e.button != nullptr && FindControlButton(e.button->name) == e.button);
        if (e.kind == Kind::Key || e.kind == Kind::KeyUp) Check(e.key != engine::KeyCode::None);
        // Whatever points, places or headings it takes are numbers the game can use.
        if (e.kind == Kind::Joystick || e.kind == Kind::Look || e.kind == Kind::Tap ||
            e.kind == Kind::Touch)
            Check(std::isfinite(e.value.x) && std::isfinite(e.value.y));
        if (e.kind == Kind::Teleport)
            Check(std::isfinite(e.position.x) && std::isfinite(e.position.y) &&
                  std::isfinite(e.position.z) && (!e.yaw || std::isfinite(*e.yaw)));
    }
    return 0;
}
