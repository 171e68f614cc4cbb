/*
 * Reads JSON into typed fields and copies records field by field. ReadRecord looks up each JSON
 * member in the record's field table and calls that field's own reader, which may in turn read a
 * nested record. Readers return false on a mismatch and leave the message in the shared context,
 * where outer levels add the field name. The colour and layer mask readers build their result in
 * locals, so a failed read leaves the target unchanged.
 */
#include "engine/core/FieldTraits.h"

#include <charconv>

#include "engine/core/Entity.h"

namespace engine {

namespace detail {

// Accepts between minCount and maxCount numbers, and out must have room for maxCount. Elements
// beyond the list's length are not touched, so the caller can preset defaults there.
bool ReadFloats(const JsonValue& j, float* out, int minCount, int maxCount, FieldReadContext& ctx) {
    auto expected = [&] {
        return minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                    : "expected a list of " + std::to_string(minCount) + " to " +
                                          std::to_string(maxCount) + " numbers";
    };
    if (!j.IsArray()) return ctx.Fail(expected());
    int n = static_cast<int>(j.Size());
    if (n < minCount || n > maxCount) return ctx.Fail(expected());
    for (int i = 0; i < n; ++i) {
        if (!j[i].IsNumber()) return ctx.Fail(expected());
        out[i] = static_cast<float>(j[i].GetDouble());
    }
    return true;
}

// Fields missing from the JSON keep the value they had. An unknown name is an error, and fields
// read before a failure stay written.
bool ReadRecord(const RecordInfo& info, const JsonValue& j, void* record, FieldReadContext& ctx) {
    if (!j.IsObject()) return ctx.Fail("expected an object of " + info.name);
    for (auto it = j.MemberBegin(); it != j.MemberEnd(); ++it) {
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const FieldInfo* f = info.FindField(key);
        if (!f) return ctx.Fail(info.name + " has no field \"" + key + "\"");
        if (!f->read(record, it->value, ctx)) {
            // Each level puts its name in front, so a fault in x inside position reads "position:
            // x: ..." and shows the path.
            ctx.error = key + ": " + ctx.error;
            return false;
        }
    }
    return true;
}

bool FailUnknownEnumValue(FieldReadContext& ctx, const char* value, const char* typeName) {
    std::string message = "unknown value \"";
    message.append(value).append("\" of ").append(typeName);
    return ctx.Fail(std::move(message));
}

bool FailNotAnEnumValue(FieldReadContext& ctx, const char* typeName) {
    std::string message = "expected a name of ";
    message.append(typeName);
    return ctx.Fail(std::move(message));
}

void CopyRecord(const RecordInfo& info, const void* source, void* target, CopyContext& ctx) {
    for (const FieldInfo& f : info.fields) f.copy(source, target, ctx);
}

// The entity and its transform are not in the component list, so these two overloads stand beside
// the template that searches it.
void ResolveRef(Entity* entity, Ref<Entity>& ref) {
    ref.Reset(entity);
}
void ResolveRef(Entity* entity, Ref<Transform>& ref) {
    ref.Reset(entity ? &entity->GetTransform() : nullptr);
}

}  // namespace detail

bool FieldTraits<Color>::Read(const JsonValue& j, Color& v, FieldReadContext& ctx) {
    if (j.IsString()) {
        std::string_view s(j.GetString(), j.GetStringLength());
        if (!s.empty() && s[0] == '#') s.remove_prefix(1);
        if (s.size() != 6 && s.size() != 8)
            return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" becomes 255, 128, 0,
        // 255.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (size_t i = 0; i < s.size() / 2; ++i) {
            auto r = std::from_chars(s.data() + i * 2, s.data() + i * 2 + 2, bytes[i], 16);
            // The end pointer is tested too, because from_chars stops at the first bad character
            // without an error: "1G" would otherwise pass as 1.
            if (r.ec != std::errc() || r.ptr != s.data() + i * 2 + 2)
                return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        v = Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
        return true;
    }
    // A list of three numbers leaves alpha at 1.
    float c[4] = {0, 0, 0, 1};
    if (!detail::ReadFloats(j, c, 3, 4, ctx)) return false;
    v = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool FieldTraits<LayerMask>::Read(const JsonValue& j, LayerMask& v, FieldReadContext& ctx) {
    if (j.IsUint()) {
        v = LayerMask(j.GetUint());
        return true;
    }
    // Reached only by negative numbers, since IsUint has taken the rest. The cast keeps the bit
    // pattern, so -1 sets all 32 bits.
    if (j.IsInt()) {
        v = LayerMask(static_cast<std::uint32_t>(j.GetInt()));
        return true;
    }
    if (!j.IsArray()) return ctx.Fail("expected a layer mask (a number or a list of layer names)");
    std::uint32_t mask = 0;
    for (auto& item : j.GetArray()) {
        if (!item.IsString()) return ctx.Fail("expected a layer name");
        int layer = Layers::NameToLayer(item.GetString());
        if (layer < 0) return ctx.Fail(std::string("unknown layer \"") + item.GetString() + "\"");
        // Each layer index sets one bit: layers 0 and 3 give 1 | 8 = 9. An empty list gives 0.
        mask |= 1u << layer;
    }
    v = LayerMask(mask);
    return true;
}

}  // namespace engine
