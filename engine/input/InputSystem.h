#pragma once
// The input state of one world, refreshed once per frame before anything else runs: keys,
// the "Horizontal" and "Vertical" axes, mouse, touches, typed text and the accelerometer.
// The window and tests queue raw events; the poll applies them at the start of the next frame,
// so everything that happened is seen in the same frame by every component.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/InputAxes.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec.h"

namespace engine {

class InputSystem : public WorldSystem {
public:
    // The finger identifier the mouse takes when it stands in for a finger.
    static constexpr int kMouseFingerId = 0;

    // --- Raw events (the window and tests). Applied at the next poll.
    void QueueKey(KeyCode key, bool down);
    void QueueText(std::string utf8);
    void QueueMouseMove(Vec2 position);
    void QueueMouseButton(int button, bool down);
    void QueueWheel(Vec2 delta);
    // A real finger: Began, Moved, Ended or Canceled.
    void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
    // The window minimised pauses the application; restored resumes it.
    void QueueFocus(bool focused);
    // The window losing or regaining the keyboard and mouse: no pause, only `windowFocused`.
    void QueueWindowFocus(bool focused);
    // Mouse movement in pixels (x right, y up), also while the pointer is held in place.
    void QueueMouseMotion(Vec2 delta);

    // --- Keyboard.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool AnyKey() const;
    bool AnyKeyDown() const;
    // Keys pressed this frame in the order they went down (text fields read editing keys here).
    const std::vector<KeyCode>& KeysDownThisFrame() const { return keysDownThisFrame_; }
    // Text typed this frame (UTF-8).
    const std::string& InputString() const { return inputString_; }
    // Axes by name: "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel".
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    InputAxes& Axes() { return axes_; }

    // --- Mouse. Buttons: 0 left, 1 right, 2 middle.
    Vec2 MousePosition() const { return mousePosition_; }
    Vec2 MouseDelta() const { return mouseDelta_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 MouseScrollDelta() const { return wheel_; }
    // How far the mouse itself moved this frame, whether or not the pointer could follow.
    Vec2 MouseMotion() const { return mouseMotion_; }
    bool mousePresent = true;
    // The game wants the pointer hidden and held in place, the mouse only turning the view;
    // the window does so while it has the focus.
    bool relativeMouseWanted = false;
    // The window holds the pointer now (it sits in the middle of the screen).
    bool relativeMouseActive = false;
    bool windowFocused = true;

    // --- Touches: real fingers, plus the mouse as finger 0 while its left button is held on a
    // device without a touch screen (so every touch path can be played with a mouse).
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch* FindTouch(int fingerId) const;
    // Real fingers only; the interface handles the mouse as a pointer of its own.
    std::vector<Touch> RealTouches() const;
    // Whether the device has a touch screen. The mouse standing in for a finger never sets it.
    bool touchSupported = false;
    bool simulateTouchWithMouse = true;
    bool multiTouchEnabled = true;

    // --- Motion sensors: zero on desktop; tests set them.
    Vec3 acceleration;

    void OnInputPoll() override;

private:
    // One raw event as the window or a test reported it.
    struct RawEvent {
        enum class Kind {
            Key,
            Text,
            MouseMove,
            MouseMotion,
            MouseButton,
            Wheel,
            Touch,
            Focus,
            WindowFocus
        } kind;
        KeyCode key = KeyCode::None;
        bool down = false;  // key or button pressed; focus gained
        int index = 0;      // mouse button or finger
        TouchPhase phase = TouchPhase::Began;
        Vec2 position;  // or the wheel's delta
        std::string text;
    };

    void BeginFrame();
    // False when the event must wait for the next frame (a release in the frame of its press).
    bool Apply(const RawEvent& event);
    bool ApplyTouch(int fingerId, TouchPhase phase, Vec2 position);
    void UpdateMouseFinger();

    std::vector<RawEvent> queue_;
    std::map<KeyCode, bool> held_;
    std::vector<KeyCode> keysDownThisFrame_;
    std::vector<KeyCode> keysUpThisFrame_;
    std::string inputString_;
    Vec2 mousePosition_;
    Vec2 previousMousePosition_;
    Vec2 mouseMotion_;
    Vec2 mouseDelta_;
    Vec2 wheel_;
    std::array<bool, 3> mouseHeld_{};
    std::array<bool, 3> mouseDown_{};
    std::array<bool, 3> mouseUp_{};
    std::vector<Touch> touches_;  // real fingers first, then the mouse finger
    bool mouseFingerDown_ = false;
    InputAxes axes_;
};

// The current world's input.
class Input {
public:
    static InputSystem* Get();
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static Vec3 MousePosition();  // z is 0
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 MouseScrollDelta();
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool TouchSupported();
    static bool MousePresent();
    static std::string InputString();
    static Vec3 Acceleration();
};

}  // namespace engine
