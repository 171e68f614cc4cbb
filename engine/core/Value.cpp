/*
 * Turns the alternative a Value holds into its printable name; the table must follow the variant's
 * order exactly.
 */
#include "engine/core/Value.h"

namespace engine {

const char* ValueTypeName(const Value& v) {
    static const char* const names[] = {"byte",    "bool",    "short",     "int",
                                        "float",   "double",  "string",    "Vector2",
                                        "Vector3", "Vector4", "Quaternion"};
    return names[v.index()];
}

}  // namespace engine
