/*
 * Reads and copies fields by picking a FieldTraits specialisation from the field's static type.
 * Reading enters through ReadField; the matching Read either stores a value and returns true, or
 * leaves a message in the FieldReadContext and returns false, and lists and records recurse with
 * the same context. References cannot be filled in while the tree is still being built, so their
 * readers queue callbacks in pendingRefs. Copying takes a CopyContext whose remap must be filled
 * with Add and then sorted with Seal before the first reference is copied.
 */
#pragma once
// How each kind of field is read from content and copied by instantiation.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Enums.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Entity;
class Transform;
class TemplateRef;
class Component;

// Collects what reading needs beyond the value itself: errors and references to resolve once the
// whole tree exists.
struct FieldReadContext {
    std::string error;
    // Called after the tree is built with a resolver from path to entity.
    std::vector<std::function<void(const std::function<Entity*(std::string_view)>&)>> pendingRefs;
    // The result is false in every case, so a reader can set the message and leave in one
    // statement. One message is kept; a later call replaces it.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }
};

// Maps objects of the original tree to their copies so copied references point into the copy.
struct CopyContext {
    // Original -> copy of every object of the tree; sorted by Seal() before fields are copied.
    std::vector<std::pair<const Object*, Object*>> remap;
    // Original and copy of every component, in tree order.
    std::vector<std::pair<Component*, Component*>> components;
    void Add(const Object* original, Object* copy) { remap.emplace_back(original, copy); }
    // Map does a binary search, so this has to run after the last Add and before the first Map.
    void Seal() { std::sort(remap.begin(), remap.end()); }
    // An object outside the copied tree has no entry and comes back unchanged, so a reference to
    // it keeps pointing at the same object after the copy.
    Object* Map(Object* original) const {
        // Pairing the key with null makes the search stop at the entry for this original instead
        // of going past it.
        auto it = std::lower_bound(remap.begin(), remap.end(),
                                   std::pair<const Object*, Object*>(original, nullptr));
        return it != remap.end() && it->first == original ? it->second : original;
    }
};

// The primary template stays undefined, so a field of an unsupported type fails to compile. Enable
// lets a specialisation cover a whole family of types, such as every enumeration.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
concept HasRecordReflect = requires {
    T::StaticRecord();
};

// Reads `json` into `value`; on a type mismatch fills ctx.error with what was expected.
template <class T>
bool ReadField(const JsonValue& json, T& value, FieldReadContext& ctx) {
    return FieldTraits<T>::Read(json, value, ctx);
}
template <class T>
void CopyField(const T& source, T& target, CopyContext& ctx) {
    FieldTraits<T>::Copy(source, target, ctx);
}

