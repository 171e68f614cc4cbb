#pragma once
// Run-time type information for components and plain records: a name, a base type, a factory,
// reflected fields (so content can set every field and instantiation can copy them) and methods
// callable by name with typed arguments.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "engine/json/Json.h"

namespace engine {

class Component;
class Entity;
struct FieldReadContext;
struct CopyContext;

struct FieldInfo {
    std::string name;
    std::string typeName;
    // `owner` points at the object that declares the field (a component or a record).
    bool read(void* owner, const JsonValue& json, FieldReadContext& ctx) const {
        return readField(member, owner, json, ctx);
    }
    void copy(const void* source, void* target, CopyContext& ctx) const {
        copyField(member, source, target, ctx);
    }

    // Plain functions given the stored member pointer, not function objects: every reflected
    // field of every type makes a pair, and function objects are slow to compile.
    using ReadFn = bool (*)(const void* member, void* owner, const JsonValue& json,
                            FieldReadContext& ctx);
    using CopyFn = void (*)(const void* member, const void* source, void* target, CopyContext& ctx);
    ReadFn readField = nullptr;
    CopyFn copyField = nullptr;
    alignas(void*) unsigned char member[16] = {};  // the field's `T Owner::*`
};

struct MethodInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    // Returns false (and says why in `error`) when the arguments do not match.
    bool invoke(Component* target, std::span<const Value> args, std::string& error) const {
        return invokeMethod(*this, target, args, error);
    }

    // A plain function given the stored method pointer, as for fields.
    using InvokeFn = bool (*)(const MethodInfo& info, Component* target,
                              std::span<const Value> args, std::string& error);
    InvokeFn invokeMethod = nullptr;
    alignas(void*) unsigned char method[16] = {};  // the `void (C::*)(Args...)`
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;  // none for abstract types
    // Fields and methods declared by this type itself (bases have their own).
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // Lower runs earlier in every phase; single instances use negative orders.
    int executionOrder = 0;
    // Which per-frame callbacks the type overrides; the others are never dispatched to it.
    bool hasUpdate = false, hasFixedUpdate = false, hasLateUpdate = false;
    // Converts a component of this type to the address its fields are declared on.
    void* (*fieldOwner)(Component*) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName,
                               const TypeInfo** declaredOn = nullptr) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(const TypeInfo& other) const;
};

// The fields of a plain record type (a struct inside a component, such as a catalogue item).
struct RecordInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view fieldName) const;
};

}  // namespace engine
