#pragma once
// The events of interface controls (a button's click, a toggle's change, ...). Listeners added
// in code can be removed again; calls written in content name an object of the scene and a
// method registered by name on one of its components:
//
//   "onClick": [{"target": "GameWindow", "method": "OnPauseExit"},
//               {"target": "Menu/Shop", "method": "SetActive", "argument": true}]
//
// A call without an argument passes the event's own value when the method takes one.
// "SetActive" on an object without such a method shows or hides the object.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Value.h"

namespace engine {

class Entity;

struct UiCall {
    Ref<Entity> target;
    std::string method;  // "Method", or "Type.Method" to pick one component
    std::optional<Value> argument;
    // Runs the call; false (with an error line) when nothing could take it.
    bool Invoke(std::span<const Value> eventArgs) const;
};

namespace detail {
bool ReadUiCalls(const JsonValue& j, std::vector<UiCall>& calls, FieldReadContext& ctx);
void CopyUiCalls(const std::vector<UiCall>& s, std::vector<UiCall>& t, CopyContext& ctx);
template <class A>
Value ToValue(const A& a) {
    using P = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<P, int>)
        return Value(static_cast<std::int32_t>(a));
    else if constexpr (std::is_constructible_v<Value, P>)
        return Value(a);
    else
        return Value(false);
}
}  // namespace detail

template <class... Args>
class UiEvent {
public:
    EventToken AddListener(std::function<void(Args...)> handler) {
        return listeners_.Add(std::move(handler));
    }
    // Dropped by itself once `owner` is destroyed.
    EventToken AddListener(const Object* owner, std::function<void(Args...)> handler) {
        return listeners_.Add(owner, std::move(handler));
    }
    void RemoveListener(EventToken token) { listeners_.Remove(token); }
    // Removes the listeners added in code; the calls written in content stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    size_t ListenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) {
        if (!calls.empty()) {
            std::vector<Value> values{detail::ToValue(args)...};
            auto keep = calls;  // a call may change the list
            for (const auto& call : keep) call.Invoke(values);
        }
        listeners_.Invoke(args...);
    }

    std::vector<UiCall> calls;

private:
    Event<Args...> listeners_;
};

template <class... Args>
struct FieldTraits<UiEvent<Args...>, void> {
    static constexpr const char* Name() { return "event"; }
    static bool Read(const JsonValue& j, UiEvent<Args...>& v, FieldReadContext& ctx) {
        return detail::ReadUiCalls(j, v.calls, ctx);
    }
    static void Copy(const UiEvent<Args...>& s, UiEvent<Args...>& t, CopyContext& ctx) {
        detail::CopyUiCalls(s.calls, t.calls, ctx);
    }
};

}  // namespace engine
