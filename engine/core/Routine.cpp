/*
 * Handles how routines fail, wait and release their coroutine frames. Awaiting only records the
 * wait in the promise; whoever resumes the routine must check it.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Rethrows to learn the exception's type, then logs it, so the error ends the routine without
// reaching the code that resumed it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown error");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineState::~RoutineState() {
    // Innermost first, since a nested routine may still refer to locals of the one awaiting it.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) it->destroy();
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished;
}

void RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = WaitKind::Routine;
    p.awaited = state_;
}

namespace detail {
void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.condition = std::move(condition);
    World* w = World::Current();
    const TimeState* t = w ? &w->GetTime() : nullptr;
    p.frame = t ? t->frameCount : 0;
    p.fixedStep = t ? t->fixedStepCount : 0;
    // At time 12, waiting 0.5 seconds sets until to 12.5. Without a world, time counts as 0.
    if (kind == WaitKind::Seconds) p.until = (t ? t->time : 0) + seconds;
    if (kind == WaitKind::RealSeconds) p.until = (t ? t->unscaledTime : 0) + seconds;
}
}  // namespace detail

}  // namespace engine
