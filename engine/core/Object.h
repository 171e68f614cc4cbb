#pragma once
// Base of everything that lives in a world and can be destroyed: entities and components.
// References to an object go through Ref<T>, which reads as none once the object is gone.
#include <cstdint>
#include <memory>

namespace engine {

class Object;

// Shared between an object and every Ref to it; cleared when the object is deleted.
struct LifeToken {
    Object* self = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() { life_->self = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return life_; }
    // True once destruction has been requested (it happens at the end of the frame).
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    std::shared_ptr<LifeToken> life_;
    bool destroyRequested_ = false;
};

// A weak reference to an object (or an interface an object implements). Reads as none once the
// object has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Reset(o.Get());
    }

    T* Get() const { return life_ && life_->self ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset(T* p = nullptr) {
        ptr_ = p;
        life_.reset();
        if (!p) return;
        if constexpr (std::is_base_of_v<Object, T>) {
            life_ = static_cast<const Object*>(p)->Life();
        } else {
            auto* object = dynamic_cast<const Object*>(p);
            if (object)
                life_ = object->Life();
            else
                ptr_ = nullptr;
        }
    }

private:
    std::shared_ptr<LifeToken> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine
