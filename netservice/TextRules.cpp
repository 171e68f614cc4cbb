/*
 * Filters text from clients down to printable, well-formed UTF-8 of limited length. CleanText
 * walks the input one decoded character at a time and copies the original bytes of those it
 * accepts, so the limit counts characters and not bytes.
 */
#include "netservice/TextRules.h"

#include <cstdint>

namespace netservice {

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when invalid (overlong forms,
// surrogates and values beyond U+10FFFF included).
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t b0 = byte(i);
    size_t len;
    uint32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > text.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool IsControl(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

}  // namespace

std::string CleanText(std::string_view text, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    size_t i = 0;
    while (i < text.size() && chars < maxChars) {
        uint32_t cp;
        size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            // Skips a single byte, so a valid character right after a broken lead byte is kept.
            ++i;
            continue;
        }
        // Leading blanks and control characters do not use up the limit. A trailing blank does:
        // "ab cd" cut at 3 becomes "ab " and is then trimmed to "ab".
        if (!IsControl(cp) && !(cp == ' ' && out.empty())) {
            out.append(text.substr(i, len));
            ++chars;
        }
        i += len;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace netservice
