#pragma once
// Multicast callback lists. Listeners add themselves and remove themselves again; a listener
// bound to an object is dropped by itself once that object is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler handler) { return AddEntry(std::move(handler), nullptr); }
    // The handler is skipped and dropped once `owner` is destroyed.
    EventToken Add(const Object* owner, Handler handler) {
        return AddEntry(std::move(handler), owner ? owner->Life() : nullptr);
    }
    void Remove(EventToken token) {
        for (auto& e : entries_)
            if (e.token == token) e.removed = true;
    }
    // Removes every handler that `owner` added.
    void RemoveAll(const Object* owner) {
        for (auto& e : entries_)
            if (e.owner && e.owner->self == owner) e.removed = true;
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
    }

    // Calls every handler in the order they were added. Handlers added during the call are not
    // called this time; handlers removed during the call are not called any more.
    void Invoke(Args... args) {
        ++depth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            if (entries_[i].owner && !entries_[i].owner->self) {
                entries_[i].removed = true;
                continue;
            }
            auto handler = entries_[i].handler;  // copy: the list may grow inside the call
            handler(args...);
        }
        if (--depth_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_)
            if (!e.removed && (!e.owner || e.owner->self)) ++n;
        return n;
    }

private:
    struct Entry {
        EventToken token;
        Handler handler;
        std::shared_ptr<LifeToken> owner;
        bool removed = false;
    };
    EventToken AddEntry(Handler handler, std::shared_ptr<LifeToken> owner) {
        entries_.push_back({++nextToken_, std::move(handler), std::move(owner)});
        return nextToken_;
    }
    void Compact() {
        std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }
    std::vector<Entry> entries_;
    EventToken nextToken_ = 0;
    int depth_ = 0;
};

}  // namespace engine
