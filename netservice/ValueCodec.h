#pragma once
// Wire form of typed values: a one-byte type tag followed by the value. Counts are 16-bit.

#include "netservice/ByteReader.h"
#include "netservice/ByteWriter.h"
#include "netservice/Value.h"

namespace netservice {

void WriteValue(ByteWriter& w, const Value& v);
void WriteValues(ByteWriter& w, const ValueList& values);
void WriteProperties(ByteWriter& w, const PropertyMap& props);

// Each returns false (and leaves the reader failed) on an unknown tag, a short buffer, an
// out-of-range count or, for properties, a repeated key.
bool ReadValue(ByteReader& r, Value& v);
bool ReadValues(ByteReader& r, ValueList& values);
bool ReadProperties(ByteReader& r, PropertyMap& props);

}  // namespace netservice
