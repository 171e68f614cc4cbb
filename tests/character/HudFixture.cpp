/*
 * Builds a touch HUD as scene JSON, loads it into the test world and plays it with queued mouse
 * events. The text is put together from the inside out: a handler list goes into a button
 * component, the component into a placed control, and the controls under one GameWindow entity
 * that holds the input controller. Handlers and references are plain names and paths in that text,
 * so renaming a control or a method means changing it there too. The mouse helpers step a frame
 * before they return, so a test can check the effect straight away.
 */
#include "HudFixture.h"

#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "match/GameController.h"

namespace chartest {

using namespace engine;

namespace {
// A control placed by its lower-left corner, in pixels.
std::string Control(const std::string& name, Vec2 at, Vec2 size, const std::string& components,
                    const std::string& children = "") {
    // Drops the fraction, so positions and sizes are whole pixels: 99.7 would be written as 99.
    auto num = [](float v) { return std::to_string(static_cast<int>(v)); };
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [)" +
           num(at.x) + ", " + num(at.y) + R"(], "sizeDelta": [)" + num(size.x) + ", " +
           num(size.y) + R"(]},
        {"type": "Image"})" +
           (components.empty() ? "" : ", " + components) + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

// A list with one handler, always aimed at GameWindow, where the input controller sits.
std::string Calls(const std::string& method) {
    return R"([{"target": "GameWindow", "method": ")" + method + R"("}])";
}

// Press and release call separate methods, for controls that act for as long as they are held;
// ClickButton has a single one.
std::string HoldButton(const std::string& down, const std::string& up) {
    return R"({"type": "PointerEventTrigger", "onPointerDown": )" + Calls(down) +
           R"(, "onPointerUp": )" + Calls(up) + "}";
}

std::string ClickButton(const std::string& method) {
    return R"({"type": "Button", "onClick": )" + Calls(method) + "}";
}

std::string HudScene() {
    // The look area stretches over its whole parent and is fully transparent. It is first in the
    // list of children, ahead of the controls that lie over it.
    std::string look = R"({"name": "LookArea", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [1, 1, 1, 0]},)" +
                       HoldButton("OnPointerDown", "OnPointerUp") + "]}";
    // The knob starts in the middle of its base: 70 plus half of 60 is 100, half of the base's
    // 200.
    std::string knob = Control("Knob", {70, 70}, {60, 60}, "");
    std::string base = Control("Base", {0, 0}, {200, 200}, "", knob);
    std::string joystickArea =
        Control("JoystickArea", {0, 0}, {500, 400},
                R"({"type": "JoystickController", "joystickRect": "GameWindow/JoystickArea/Base",
            "joystickPoint": "GameWindow/JoystickArea/Base/Knob"})",
                base);
    // As large as the long-tap button it is nested in, so it covers that button exactly.
    std::string fill = Control("Fill", {0, 0}, {120, 120},
                               R"({"type": "LongBtnTapRadialImage",
                                   "img": "GameWindow/ShootLong/Fill"})");
    // The rectangles of the joystick area and the buttons do not overlap, so the centre of each
    // belongs to it alone. Shoot, for example, spans heights 100 to 220 and ShootLong starts at
    // 300.
    std::string controls =
        look + ", " + joystickArea + ", " +
        Control("Shoot", {1100, 100}, {120, 120}, HoldButton("ShootBtnDown", "ShootBtnUp")) + ", " +
        Control("ShootLong", {1100, 300}, {120, 120}, R"({"type": "LongTapButton"})", fill) + ", " +
        Control("Jump", {950, 100}, {100, 100}, HoldButton("OnJumpBtn", "OnJumpBtnUp")) + ", " +
        Control("Grenade", {800, 100}, {100, 100}, ClickButton("GrenadeThrowBtnClick")) + ", " +
        Control("Sniper", {950, 300}, {100, 100}, ClickButton("EnterSniperModeBtnClick")) + ", " +
        Control("Camera", {800, 300}, {100, 100}, ClickButton("OnToggleCamerasBtnTap")) + ", " +
        Control("GetIn", {650, 100}, {100, 100}, ClickButton("EnterCarBtnClick")) + ", " +
        Control("GetOut", {650, 300}, {100, 100}, ClickButton("LeaveCarBtnClick"));
    return R"({"objects": [{"name": "GameWindow", "components": [
        {"type": "Canvas"},
        {"type": "GameInputController", "myJoystick": "GameWindow/JoystickArea",
         "shootLongTapBtn": "GameWindow/ShootLong", "shootNormalBtn": "GameWindow/Shoot",
         "sniperModeBtn": "GameWindow/Sniper"}],
      "children": [)" +
           controls + "]}]}";
}
}  // namespace

void HudTest::SetUp() {
    CharacterTest::SetUp();
    world.Scenes().AddScene("Hud", HudScene());
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Hud")) << world.Logs().Lines().back().text;
    // The loaded scene replaced whatever was there: the world is built afresh here.
    Ground();
    player = Spawn({0, 0, 0});
    // A fixed aim point straight ahead gives the tests a known direction to start from.
    player->TargetAndLookPoint = {0, 0, 100};
    match = Match(player, game::CameraMode::FPS);
    Entity* window = world.Find("GameWindow");
    ASSERT_NE(window, nullptr);
    input = window->GetComponent<game::GameInputController>();
    joystick = world.Find("GameWindow/JoystickArea")->GetComponent<game::JoystickController>();
    longShoot = world.Find("GameWindow/ShootLong")->GetComponent<game::LongTapButton>();
    ASSERT_NE(input, nullptr);
    // Every test starts with the mouse; one that needs touch switches over itself.
    UseTouchScreen(false);
    Step(2);
}

// The game's own flag and the input's touch support change together, so the two cannot disagree.
// The game's flag is static, which is why SetUp sets it for each test.
void HudTest::UseTouchScreen(bool touch) {
    *game::GameController::isMobile = touch;
    In().touchSupported = touch;
}

// The path starts below GameWindow and must exist, since the lookup is used unchecked.
Vec2 HudTest::CentreOf(const std::string& path) {
    Entity* e = world.Find("GameWindow/" + path);
    return e->GetComponent<RectTransform>()->ScreenRect().Center();
}

void HudTest::MouseDown(Vec2 p) {
    // The move is queued before the button so that the press happens at p and not where the
    // pointer was last.
    In().QueueMouseMove(p);
    In().QueueMouseButton(0, true);
    Step();
}

// Leaves the button as it is, so between MouseDown and MouseUp this is a drag.
void HudTest::MouseTo(Vec2 p) {
    In().QueueMouseMove(p);
    Step();
}

// The release happens at p, which may lie outside the control that was pressed.
void HudTest::MouseUp(Vec2 p) {
    In().QueueMouseMove(p);
    In().QueueMouseButton(0, false);
    Step();
}

}  // namespace chartest
