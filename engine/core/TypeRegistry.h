/*
 * Builds the runtime descriptions by which component types are created, copied, read from JSON and
 * called by method name. A component's StaticType() runs Define once: it has the base described
 * first, fills in a TypeInfo, hands it to the registry and lets the type's Reflect() add fields
 * and methods through a TypeBuilder. Member pointers are kept as raw bytes beside captureless
 * lambdas that know the real types, so the descriptions stay untyped. Plain records go the same
 * way with a RecordBuilder, but are built on first use.
 */
#pragma once
// The registry of component types by name, and the builders a type uses to declare its fields,
// methods and execution order.
//
//   class Spinner : public engine::Component {
//       TR_COMPONENT(Spinner, engine::Component)
//   public:
//       float speed = 90;
//       void Flip();
//       static void Reflect(engine::TypeBuilder<Spinner>& t) {
//           t.Field("speed", &Spinner::speed);
//           t.Method("Flip", &Spinner::Flip);
//       }
//   };
//   TR_REGISTER_COMPONENT(Spinner)   // in Spinner.cpp
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/FieldTraits.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    template <class T>
    static const TypeInfo& Define(const char* name);
    static const RecordInfo* FindRecord(std::string_view name);

private:
    static TypeInfo& Add(std::unique_ptr<TypeInfo> info);
};

namespace detail {
template <class Member>
Member LoadMember(const void* stored) {
    // Copied out of the raw buffer, since reading through a cast could break alignment and
    // aliasing rules.
    Member m;
    std::memcpy(&m, stored, sizeof m);
    return m;
}

template <class Owner, class T>
FieldInfo MakeField(std::string name, T Owner::*member) {
    using Member = T Owner::*;
    // The size of a member pointer depends on compiler and class; this guards the memcpy below
    // against overrunning the buffer.
    static_assert(sizeof(Member) <= sizeof(FieldInfo::member));
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<T>::Name();
    std::memcpy(f.member, &member, sizeof member);
    // `owner` must be the address of the Owner part itself, because a cast from void* adjusts
    // nothing.
    f.readField = [](const void* m, void* owner, const JsonValue& j, FieldReadContext& ctx) {
        return FieldTraits<T>::Read(j, static_cast<Owner*>(owner)->*LoadMember<Member>(m), ctx);
    };
    f.copyField = [](const void* m, const void* s, void* t, CopyContext& ctx) {
        Member at = LoadMember<Member>(m);
        FieldTraits<T>::Copy(static_cast<const Owner*>(s)->*at, static_cast<Owner*>(t)->*at, ctx);
    };
    return f;
}

template <class Arg>
using Plain = std::remove_cvref_t<Arg>;

// The match is exact, without numeric conversion: an int given for a float parameter is refused. A
// parameter type that is not one of Value's alternatives does not compile.
template <class Arg>
bool ArgMatches(const Value& v) {
    return std::holds_alternative<Plain<Arg>>(v);
}

template <class C, class... Args, size_t... I>
void CallWith(C* target, void (C::*method)(Args...), [[maybe_unused]] std::span<const Value> args,
              std::index_sequence<I...>) {
    (target->*method)(std::get<Plain<Args>>(args[I])...);
}

// Out of line: the messages are built once, not in every method's caller.
bool FailArgumentCount(std::string& error, const std::string& method, size_t expected,
                       size_t given);
bool FailArgumentType(std::string& error, const std::string& method, size_t index,
                      const char* expected, const Value& given);
bool FailDeclaringType(std::string& error, const std::string& method);

template <class C, class... Args>
MethodInfo MakeMethod(std::string name, void (C::*method)(Args...)) {
    using Method = void (C::*)(Args...);
    static_assert(sizeof(Method) <= sizeof(MethodInfo::method));
    MethodInfo m;
    m.name = std::move(name);
    m.parameterTypes = {ValueTypeNameOf<Plain<Args>>()...};
    std::memcpy(m.method, &method, sizeof method);
    m.invokeMethod = [](const MethodInfo& info, Component* target, std::span<const Value> args,
                        std::string& error) {
        if (args.size() != sizeof...(Args))
            return FailArgumentCount(error, info.name, sizeof...(Args), args.size());
        // The fold goes from left to right, and after the first mismatch `ok` short-circuits the
        // rest. For (float, int) called with (string, string) only index 0 is reported.
        size_t index = 0;
        bool ok = true;
        ((ok = ok && (ArgMatches<Args>(args[index]) ||
                      FailArgumentType(error, info.name, index, ValueTypeNameOf<Plain<Args>>(),
                                       args[index])),
          ++index),
         ...);
        if (!ok) return false;
        // The method may belong to a base or side class of the component, so the cast is checked
        // at run time; a null target fails here too.
        auto* self = dynamic_cast<C*>(target);
        if (!self) return FailDeclaringType(error, info.name);
        CallWith(self, LoadMember<Method>(info.method), args, std::index_sequence_for<Args...>{});
        return true;
    };
    return m;
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}
    // Fields of base classes are declared by those classes; `member` may still name one.
    template <class Owner, class F>
    TypeBuilder& Field(std::string name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        // A pointer to a base's member becomes one of T, because the stored accessors cast the
        // owner to T and fieldOwner supplies a T.
        F T::*own = member;
        info_.fields.push_back(detail::MakeField<T, F>(std::move(name), own));
        return *this;
    }
    template <class Owner, class... Args>
    TypeBuilder& Method(std::string name, void (Owner::*method)(Args...)) {
        info_.methods.push_back(detail::MakeMethod<Owner, Args...>(std::move(name), method));
        return *this;
    }
    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class F>
    RecordBuilder& Field(std::string name, F T::*member) {
        info_.fields.push_back(detail::MakeField<T, F>(std::move(name), member));
        return *this;
    }

private:
    RecordInfo& info_;
};

