#pragma once
// UTF-8 to code points and back. Malformed bytes become U+FFFD and never stop the decoding.
#include <string>
#include <string_view>

namespace engine::Utf8 {

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t c);
size_t Length(std::string_view text);

}  // namespace engine::Utf8
