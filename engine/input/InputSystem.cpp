/*
 * Turns raw input events into the key, mouse, touch and axis state that game code reads during a
 * frame. The Queue methods only append to a queue; once a frame OnInputPoll clears the one-frame
 * state, applies the queued events in order and then derives the mouse delta, the mouse-driven
 * finger and the axes from the result. The getters just read that state, so their answers hold
 * still between polls. The Input functions at the end forward to the system of the current world
 * and give neutral values when there is none.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
RegisterWorldSystem<InputSystem> inputSystemRegistration(100);

// Mouse movement in pixels per axis unit, so a mouse axis reads like a small stick value.
constexpr float kMouseAxisScale = 0.1f;

// Keeps button numbers within 0 to 2, the range the getters may use to index the mouse arrays.
bool ValidButton(int button) {
    return button >= 0 && button < 3;
}
}  // namespace

void InputSystem::QueueKey(KeyCode key, bool down) {
    RawEvent e{RawEvent::Kind::Key};
    e.key = key;
    e.down = down;
    queue_.push_back(std::move(e));
}
void InputSystem::QueueText(std::string utf8) {
    RawEvent e{RawEvent::Kind::Text};
    e.text = std::move(utf8);
    queue_.push_back(std::move(e));
}
void InputSystem::QueueMouseMove(Vec2 position) {
    RawEvent e{RawEvent::Kind::MouseMove};
    e.position = position;
    queue_.push_back(std::move(e));
}
void InputSystem::QueueMouseButton(int button, bool down) {
    // Dropped here because Apply indexes the button arrays without a check of its own.
    if (!ValidButton(button)) return;
    RawEvent e{RawEvent::Kind::MouseButton};
    e.index = button;
    e.down = down;
    queue_.push_back(std::move(e));
}
void InputSystem::QueueWheel(Vec2 delta) {
    RawEvent e{RawEvent::Kind::Wheel};
    e.position = delta;
    queue_.push_back(std::move(e));
}
void InputSystem::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
    if (fingerId < 0) return;
    RawEvent e{RawEvent::Kind::Touch};
    e.index = fingerId;
    e.phase = phase;
    e.position = position;
    queue_.push_back(std::move(e));
}
void InputSystem::QueueWindowFocus(bool focused) {
    RawEvent e{RawEvent::Kind::WindowFocus};
    e.down = focused;
    queue_.push_back(std::move(e));
}
// Relative motion is summed apart from the position: it changes neither mousePosition_ nor the
// delta behind the "Mouse X" and "Mouse Y" axes.
void InputSystem::QueueMouseMotion(Vec2 delta) {
    RawEvent e{RawEvent::Kind::MouseMotion};
    e.position = delta;
    queue_.push_back(std::move(e));
}
// Unlike QueueWindowFocus, which ends in a plain flag, this one pauses or resumes the application
// when it is applied.
void InputSystem::QueueFocus(bool focused) {
    RawEvent e{RawEvent::Kind::Focus};
    e.down = focused;
    queue_.push_back(std::move(e));
}

bool InputSystem::GetKey(KeyCode key) const {
    // A released key stays in the map with the value false, so finding an entry is not enough.
    auto it = held_.find(key);
    return it != held_.end() && it->second;
}
bool InputSystem::GetKeyDown(KeyCode key) const {
    return std::find(keysDownThisFrame_.begin(), keysDownThisFrame_.end(), key) !=
           keysDownThisFrame_.end();
}
bool InputSystem::GetKeyUp(KeyCode key) const {
    return std::find(keysUpThisFrame_.begin(), keysUpThisFrame_.end(), key) !=
           keysUpThisFrame_.end();
}
bool InputSystem::AnyKey() const {
    for (auto& [key, down] : held_)
        if (down) return true;
    return std::any_of(mouseHeld_.begin(), mouseHeld_.end(), [](bool b) { return b; });
}
bool InputSystem::AnyKeyDown() const {
    return !keysDownThisFrame_.empty() ||
           std::any_of(mouseDown_.begin(), mouseDown_.end(), [](bool b) { return b; });
}

// Mouse axes are this frame's movement, not scaled by the frame time: 12 pixels to the right read
// as 1.2. A name that matches no axis gives 0.
float InputSystem::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return mouseDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return mouseDelta_.y * kMouseAxisScale;
    if (name == "Mouse ScrollWheel") return wheel_.y * kMouseAxisScale;
    const KeyAxis* axis = axes_.Find(name);
    return axis ? axis->value : 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    const KeyAxis* axis = axes_.Find(name);
    // Mouse axes are not key axes and have no separate raw value, so they read the same here as in
    // GetAxis.
    if (!axis) return GetAxis(name);
    return axis->raw;
}

bool InputSystem::GetMouseButton(int button) const {
    return ValidButton(button) && mouseHeld_[button];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return ValidButton(button) && mouseDown_[button];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return ValidButton(button) && mouseUp_[button];
}

const Touch* InputSystem::FindTouch(int fingerId) const {
    for (const auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

std::vector<Touch> InputSystem::RealTouches() const {
    std::vector<Touch> out = touches_;
    // The finger simulated by the mouse is added after the frame's events, so it is the last
    // entry.
    if (mouseFingerDown_ && !out.empty()) out.pop_back();
    return out;
}

void InputSystem::BeginFrame() {
    keysDownThisFrame_.clear();
    keysUpThisFrame_.clear();
    inputString_.clear();
    mouseDown_ = {};
    mouseUp_ = {};
    wheel_ = {};
    mouseMotion_ = {};
    // Saved before the events are applied, so that the delta covers all the moves of the coming
    // frame.
    previousMousePosition_ = mousePosition_;
    // Fingers lifted last frame are gone; the others stand still until they move.
    if (mouseFingerDown_) {
        // Must come before the erase below: a mouse finger that has ended would be erased there,
        // and this pop would then take a real finger.
        touches_.pop_back();
        mouseFingerDown_ = false;
    }
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

// Returns false when the event has to wait for the next frame, leaving the state untouched so that
// it can be applied again then. Events that change nothing, such as the release of a key that is
// not held, count as done and return true.
bool InputSystem::Apply(const RawEvent& e) {
    using Kind = RawEvent::Kind;
    switch (e.kind) {
        case Kind::Key:
            if (e.down) {
                if (GetKey(e.key)) return true;  // auto-repeat
                held_[e.key] = true;
                keysDownThisFrame_.push_back(e.key);
            } else {
                if (!GetKey(e.key)) return true;
                if (GetKeyDown(e.key)) return false;  // let the press be seen for one frame
                held_[e.key] = false;
                keysUpThisFrame_.push_back(e.key);
            }
            return true;
        case Kind::Text:
            inputString_ += e.text;
            return true;
        case Kind::MouseMove:
            mousePosition_ = e.position;
            return true;
        case Kind::MouseMotion:
            mouseMotion_ += e.position;
            return true;
        case Kind::MouseButton: {
            size_t b = static_cast<size_t>(e.index);
            if (e.down) {
                if (mouseHeld_[b]) return true;
                mouseHeld_[b] = mouseDown_[b] = true;
            } else {
                if (!mouseHeld_[b]) return true;
                // As with keys, a release in the frame of its press waits, so a quick click is
                // held for one frame.
                if (mouseDown_[b]) return false;
                mouseHeld_[b] = false;
                mouseUp_[b] = true;
            }
            return true;
        }
        case Kind::Wheel:
            wheel_ += e.position;
            return true;
        case Kind::Touch:
            return ApplyTouch(e.index, e.phase, e.position);
        case Kind::Focus:
            GetWorld().SetApplicationPaused(!e.down);
            return true;
        case Kind::WindowFocus:
            windowFocused = e.down;
            return true;
    }
    return true;
}

// Merges one event into the finger's entry for this frame. Returns false, like Apply, when the
// entry must first be seen as it is.
bool InputSystem::ApplyTouch(int fingerId, TouchPhase phase, Vec2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    if (phase == TouchPhase::Began || phase == TouchPhase::Stationary) {
        if (it == touches_.end()) {
            // With multi-touch off a second finger is never added, so its later moves and lift are
            // ignored below as well.
            if (!multiTouchEnabled && !touches_.empty()) return true;
            Touch t;
            t.fingerId = fingerId;
            t.position = t.rawPosition = position;
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            return true;
        }
    }
    if (it == touches_.end()) return true;  // a finger we never saw go down
    // The same finger id was lifted earlier in this frame. A new touch waits until BeginFrame has
    // removed the old entry, otherwise the lift would be overwritten.
    if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) return false;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        if (it->phase == TouchPhase::Began) return false;  // seen down for one frame first
        it->deltaPosition += position - it->position;
        it->position = position;
        it->phase = phase;
    } else {
        // Deltas add up over the frame: moves from x 10 to 14 and on to 20 give 4 + 6 = 10.
        it->deltaPosition += position - it->position;
        it->position = position;
        // A finger that lands and moves in one frame stays Began, so that its start is not lost.
        if (it->phase != TouchPhase::Began && it->deltaPosition != Vec2{})
            it->phase = TouchPhase::Moved;
    }
    return true;
}

// Presents the left mouse button as a finger, only where there is no real touch support. The frame
// of the release still adds an entry, so that Ended is reported once.
void InputSystem::UpdateMouseFinger() {
    if (touchSupported || !simulateTouchWithMouse || !mousePresent) return;
    if (!mouseHeld_[0] && !mouseUp_[0]) return;
    Touch t;
    t.fingerId = kMouseFingerId;
    t.position = mousePosition_;
    t.deltaPosition = mouseDelta_;
    t.rawPosition = mousePosition_;
    if (mouseDown_[0])
        t.phase = TouchPhase::Began;
    else if (mouseUp_[0])
        t.phase = TouchPhase::Ended;
    else
        t.phase = mouseDelta_ != Vec2{} ? TouchPhase::Moved : TouchPhase::Stationary;
    touches_.push_back(t);
    // Tells BeginFrame and RealTouches that the last entry belongs to the mouse; the finger is
    // built anew each frame.
    mouseFingerDown_ = true;
}

void InputSystem::OnInputPoll() {
    BeginFrame();
    std::vector<RawEvent> events;
    // Emptying the queue first leaves it free to take back the events that have to wait.
    events.swap(queue_);
    size_t i = 0;
    // One waiting event holds back all those behind it, even for other keys. With A down, A up, B
    // down queued, this frame sees only A down; the next sees A up and B down.
    for (; i < events.size(); ++i)
        if (!Apply(events[i])) break;
    // What could not happen in this frame keeps its order for the next one.
    for (size_t k = i; k < events.size(); ++k) queue_.push_back(std::move(events[k]));

    // Needs the final position of the frame, and UpdateMouseFinger needs this delta and the button
    // state, so both follow the events.
    mouseDelta_ = mousePosition_ - previousMousePosition_;
    UpdateMouseFinger();
    // Unscaled time, so key axes respond at the same speed whatever the time scale.
    float dt = static_cast<float>(GetWorld().GetTime().unscaledDeltaTime);
    axes_.Update([this](KeyCode k) { return GetKey(k); }, dt);
}

// --- Facade.

InputSystem* Input::Get() {
    // Null when no world is current on this thread or the world has no input system; the callers
    // below check for it.
    World* w = World::Current();
    return w ? w->System<InputSystem>() : nullptr;
}
bool Input::GetKey(KeyCode key) {
    auto* s = Get();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = Get();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = Get();
    return s && s->GetKeyUp(key);
}
bool Input::AnyKey() {
    auto* s = Get();
    return s && s->AnyKey();
}
float Input::GetAxis(std::string_view name) {
    auto* s = Get();
    return s ? s->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto* s = Get();
    return s ? s->GetAxisRaw(name) : 0.0f;
}
Vec3 Input::MousePosition() {
    auto* s = Get();
    return s ? Vec3(s->MousePosition(), 0) : Vec3{};
}
bool Input::GetMouseButton(int button) {
    auto* s = Get();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = Get();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = Get();
    return s && s->GetMouseButtonUp(button);
}
Vec2 Input::MouseScrollDelta() {
    auto* s = Get();
    return s ? s->MouseScrollDelta() : Vec2{};
}
int Input::TouchCount() {
    auto* s = Get();
    return s ? s->TouchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = Get();
    // An index out of range gives a default Touch, so a loop over a stale count does not read past
    // the end.
    if (!s || index < 0 || index >= s->TouchCount()) return Touch{};
    return s->Touches()[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::Touches() {
    // Static because the function returns a reference, which must stay valid after the call even
    // without an input system.
    static const std::vector<Touch> none;
    auto* s = Get();
    return s ? s->Touches() : none;
}
bool Input::TouchSupported() {
    auto* s = Get();
    return s && s->touchSupported;
}
bool Input::MousePresent() {
    auto* s = Get();
    return s && s->mousePresent;
}
std::string Input::InputString() {
    auto* s = Get();
    return s ? s->InputString() : std::string();
}
Vec3 Input::Acceleration() {
    auto* s = Get();
    return s ? s->acceleration : Vec3{};
}

}  // namespace engine
