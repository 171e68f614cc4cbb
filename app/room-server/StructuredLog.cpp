/*
 * Formats log events as single key=value lines stamped in UTC, and builds the logger that passes
 * each message through StructuredLine to standard error.
 */
#include "StructuredLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

std::string StructuredLine(netservice::LogLevel level, std::string_view message) {
    auto now = std::chrono::system_clock::now();
    // Seconds and milliseconds come from the same reading; two readings could fall on either side
    // of a full second.
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()) % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis.count()));
    std::string line =
        std::string("time=") + stamp + " level=" + netservice::LevelName(level) + " msg=\"";
    // A message such as a"b is written as a\"b, and a newline becomes a space.
    for (char ch : message) {
        // Player names reach log lines: nothing they hold may break a line or a field.
        if (ch == '"' || ch == '\\') {
            line += '\\';
            line += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            line += ' ';
        } else {
            line += ch;
        }
    }
    line += '"';
    return line;
}

netservice::Logger StructuredLogger(netservice::LogLevel threshold) {
    return netservice::Logger(threshold, [](netservice::LogLevel level, std::string_view text) {
        // The newline is added first so that the whole line goes out in one fwrite and lines from
        // several threads do not mix.
        std::string line = StructuredLine(level, text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    });
}
