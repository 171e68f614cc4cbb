#pragma once
// Runs the routines of one world and its timed calls of methods by name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

enum class RoutinePhase { Frame, EndOfFrame, FixedStep };

class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine, std::string_view name);
    void Stop(const RoutineHandle& handle);
    void Stop(Component* owner, std::string_view name);
    void StopAll(Component* owner);
    // Resumes every routine whose wait is over in this phase.
    void Tick(RoutinePhase phase);
    size_t Count() const { return states_.size(); }

    void Invoke(Component* owner, std::string_view method, double due, double period);
    void CancelInvoke(Component* owner, std::string_view method);  // empty: all of the owner's
    bool IsInvoking(const Component* owner, std::string_view method) const;
    void RunDueInvokes(double now);

private:
    bool Ready(const Routine::promise_type& p, RoutinePhase phase) const;
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void Compact();

    struct TimedCall {
        Ref<Component> owner;
        std::string method;
        double due;
        double period;  // 0: once
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<RoutineState>> states_;
    std::vector<TimedCall> timedCalls_;
    std::uint64_t nextId_ = 0;
    int ticking_ = 0;
};

}  // namespace engine
