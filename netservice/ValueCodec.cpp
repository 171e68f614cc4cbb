/*
 * Writes typed values, lists and property maps to bytes and reads them back. A value is a tag
 * followed by its content; lists and maps put a 16-bit count in front and call WriteValue or
 * ReadValue for each entry. Errors are kept in the writer or reader itself, so a failure deep
 * inside a list reaches the caller through that object, and on the reading side through the return
 * value too.
 */
#include "netservice/ValueCodec.h"

namespace netservice {

namespace {

// Tags start at 1 so that a zeroed buffer never decodes as a value.
uint8_t TagOf(const Value& v) {
    // Byte, at index 0, gets tag 1 and Bytes, at index 10, gets tag 11. The case numbers in
    // ReadValue repeat this mapping by hand, so a new alternative belongs at the end of Value and
    // needs a case there.
    return static_cast<uint8_t>(v.index() + 1);
}

}  // namespace

void WriteValue(ByteWriter& w, const Value& v) {
    w.U8(TagOf(v));
    switch (TypeOf(v)) {
        case ValueType::Byte:
            w.U8(std::get<uint8_t>(v));
            break;
        case ValueType::Bool:
            w.Bool(std::get<bool>(v));
            break;
        case ValueType::Int16:
            w.I16(std::get<int16_t>(v));
            break;
        case ValueType::Int32:
            w.I32(std::get<int32_t>(v));
            break;
        case ValueType::Float:
            w.F32(std::get<float>(v));
            break;
        case ValueType::Double:
            w.F64(std::get<double>(v));
            break;
        case ValueType::Text:
            w.Text(std::get<std::string>(v));
            break;
        case ValueType::Vec2: {
            auto& p = std::get<Vec2>(v);
            w.F32(p.x);
            w.F32(p.y);
            break;
        }
        case ValueType::Vec3: {
            auto& p = std::get<Vec3>(v);
            w.F32(p.x);
            w.F32(p.y);
            w.F32(p.z);
            break;
        }
        case ValueType::Vec4: {
            auto& p = std::get<Vec4>(v);
            w.F32(p.x);
            w.F32(p.y);
            w.F32(p.z);
            w.F32(p.w);
            break;
        }
        case ValueType::Bytes:
            w.Blob(std::get<Bytes>(v));
            break;
    }
}

void WriteValues(ByteWriter& w, const ValueList& values) {
    // A count above 65535 would be cut off by the cast, leaving entries the reader does not
    // expect; the writer is marked failed before anything of the list is written.
    if (values.size() > 0xFFFF) return w.Fail();
    w.U16(static_cast<uint16_t>(values.size()));
    for (auto& v : values) WriteValue(w, v);
}

void WriteProperties(ByteWriter& w, const PropertyMap& props) {
    if (props.size() > 0xFFFF) return w.Fail();
    w.U16(static_cast<uint16_t>(props.size()));
    // The map iterates in key order, so equal property maps give the same bytes.
    for (auto& [key, value] : props) {
        w.Text(key);
        WriteValue(w, value);
    }
}

bool ReadValue(ByteReader& r, Value& v) {
    uint8_t tag = r.U8();
    if (!r.Ok()) return false;
    switch (tag) {
        case 1:
            // The type the reader returns selects the variant's alternative, so each case must
            // call the method whose return type belongs to its tag.
            v = r.U8();
            break;
        case 2:
            v = r.Bool();
            break;
        case 3:
            v = r.I16();
            break;
        case 4:
            v = r.I32();
            break;
        case 5:
            v = r.F32();
            break;
        case 6:
            v = r.F64();
            break;
        case 7:
            v = r.Text();
            break;
        case 8: {
            Vec2 p;
            p.x = r.F32();
            p.y = r.F32();
            v = p;
            break;
        }
        case 9: {
            Vec3 p;
            p.x = r.F32();
            p.y = r.F32();
            p.z = r.F32();
            v = p;
            break;
        }
        case 10: {
            Vec4 p;
            p.x = r.F32();
            p.y = r.F32();
            p.z = r.F32();
            p.w = r.F32();
            v = p;
            break;
        }
        case 11:
            v = r.Blob();
            break;
        default:
            // The size of an unknown value cannot be determined, so there is no way to skip it and
            // go on with the next.
            r.Fail();
            return false;
    }
    // The value was assigned before this check, so v means something only when the result is true.
    return r.Ok();
}

bool ReadValues(ByteReader& r, ValueList& values) {
    uint16_t count = r.U16();
    // Every value takes at least its tag and one byte.
    if (!r.CheckCount(count, 2)) return false;
    values.clear();
    // Reserving comes after the count check, so a large count in a short message is refused before
    // memory is set aside for it.
    values.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        Value v;
        // Entries decoded before the failure stay in the list; callers must not use it after
        // false.
        if (!ReadValue(r, v)) return false;
        values.push_back(std::move(v));
    }
    return true;
}

bool ReadProperties(ByteReader& r, PropertyMap& props) {
    uint16_t count = r.U16();
    // Key length (2) + tag (1) + at least one byte of value.
    if (!r.CheckCount(count, 4)) return false;
    props.clear();
    for (uint16_t i = 0; i < count; ++i) {
        std::string key = r.Text();
        Value v;
        // This also covers a key that failed to read, since ReadValue tests the reader's state
        // after its tag.
        if (!ReadValue(r, v)) return false;
        // emplace leaves an existing entry alone and reports false, which is how a repeated key is
        // noticed.
        if (!props.emplace(std::move(key), std::move(v)).second) {
            r.Fail();
            return false;
        }
    }
    return true;
}

}  // namespace netservice
