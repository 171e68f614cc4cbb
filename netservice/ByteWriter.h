#pragma once
// Appends values in explicit little-endian order, whatever the host's byte order.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace netservice {

class ByteWriter {
public:
    ByteWriter() = default;
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;
    explicit ByteWriter(std::vector<uint8_t>& target) : out(&target) {}

    void U8(uint8_t v) { out->push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U16(uint16_t v);
    void U32(uint32_t v);
    void U64(uint64_t v);
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v);
    void F64(double v);
    // 7 bits per byte, low groups first; used where small numbers dominate (stream items).
    void VarU32(uint32_t v);
    void Raw(std::span<const uint8_t> bytes) {
        out->insert(out->end(), bytes.begin(), bytes.end());
    }
    // Length (u16) followed by the bytes. A longer text cannot be encoded: it marks the writer
    // failed instead of silently producing a record the reader would misparse.
    void Text(std::string_view text);
    void Blob(std::span<const uint8_t> bytes);
    void Fail() { ok = false; }
    bool Ok() const { return ok; }

    size_t Size() const { return out->size(); }
    std::vector<uint8_t>& Buffer() { return *out; }

private:
    std::vector<uint8_t> own;
    std::vector<uint8_t>* out = &own;
    bool ok = true;
};

}  // namespace netservice
