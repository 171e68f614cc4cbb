/*
 * Keeps one process-wide map from type name to TypeInfo, guarded by a mutex when types are added,
 * found or listed. The map owns each TypeInfo on the heap and nothing here removes one, so
 * pointers handed out stay valid as more types register. Member lookups and IsA then walk the base
 * chain without the lock. The detail helpers word the errors for calls by name.
 */
#include "engine/core/TypeRegistry.h"

#include <mutex>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Registry {
    std::mutex mutex;
    // std::less<> lets Find search with a string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
};
Registry& TheRegistry() {
    // Built on first use, so registrations made during static initialisation work in whatever
    // order they run.
    static Registry registry;
    return registry;
}
}  // namespace

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // On a duplicate name the first registration stays, and the caller gets that one back.
    auto [it, inserted] = r.types.emplace(info->name, std::move(info));
    if (!inserted) Log::Error("Component type '" + it->first + "' is registered twice");
    return *it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.types.find(name);
    return it == r.types.end() ? nullptr : it->second.get();
}

// The list comes out sorted by name, following the map's order.
std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : r.types) out.push_back(info.get());
    return out;
}

// The most derived type is searched first, so its field hides a base's field of the same name.
// declaredOn tells which type's fieldOwner address the member belongs to; it is left untouched
// when nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName,
                                     const TypeInfo** declaredOn) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == fieldName) {
                if (declaredOn) *declaredOn = t;
                return &f;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Compares addresses, not names, and a type counts as being itself.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* RecordInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

namespace detail {
// Like the two helpers below, it returns false so that a caller can set the error and fail in one
// return statement.
bool FailArgumentCount(std::string& error, const std::string& method, size_t expected,
                       size_t given) {
    error =
        method + " takes " + std::to_string(expected) + " arguments, got " + std::to_string(given);
    return false;
}

bool FailArgumentType(std::string& error, const std::string& method, size_t index,
                      const char* expected, const Value& given) {
    error = method + ": argument " + std::to_string(index) + " should be " + expected + ", got " +
            ValueTypeName(given);
    return false;
}

bool FailDeclaringType(std::string& error, const std::string& method) {
    error = method + ": the component is not of the declaring type";
    return false;
}
}  // namespace detail

}  // namespace engine
