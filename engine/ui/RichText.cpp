/*
 * Splits marked-up text into runs of equal style in one pass from left to right. Parse keeps the
 * current style and a stack of open tags, each holding the style from before it, so closing a tag
 * restores that style whole. Visible text goes through one local function that joins neighbours of
 * the same style. Tag and colour names match in either case. Bad markup is not an error: it comes
 * out as ordinary text in the style then in force.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {

struct Style {
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

enum class TagKind { Color, Bold, Italic, Size };

// The innermost open tag is last in the stack. Saving the whole style lets nested colours or sizes
// unwind without searching further down.
struct OpenTag {
    TagKind kind;
    Style before;  // the style to return to when it closes
};

// Returns -1 for anything but a hex digit. The cast to unsigned char matters because tolower is
// undefined for negative char values, which UTF-8 bytes can be.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        int bytes[4] = {0, 0, 0, 255};
        // Each pair of digits gives one channel: in #FF8000 the pair 80 becomes 8 * 16 + 0 = 128,
        // about 0.5. With six digits alpha stays at 255.
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            bytes[i / 2] = hi * 16 + lo;
        }
        return Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},         {"yellow", {1, 1, 0, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"lime", {0, 1, 0, 1}},       {"magenta", {1, 0, 1, 1}},
    };
    std::string lower = Lower(v);
    for (const auto& n : names)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view s) {
    std::vector<TextRun> runs;
    std::vector<OpenTag> open;
    Style style;
    auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        // Joining here keeps adjacent runs different even around empty tags: a<b></b>b gives the
        // single run "ab".
        if (!runs.empty() && runs.back().color == style.color && runs.back().bold == style.bold &&
            runs.back().italic == style.italic && runs.back().size == style.size) {
            runs.back().text += text;
            return;
        }
        runs.push_back({std::string(text), style.color, style.bold, style.italic, style.size});
    };
    size_t i = 0;
    while (i < s.size()) {
        size_t lt = s.find('<', i);
        if (lt == std::string_view::npos) {
            emit(s.substr(i));
            break;
        }
        emit(s.substr(i, lt - i));
        size_t gt = s.find('>', lt + 1);
        size_t nextLt = s.find('<', lt + 1);
        // A '<' with no '>' before the next '<' is plain text. Only that one character is emitted,
        // so a real tag later in the string is still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            emit(s.substr(lt, 1));
            i = lt + 1;
            continue;
        }
        std::string_view body = s.substr(lt + 1, gt - lt - 1);
        bool handled = false;
        if (!body.empty() && body[0] == '/') {
            std::string name = Lower(body.substr(1));
            TagKind kind;
            bool known = true;
            if (name == "color")
                kind = TagKind::Color;
            else if (name == "b")
                kind = TagKind::Bold;
            else if (name == "i")
                kind = TagKind::Italic;
            else if (name == "size")
                kind = TagKind::Size;
            else
                known = false;
            // Only the innermost tag can close. In <b><i>x</b> the last open tag is italic, so
            // </b> is shown as text and both styles stay on. The kind is read only when the name
            // was known.
            if (known && !open.empty() && open.back().kind == kind) {
                style = open.back().before;
                open.pop_back();
                handled = true;
            }
        } else {
            std::string lower = Lower(body);
            Style next = style;
            TagKind kind{};
            if (lower == "b") {
                kind = TagKind::Bold;
                next.bold = true;
                handled = true;
            } else if (lower == "i") {
                kind = TagKind::Italic;
                next.italic = true;
                handled = true;
            } else if (lower.rfind("color=", 0) == 0) {
                // Lower keeps the length, so an offset found in the lowered copy also fits the
                // original body.
                if (auto c = ParseColor(body.substr(6))) {
                    kind = TagKind::Color;
                    next.color = c;
                    handled = true;
                }
            } else if (lower.rfind("size=", 0) == 0) {
                std::string_view number = body.substr(5);
                int value = 0;
                auto [end, ec] =
                    std::from_chars(number.data(), number.data() + number.size(), value);
                // The number must fill the whole value and lie in 1 to 500, so "12px", a quoted
                // number or one too large for an int leaves the tag as text.
                if (ec == std::errc() && end == number.data() + number.size() && value > 0 &&
                    value <= 500) {
                    kind = TagKind::Size;
                    next.size = value;
                    handled = true;
                }
            }
            if (handled) {
                open.push_back({kind, style});
                style = next;
            }
        }
        if (handled) {
            i = gt + 1;
        } else {
            emit(s.substr(lt, gt - lt + 1));
            i = gt + 1;
        }
    }
    return runs;
}

// Going through Parse keeps malformed tags in the result, just as they are displayed.
std::string RichText::Strip(std::string_view markup) {
    std::string out;
    for (const auto& run : Parse(markup)) out += run.text;
    return out;
}

}  // namespace engine
