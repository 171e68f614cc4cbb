#pragma once
// Markup inside interface texts: <color=#RRGGBB>...</color> (also #RRGGBBAA and a few colour
// names), <b>...</b>, <i>...</i> and <size=N>...</size>, nested. A tag that is malformed or
// closes nothing open is shown as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct TextRun {
    std::string text;  // UTF-8, without markup
    std::optional<Color> color;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the text's own size
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Runs of equal style in order; adjacent runs differ in style.
    static std::vector<TextRun> Parse(std::string_view markup);
    // The visible text.
    static std::string Strip(std::string_view markup);
    // "#RRGGBB", "#RRGGBBAA" or a colour name.
    static std::optional<Color> ParseColor(std::string_view value);
};

}  // namespace engine
