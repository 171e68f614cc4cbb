#pragma once
// What a script sees of a client's screen interface and how it touches it: the controls a
// finger could press now (shown, enabled, on screen and not covered by something in front), the
// panels shown and the texts they show, and presses, taps and finger phases sent through the
// same touch path a real finger takes. Screen points of scripts count from the top left, as in
// a screenshot.
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vec.h"

namespace engine {
class Entity;
class World;
}  // namespace engine

namespace game {

struct UiControlInfo {
    std::string name;     // the object's name
    std::string text;     // the text it shows, if any
    engine::Vec2 centre;  // interface pixels, origin bottom left
    engine::Entity* entity = nullptr;
};

struct UiSnapshot {
    std::vector<std::string> visible;  // panels shown, by path under their canvas
    std::vector<std::string> texts;    // texts shown, in drawing order
};

// The finger that script clicks and taps use; real fingers and the touch events pick their own.
inline constexpr int kScriptFinger = 9;

std::vector<UiControlInfo> PressableControls(engine::World& world);
// The pressable control whose name or shown text is `name`; none without one.
const UiControlInfo* FindPressable(const std::vector<UiControlInfo>& controls,
                                   const std::string& name);
// "Shoot, Jump (JUMP), ...": what a refused click could have pressed.
std::string DescribeControls(const std::vector<UiControlInfo>& controls);

UiSnapshot TakeUiSnapshot(engine::World& world);

// A script's top-left screen point in the interface's bottom-left pixels.
engine::Vec2 FromScriptPoint(engine::Vec2 p);
void SendTouch(engine::World& world, int finger, engine::TouchPhase phase, engine::Vec2 at);

}  // namespace game
