#pragma once
// Routines: C++20 coroutines that run across frames.
//
//   engine::Routine Blink() {
//       co_await engine::WaitSeconds(0.5f);
//       co_await engine::NextFrame();
//       co_await Other();   // runs Other() to its end first
//   }
//   StartRoutine(Blink(), "Blink");
//
// A routine runs at once up to its first wait. Lambdas with captures must not be routines (the
// captures die with the lambda object); use member functions or free functions with arguments.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
struct RoutineState;

enum class WaitKind { None, Frame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, Routine };

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;                           // Seconds / RealSeconds
        std::int64_t frame = 0;                     // frame in which the wait began
        std::int64_t fixedStep = 0;                 // fixed step in which the wait began
        std::function<bool()> condition;            // Until (true to continue)
        std::coroutine_handle<promise_type> child;  // a nested routine to run first
        std::weak_ptr<RoutineState> awaited;        // a started routine to outlive

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside a routine runs it to its end before continuing.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent) noexcept { parent.promise().child = Release(); }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// The state of a started routine, kept by the world's scheduler.
struct RoutineState {
    std::uint64_t id = 0;
    std::string name;
    Component* owner = nullptr;
    std::vector<Routine::Handle> stack;  // the outermost routine first
    bool running = false;
    bool finished = false;
    ~RoutineState();
};

// Names a started routine; reads as not running once it finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    const std::weak_ptr<RoutineState>& State() const { return state_; }
    // Awaiting a handle waits until that routine has finished.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Continues in the next frame, after the per-frame callbacks.
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::Frame};
}
// Continues once this many seconds of scaled time have passed (never in the same frame).
inline detail::WaitAwaiter WaitSeconds(float s) {
    return {WaitKind::Seconds, s};
}
inline detail::WaitAwaiter WaitRealSeconds(float s) {
    return {WaitKind::RealSeconds, s};
}
// Continues at the end of this frame, after the late callbacks.
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame};
}
// Continues after the next fixed step.
inline detail::WaitAwaiter NextFixedStep() {
    return {WaitKind::FixedStep};
}
// Checked every frame after the per-frame callbacks.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return {WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace engine
