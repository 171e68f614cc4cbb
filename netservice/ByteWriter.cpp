/*
 * Encodes values byte by byte with shifts into a growing buffer, in the layout ByteReader expects.
 * Floats go out as their bit patterns, text and blobs behind a 16-bit length.
 */
#include "netservice/ByteWriter.h"

#include <bit>
#include <cstring>

namespace netservice {

void ByteWriter::U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::F32(float v) {
    U32(std::bit_cast<uint32_t>(v));
}

void ByteWriter::F64(double v) {
    U64(std::bit_cast<uint64_t>(v));
}

// The top bit of a byte says that more follow: 300 becomes 0xAC 0x02, and 0 still takes one byte.
void ByteWriter::VarU32(uint32_t v) {
    while (v >= 0x80) {
        U8(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    U8(static_cast<uint8_t>(v));
}

void ByteWriter::Text(std::string_view text) {
    // Checked before anything is written, so a refused text leaves no stray length in the buffer.
    if (text.size() > 0xFFFF) {
        ok = false;
        return;
    }
    U16(static_cast<uint16_t>(text.size()));
    Raw({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

void ByteWriter::Blob(std::span<const uint8_t> bytes) {
    if (bytes.size() > 0xFFFF) {
        ok = false;
        return;
    }
    U16(static_cast<uint16_t>(bytes.size()));
    Raw(bytes);
}

}  // namespace netservice
