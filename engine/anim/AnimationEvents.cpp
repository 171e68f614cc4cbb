/*
 * Calls the handlers named by a clip event on one entity's components. It first collects
 * references to the components that have the method, then goes through them, building zero or one
 * argument for each and invoking it. A handler that cannot be called is skipped and noted in the
 * result while the others still run; `error` keeps the last such note.
 */
#include "engine/anim/AnimationEvents.h"

#include <string_view>
#include <vector>

#include "engine/core/Entity.h"

namespace engine {

namespace {
bool DefaultArgument(std::string_view type, Value& out) {
    if (type == "string")
        out = std::string();
    else if (type == "float")
        out = 0.0f;
    else if (type == "int")
        out = std::int32_t{0};
    else
        return false;
    return true;
}
}  // namespace

EventDelivery SendAnimationEvent(Entity& entity, const ClipEvent& event) {
    EventDelivery result;
    // Handlers may add or destroy components; call those present when the event fired.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : entity.Components())
        if (c->GetType().FindMethod(event.function)) receivers.emplace_back(c.get());
    for (Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        // A handler called earlier in this loop may have destroyed this component.
        if (!c) continue;
        const MethodInfo* method = c->GetType().FindMethod(event.function);
        std::vector<Value> args;
        // With no parameters `args` stays empty, and an argument the event carries is dropped.
        if (method->parameterTypes.size() == 1) {
            Value arg;
            if (event.argument) {
                // The event's value is not compared with the parameter type here; it goes to
                // invoke as it is.
                arg = *event.argument;
            } else if (!DefaultArgument(method->parameterTypes[0], arg)) {
                result.error = c->GetType().name + "." + event.function + " takes a " +
                               method->parameterTypes[0] + ", which an animation event cannot pass";
                continue;
            }
            args.push_back(std::move(arg));
        } else if (method->parameterTypes.size() > 1) {
            result.error = c->GetType().name + "." + event.function +
                           " takes several arguments; an animation event passes at most one";
            continue;
        }
        std::string error;
        // Only a successful call is counted, so `receivers` may be lower than the number of
        // components collected.
        if (method->invoke(c, args, error))
            ++result.receivers;
        else
            result.error = c->GetType().name + "." + error;
    }
    return result;
}

}  // namespace engine
