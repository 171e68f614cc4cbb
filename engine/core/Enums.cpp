/*
 * Turns the text of an enumerator list into names with values, counting on from the previous value
 * as the language does.
 */
#include "engine/core/Enums.h"

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
// The casts matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
}  // namespace

std::vector<EnumEntry> ParseEnumDeclaration(std::string_view declaration) {
    std::vector<EnumEntry> out;
    long long next = 0;
    while (!declaration.empty()) {
        size_t comma = declaration.find(',');
        std::string_view item = Trim(declaration.substr(0, comma));
        declaration =
            comma == std::string_view::npos ? std::string_view{} : declaration.substr(comma + 1);
        // A trailing comma leaves an empty item, which uses up no value.
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string name(Trim(item.substr(0, eq)));
        if (eq != std::string_view::npos) {
            std::string number(Trim(item.substr(eq + 1)));
            // Base 0 accepts decimal, hex and octal literals: "A = 3, B, C = 0x10, D" gives 3, 4,
            // 16 and 17.
            next = std::strtoll(number.c_str(), nullptr, 0);
        }
        out.push_back({std::move(name), next});
        ++next;
    }
    return out;
}

}  // namespace engine
