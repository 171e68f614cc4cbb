#pragma once
// Information and error lines. They go to standard error and to the current world's capture,
// so tests can read and compare them.
#include <string>
#include <string_view>
#include <type_traits>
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
// Numbers and pointers as a standard output stream writes them; out of line, so the streams stay
// out of this header (every world's header includes it).
std::string StreamText(char v);
std::string StreamText(signed char v);
std::string StreamText(unsigned char v);
std::string StreamText(short v);
std::string StreamText(unsigned short v);
std::string StreamText(int v);
std::string StreamText(unsigned v);
std::string StreamText(long v);
std::string StreamText(unsigned long v);
std::string StreamText(long long v);
std::string StreamText(unsigned long long v);
std::string StreamText(float v);
std::string StreamText(double v);
std::string StreamText(long double v);
std::string StreamText(const void* v);

template <class T>
std::string ToText(const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<T, bool>) {
        return v ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T>) {
        return StreamText(v);
    } else if constexpr (std::is_enum_v<T> && std::is_convertible_v<T, long long>) {
        return StreamText(+v);  // unscoped enumerations write their number
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return StreamText(static_cast<const void*>(v));
    } else {
        static_assert(std::is_arithmetic_v<T>, "Format takes text, numbers, booleans and pointers");
        return {};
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