// An inherited Reflect() that takes TypeBuilder<Base>& does not match, as the two builders are
// unrelated types, so the base's fields are not listed twice.
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

template <class T>
const TypeInfo& TypeRegistry::Define(const char* name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    // The root type names itself as Base, which ends the recursion. Asking for the base's
    // StaticType() also defines it first, whatever order the source files are initialized in.
    if constexpr (!std::is_same_v<T, typename T::Base>) {
        info->base = &T::Base::StaticType();
        info->executionOrder = info->base->executionOrder;
    }
    // Left empty for abstract types and those without a usable default constructor;
    // World::CloneTree logs such a component and skips it.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    // With multiple inheritance the Component part may not lie at the start of T, so the cast
    // happens here, where both types are known.
    info->fieldOwner = [](Component* c) -> void* { return static_cast<T*>(c); };
    // The type of &T::Update names the class that declares it, so it is Component's only if no
    // class down to T overrides it. Types without an override stay out of that dispatch list.
    info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    TypeInfo& stored = Add(std::move(info));
    // Reflect() may read T::StaticType() indirectly; the entry is complete enough by now.
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> builder(stored);
        T::Reflect(builder);
    }
    return stored;
}

// Records declare `static void Reflect(engine::RecordBuilder<T>&)` and use TR_RECORD.
template <class T>
const RecordInfo& DefineRecord(const char* name) {
    // One static per record type, built at the first call; a name passed later is ignored.
    static RecordInfo info = [name] {
        RecordInfo r;
        r.name = name;
        RecordBuilder<T> builder(r);
        T::Reflect(builder);
        return r;
    }();
    return info;
}

}  // namespace engine

// In the component's .cpp: registers the type under its class name.
#define TR_REGISTER_COMPONENT(Type)                                                          \
    const ::engine::TypeInfo& Type::StaticType() {                                           \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Define<Type>(#Type); \
        return info;                                                                         \
    }                                                                                        \
    [[maybe_unused]] static const ::engine::TypeInfo& trRegistered_##Type = Type::StaticType();

// Inside a plain record struct: its reflected fields (define `static void
// Reflect(RecordBuilder&)`).
#define TR_RECORD(Type)                                 \
public:                                                 \
    static const ::engine::RecordInfo& StaticRecord() { \
        return ::engine::DefineRecord<Type>(#Type);     \
    }
