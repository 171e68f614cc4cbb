/*
 * Sends log lines to the current world's capture and, while echo is on, to standard error, and
 * turns values into text for Format. Info, Warning and Error all go through Write. Format first
 * converts its arguments with ToText, which uses the StreamText overloads for numbers and
 * pointers, and then FormatIndexed puts the results in place.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <sstream>

#include "engine/core/World.h"

namespace engine {

namespace {
std::atomic<bool> echoToStderr{true};
}

void Log::SetEcho(bool echo) {
    echoToStderr = echo;
}
void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Without a current world the line is not captured and can only reach standard error.
    if (World* world = World::Current()) world->Logs().Add(level, text);
    if (echoToStderr) {
        const char* tag =
            level == LogLevel::Error ? "error" : (level == LogLevel::Warning ? "warning" : "info");
        // A string_view need not end in a zero, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
    }
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences: a line with the text twice adds one. Empty text matches
// every line.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

namespace detail {
namespace {
template <class T>
std::string Streamed(T v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::string StreamText(char v) {
    return Streamed(v);
}
std::string StreamText(signed char v) {
    return Streamed(v);
}
std::string StreamText(unsigned char v) {
    return Streamed(v);
}
std::string StreamText(short v) {
    return Streamed(v);
}
std::string StreamText(unsigned short v) {
    return Streamed(v);
}
std::string StreamText(int v) {
    return Streamed(v);
}
std::string StreamText(unsigned v) {
    return Streamed(v);
}
std::string StreamText(long v) {
    return Streamed(v);
}
std::string StreamText(unsigned long v) {
    return Streamed(v);
}
std::string StreamText(long long v) {
    return Streamed(v);
}
std::string StreamText(unsigned long long v) {
    return Streamed(v);
}
std::string StreamText(float v) {
    return Streamed(v);
}
std::string StreamText(double v) {
    return Streamed(v);
}
std::string StreamText(long double v) {
    return Streamed(v);
}
std::string StreamText(const void* v) {
    return Streamed(v);
}

// Copies the format, replacing each {number}: "{0} of {1}" with "3" and "8" gives "3 of 8". Other
// braces, such as "{}" or "{name}", stay as written. There is no escape: "{{0}}" yields "{3}".
std::string FormatIndexed(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{') {
            size_t close = format.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::string_view digits = format.substr(i + 1, close - i - 1);
                bool numeric = digits.find_first_not_of("0123456789") == std::string_view::npos;
                if (numeric) {
                    size_t index = std::stoul(std::string(digits));
                    // A number with no matching argument is dropped from the output.
                    if (index < args.size()) out += args[index];
                    // Jumps to the closing brace, which the loop then steps over; inserted text is
                    // never scanned for placeholders.
                    i = close;
                    continue;
                }
            }
        }
        out += format[i];
    }
    return out;
}
}  // namespace detail

}  // namespace engine
