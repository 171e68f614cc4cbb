/*
 * Drives coroutine routines and timed calls by method name for components. A started routine runs
 * at once up to its first wait; after that Tick asks Ready whether the innermost frame's wait is
 * over in the given phase and, if so, hands the routine to Resume, which carries on to the next
 * wait or the end. Stopping and cancelling mark entries, and Compact erases them once no pass is
 * walking the lists. Tick and RunDueInvokes share ticking_ as a nesting depth, because the code
 * they run can call back into the scheduler.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, std::string_view name) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->id = ++nextId_;
    state->name = std::string(name);
    state->owner = owner;
    state->stack.push_back(routine.Release());
    states_.push_back(state);
    // The state is listed before this first resume, so the routine can already be stopped by owner
    // and name from its own opening stretch. A routine that never waits is finished by the time
    // the handle is returned.
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    state->finished = true;
    if (state->running) return;  // destroyed once its current resume returns
    // Innermost frame first: the stack holds the outer routine at the front and each nested one
    // behind its parent.
    for (auto it = state->stack.rbegin(); it != state->stack.rend(); ++it) it->destroy();
    state->stack.clear();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.State().lock()) Finish(s);
}

void RoutineScheduler::Stop(Component* owner, std::string_view name) {
    // Loops over a copy, since destroying a frame runs the destructors of its locals, and one that
    // starts a routine would grow states_ under the loop.
    for (auto& s : std::vector(states_))
        if (s->owner == owner && !s->finished && s->name == name) Finish(s);
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& s : std::vector(states_))
        if (s->owner == owner && !s->finished) Finish(s);
}

// Runs the top frame until something waits. If A awaits B, A suspends with a child, B is pushed
// and resumed; when B is done it is popped and A continues in the same call, without passing
// through Ready.
void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    while (!state->finished && !state->stack.empty()) {
        Routine::Handle top = state->stack.back();
        top.promise().wait = WaitKind::None;
        top.resume();
        if (state->finished) break;
        if (top.done()) {
            top.destroy();
            state->stack.pop_back();
            continue;  // the parent goes on at once
        }
        if (auto child = top.promise().child) {
            // Cleared so that the parent's next plain wait is not taken for another request to run
            // this child.
            top.promise().child = {};
            state->stack.push_back(child);
            continue;  // the nested routine runs at once up to its first wait
        }
        break;  // waiting
    }
    // Must come before Finish, which leaves the frames alone while running is set. A routine that
    // stopped itself has its frames destroyed here.
    state->running = false;
    if (state->stack.empty()) state->finished = true;
    if (state->finished) Finish(state);
}

// Needs a current world. For timed waits the frame count must also have passed p.frame, so a wait
// whose time is already up still holds while the count equals p.frame.
bool RoutineScheduler::Ready(const Routine::promise_type& p, RoutinePhase phase) const {
    const TimeState& t = World::Current()->GetTime();
    switch (p.wait) {
        case WaitKind::Frame:
            return phase == RoutinePhase::Frame && t.frameCount > p.frame;
        case WaitKind::Seconds:
            return phase == RoutinePhase::Frame && t.frameCount > p.frame && t.time >= p.until;
        case WaitKind::RealSeconds:
            return phase == RoutinePhase::Frame && t.frameCount > p.frame &&
                   t.unscaledTime >= p.until;
        case WaitKind::EndOfFrame:
            // No counter is needed: a tick visits each routine once, so one that waits for the end
            // of frame again is next considered in a later tick.
            return phase == RoutinePhase::EndOfFrame;
        case WaitKind::FixedStep:
            return phase == RoutinePhase::FixedStep && t.fixedStepCount > p.fixedStep;
        case WaitKind::Until:
            // An empty condition counts as met, and below, an awaited routine whose state is gone
            // counts as finished.
            return phase == RoutinePhase::Frame && (!p.condition || p.condition());
        case WaitKind::Routine: {
            auto awaited = p.awaited.lock();
            return phase == RoutinePhase::Frame && (!awaited || awaited->finished);
        }
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Tick(RoutinePhase phase) {
    ++ticking_;
    // Routines started during this tick wait for the next one.
    const size_t count = states_.size();
    for (size_t i = 0; i < count && i < states_.size(); ++i) {
        // Holds its own reference, because a routine started during Resume can reallocate states_.
        auto state = states_[i];
        if (state->finished || state->running || state->stack.empty()) continue;
        if (Ready(state->stack.back().promise(), phase)) Resume(state);
    }
    if (--ticking_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
    std::erase_if(timedCalls_, [](const TimedCall& c) { return c.cancelled || !c.owner; });
}

void RoutineScheduler::Invoke(Component* owner, std::string_view method, double due,
                              double period) {
    timedCalls_.push_back({Ref<Component>(owner), std::string(method), due, period});
}

void RoutineScheduler::CancelInvoke(Component* owner, std::string_view method) {
    for (auto& c : timedCalls_)
        if (c.owner.Get() == owner && (method.empty() || c.method == method)) c.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view method) const {
    for (auto& c : timedCalls_)
        if (!c.cancelled && c.owner.Get() == owner && (method.empty() || c.method == method))
            return true;
    return false;
}

void RoutineScheduler::RunDueInvokes(double now) {
    ++ticking_;
    const size_t count = timedCalls_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timedCalls_[i].cancelled || timedCalls_[i].due > now) continue;
        Component* owner = timedCalls_[i].owner.Get();
        if (!owner) {
            timedCalls_[i].cancelled = true;
            continue;
        }
        // Copied, and entries are indexed afresh each time, because the called method may Invoke
        // and reallocate the list.
        std::string method = timedCalls_[i].method;
        // Rescheduled or retired before the call, so the method can cancel its own repetition. A
        // late call runs once per pass: with due 1.0, period 0.5 and now 2.2, it runs once and due
        // becomes 1.5, leaving the rest to later passes.
        if (timedCalls_[i].period > 0)
            timedCalls_[i].due += timedCalls_[i].period;
        else
            timedCalls_[i].cancelled = true;
        std::string error;
        if (!owner->CallMethod(method, {}, &error)) Log::Error(error);
    }
    if (--ticking_ == 0) Compact();
}

}  // namespace engine
