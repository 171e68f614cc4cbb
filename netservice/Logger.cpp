/*
 * Filters log lines by threshold and hands the rest to the sink, or to standard error when none is
 * set, and maps levels to and from their lower-case names.
 */
#include "netservice/Logger.h"

#include <cstdio>

namespace netservice {

bool ParseLogLevel(std::string_view text, LogLevel& level) {
    // Comparing with LevelName keeps parsing and printing in step; on failure level stays
    // untouched.
    for (LogLevel l :
         {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
        if (text == LevelName(l)) {
            level = l;
            return true;
        }
    }
    return false;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            return "off";
    }
    return "?";
}

void Logger::Write(LogLevel level, std::string_view line) const {
    if (!Enabled(level)) return;
    if (sink) return sink(level, line);
    // A string_view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()),
                 line.data());
}

}  // namespace netservice
