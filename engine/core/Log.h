#pragma once
// Information and error lines. They go to standard error and to the current world's capture,
// so tests can read and compare them.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    // Whether lines are also echoed to standard error (on unless a test turns it off).
    static void SetEcho(bool echo);
};

// Lines logged while a world was current, oldest first.
class LogCapture {
public:
    void Add(LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    }
    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

namespace detail {
template <class T>
std::string ToText(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else {
        std::ostringstream s;
        s << v;
        return s.str();
    }
}
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args);
}  // namespace detail

// Fills "{0}", "{1}", ... in `format` with the arguments in order.
template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return detail::FormatIndexed(format, {detail::ToText(args)...});
}

}  // namespace engine
