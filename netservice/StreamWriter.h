#pragma once
// The typed values of one stream update, written by the owner and read back by the copies in the
// same order. No type tags travel: both sides agree on the order, which keeps an update small.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "netservice/ByteReader.h"
#include "netservice/ByteWriter.h"
#include "netservice/Vectors.h"

namespace netservice {

class StreamWriter {
public:
    explicit StreamWriter(std::vector<uint8_t>& out) : w(out) {}

    void WriteByte(uint8_t v) { w.U8(v); }
    void WriteBool(bool v) { w.Bool(v); }
    void WriteInt16(int16_t v) { w.I16(v); }
    void WriteInt32(int32_t v) { w.I32(v); }
    void WriteFloat(float v) { w.F32(v); }
    void WriteDouble(double v) { w.F64(v); }
    void WriteVec3(const Vec3& v) {
        w.F32(v.x);
        w.F32(v.y);
        w.F32(v.z);
    }
    void WriteVec4(const Vec4& v) {
        WriteVec3({v.x, v.y, v.z});
        w.F32(v.w);
    }
    void WriteText(std::string_view v) { w.Text(v); }
    size_t Size() const { return w.Size(); }

private:
    ByteWriter w;
};

// Reading past the end yields zeroes and clears Ok(), so a short update never reads stray memory.
class StreamReader {
public:
    explicit StreamReader(std::span<const uint8_t> data) : r(data) {}

    uint8_t ReadByte() { return r.U8(); }
    bool ReadBool() { return r.Bool(); }
    int16_t ReadInt16() { return r.I16(); }
    int32_t ReadInt32() { return r.I32(); }
    float ReadFloat() { return r.F32(); }
    double ReadDouble() { return r.F64(); }
    Vec3 ReadVec3() {
        Vec3 v;
        v.x = r.F32();
        v.y = r.F32();
        v.z = r.F32();
        return v;
    }
    Vec4 ReadVec4() {
        Vec3 a = ReadVec3();
        return {a.x, a.y, a.z, r.F32()};
    }
    std::string ReadText() { return r.Text(); }
    bool Ok() const { return r.Ok(); }
    size_t Remaining() const { return r.Remaining(); }

private:
    ByteReader r;
};

}  // namespace netservice
