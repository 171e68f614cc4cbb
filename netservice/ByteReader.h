#pragma once
// Reads little-endian values from untrusted bytes. Every read checks the remaining length; the
// first failure sets a sticky error, later reads return zeroes, and nothing reads out of bounds.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace netservice {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data(data) {}

    uint8_t U8();
    bool Bool();  // only 0 and 1 are valid
    uint16_t U16();
    uint32_t U32();
    uint64_t U64();
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    double F64();
    uint32_t VarU32();  // at most 5 bytes, no bits beyond 32
    std::string Text();
    std::vector<uint8_t> Blob();
    std::span<const uint8_t> Take(size_t n);

    // A count of elements that each take at least minBytes: rejects counts the rest cannot hold,
    // so a forged count never triggers a large allocation.
    bool CheckCount(size_t count, size_t minBytes);

    bool Ok() const { return ok; }
    void Fail() { ok = false; }
    size_t Remaining() const { return ok ? data.size() - pos : 0; }
    bool AtEnd() const { return ok && pos == data.size(); }

private:
    bool Need(size_t n);

    std::span<const uint8_t> data;
    size_t pos = 0;
    bool ok = true;
};

}  // namespace netservice