// For types whose value can be assigned as it is. The context goes unused, so a type that refers
// to objects of the tree needs its own Copy to be remapped.
template <class T>
struct PlainCopy {
    static void Copy(const T& s, T& t, CopyContext&) { t = s; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static constexpr const char* Name() { return "bool"; }
    static bool Read(const JsonValue& j, bool& v, FieldReadContext& ctx) {
        if (j.IsBool()) {
            v = j.GetBool();
            return true;
        }
        // Whole numbers are accepted too: 0 reads as false, 1 or -3 as true. A number written as
        // 1.0 is not an int to the parser and is refused.
        if (j.IsInt()) {
            v = j.GetInt() != 0;
            return true;
        }
        return ctx.Fail("expected a boolean");
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>>
    : PlainCopy<T> {
    static constexpr const char* Name() { return std::is_integral_v<T> ? "integer" : "number"; }
    static bool Read(const JsonValue& j, T& v, FieldReadContext& ctx) {
        if (!j.IsNumber())
            return ctx.Fail(std::is_integral_v<T> ? "expected an integer" : "expected a number");
        if constexpr (std::is_integral_v<T>) {
            // The test is on how the number was written, not on its value: 3 passes, while 3.0 is
            // held as a double and is refused.
            if (!j.IsInt64() && !j.IsUint64()) return ctx.Fail("expected an integer");
            // A value above the signed 64-bit maximum is only available as unsigned. It passes
            // through int64 without losing bits, so an unsigned 64-bit field given
            // 18446744073709551615 goes through -1 and ends up with the same number.
            v = static_cast<T>(j.IsInt64() ? j.GetInt64()
                                           : static_cast<std::int64_t>(j.GetUint64()));
        } else {
            v = static_cast<T>(j.GetDouble());
        }
        return true;
    }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static constexpr const char* Name() { return "string"; }
    static bool Read(const JsonValue& j, std::string& v, FieldReadContext& ctx) {
        if (!j.IsString()) return ctx.Fail("expected a string");
        // Taking the length from the JSON value keeps text after an embedded zero character.
        v.assign(j.GetString(), j.GetStringLength());
        return true;
    }
};

namespace detail {
// Out of line, so the messages are built once rather than in every enumeration's reader.
bool FailUnknownEnumValue(FieldReadContext& ctx, const char* value, const char* typeName);
bool FailNotAnEnumValue(FieldReadContext& ctx, const char* typeName);
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCopy<T> {
    static constexpr const char* Name() { return "enumeration"; }
    static bool Read(const JsonValue& j, T& v, FieldReadContext& ctx) {
        // A number is cast directly, without checking that an enumerator has that value; only
        // names go through EnumInfo.
        if (j.IsInt()) {
            v = static_cast<T>(j.GetInt());
            return true;
        }
        if (j.IsString()) {
            auto parsed = EnumInfo<T>::Parse(j.GetString());
            if (parsed) {
                v = *parsed;
                return true;
            }
            return detail::FailUnknownEnumValue(ctx, j.GetString(), EnumInfo<T>::TypeName());
        }
        return detail::FailNotAnEnumValue(ctx, EnumInfo<T>::TypeName());
    }
};

namespace detail {
bool ReadFloats(const JsonValue& j, float* out, int minCount, int maxCount, FieldReadContext& ctx);
}

template <>
struct FieldTraits<Vec2> : PlainCopy<Vec2> {
    static constexpr const char* Name() { return "Vector2"; }
    static bool Read(const JsonValue& j, Vec2& v, FieldReadContext& ctx) {
        // ReadFloats writes through a plain float pointer, so the vector's components must lie one
        // after another in memory, starting at x. The two counts are the fewest and the most
        // numbers accepted.
        return detail::ReadFloats(j, &v.x, 2, 2, ctx);
    }
};
template <>
struct FieldTraits<Vec3> : PlainCopy<Vec3> {
    static constexpr const char* Name() { return "Vector3"; }
    static bool Read(const JsonValue& j, Vec3& v, FieldReadContext& ctx) {
        return detail::ReadFloats(j, &v.x, 3, 3, ctx);
    }
};
template <>
struct FieldTraits<Vec4> : PlainCopy<Vec4> {
    static constexpr const char* Name() { return "Vector4"; }
    static bool Read(const JsonValue& j, Vec4& v, FieldReadContext& ctx) {
        return detail::ReadFloats(j, &v.x, 4, 4, ctx);
    }
};
// Rotations are written as Euler angles [pitch, yaw, roll] in degrees.
template <>
struct FieldTraits<Quat> : PlainCopy<Quat> {
    static constexpr const char* Name() { return "rotation"; }
    static bool Read(const JsonValue& j, Quat& v, FieldReadContext& ctx) {
        Vec3 e;
        // The angles go into a temporary first, so a failed read leaves the rotation as it was.
        if (!detail::ReadFloats(j, &e.x, 3, 3, ctx)) return false;
        v = Quat::Euler(e);
        return true;
    }
};
// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldTraits<Color> : PlainCopy<Color> {
    static constexpr const char* Name() { return "Color"; }
    static bool Read(const JsonValue& j, Color& v, FieldReadContext& ctx);
};
template <>
struct FieldTraits<Color32> : PlainCopy<Color32> {
    static constexpr const char* Name() { return "Color32"; }
    static bool Read(const JsonValue& j, Color32& v, FieldReadContext& ctx) {
        Color c;
        // Going through Color gives Color32 fields the same accepted spellings and the same error
        // messages.
        if (!FieldTraits<Color>::Read(j, c, ctx)) return false;
        v = Color32(c);
        return true;
    }
};
// Layer masks are a number or a list of layer names.
template <>
struct FieldTraits<LayerMask> : PlainCopy<LayerMask> {
    static constexpr const char* Name() { return "LayerMask"; }
    static bool Read(const JsonValue& j, LayerMask& v, FieldReadContext& ctx);
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static constexpr const char* Name() { return "list"; }
    static bool Read(const JsonValue& j, std::vector<T>& v, FieldReadContext& ctx) {
        if (!j.IsArray()) return ctx.Fail("expected a list");
        v.clear();
        // The list gets its final size before any item is read. Items holding a Ref queue their
        // own address in pendingRefs, and growing the list during the loop would move them and
        // leave those addresses dangling.
        v.resize(j.Size());
        for (rapidjson::SizeType i = 0; i < j.Size(); ++i) {
            if (!FieldTraits<T>::Read(j[i], v[i], ctx)) {
                // Each level puts its index in front, so nested lists report a full position, such
                // as "item 2: item 0: expected an integer". Items before the failing one keep what
                // they read.
                ctx.error = "item " + std::to_string(i) + ": " + ctx.error;
                return false;
            }
        }
        return true;
    }
    static void Copy(const std::vector<T>& s, std::vector<T>& t, CopyContext& ctx) {
        t.resize(s.size());
        // Items are copied one by one rather than by assigning the whole list, so references
        // inside them are remapped to the copied tree.
        for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::Copy(s[i], t[i], ctx);
    }
};

namespace detail {
bool ReadRecord(const RecordInfo& info, const JsonValue& j, void* record, FieldReadContext& ctx);
void CopyRecord(const RecordInfo& info, const void* source, void* target, CopyContext& ctx);
}  // namespace detail

// Covers types that describe themselves through StaticRecord(). The record passes as an untyped
// pointer, so the RecordInfo must belong to exactly this T.
template <HasRecordReflect T>
struct FieldTraits<T> {
    static const char* Name() { return T::StaticRecord().name.c_str(); }
    static bool Read(const JsonValue& j, T& v, FieldReadContext& ctx) {
        return detail::ReadRecord(T::StaticRecord(), j, &v, ctx);
    }
    static void Copy(const T& s, T& t, CopyContext& ctx) {
        detail::CopyRecord(T::StaticRecord(), &s, &t, ctx);
    }
};

// References to objects of the same tree are written as a path from the tree's root
// ("Body/Arms"; "" is the root itself; null for none) and resolved once the tree exists.
namespace detail {
// For Ref<Entity> and Ref<Transform>, overload resolution prefers these two plain functions over
// the template below.
void ResolveRef(Entity* entity, Ref<Entity>& ref);
void ResolveRef(Entity* entity, Ref<Transform>& ref);
template <class T>
void ResolveRef(Entity* entity, Ref<T>& ref);
}  // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static constexpr const char* Name() { return "reference"; }
    static bool Read(const JsonValue& j, Ref<T>& v, FieldReadContext& ctx) {
        if (j.IsNull()) {
            v.Reset();
            return true;
        }
        // Only the type is checked here; whether the path leads anywhere is not known until the
        // callback runs.
        if (!j.IsString()) return ctx.Fail("expected a path to an object of this tree, or null");
        std::string path(j.GetString(), j.GetStringLength());
        Ref<T>* target = &v;
        // The callback holds the address of the field, so the object containing it must stay alive
        // and in place until pendingRefs has been run. The path is captured as its own string and
        // does not depend on the JSON document.
        ctx.pendingRefs.push_back(
            [target, path](const std::function<Entity*(std::string_view)>& find) {
                detail::ResolveRef(find(path), *target);
            });
        return true;
    }
    static void Copy(const Ref<T>& s, Ref<T>& t, CopyContext& ctx) {
        T* original = s.Get();
        if (!original) {
            t.Reset();
            return;
        }
        // T may be an interface that does not derive from Object, so the Object part is found at
        // run time.
        Object* asObject = dynamic_cast<Object*>(original);
        Object* mapped = ctx.Map(asObject);
        // An unchanged result means the target lies outside the copied tree, and the original
        // pointer is kept. Otherwise the copy is cast back to T, which gives an empty reference if
        // it is not a T.
        t.Reset(mapped == asObject ? original : dynamic_cast<T*>(mapped));
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_base_of_v<AssetRefBase, T>>> : PlainCopy<T> {
    static constexpr const char* Name() { return "asset"; }
    static bool Read(const JsonValue& j, T& v, FieldReadContext& ctx) {
        if (j.IsNull()) {
            v = T();
            return true;
        }
        if (!j.IsString()) return ctx.Fail("expected an asset name");
        v = T(std::string(j.GetString(), j.GetStringLength()));
        return true;
    }
};

}  // namespace engine
