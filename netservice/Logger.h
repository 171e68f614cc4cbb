#pragma once
// Where the service writes its log lines. The default writes information and error lines to
// standard error; the engine bridge routes them into the engine's log.

#include <functional>
#include <string>
#include <string_view>

namespace netservice {

enum class LogLevel { Debug, Info, Warning, Error, Off };

// Accepts "debug", "info", "warning", "error" and "off"; false for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);
const char* LevelName(LogLevel level);

class Logger {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Logger() = default;
    Logger(LogLevel threshold, Sink sink) : threshold(threshold), sink(std::move(sink)) {}

    bool Enabled(LogLevel level) const { return level >= threshold && threshold != LogLevel::Off; }
    void Write(LogLevel level, std::string_view line) const;
    void Debug(std::string_view line) const { Write(LogLevel::Debug, line); }
    void Info(std::string_view line) const { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) const { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) const { Write(LogLevel::Error, line); }

    void SetThreshold(LogLevel level) { threshold = level; }
    LogLevel Threshold() const { return threshold; }

private:
    LogLevel threshold = LogLevel::Info;
    Sink sink;  // empty: standard error
};

}  // namespace netservice
