#pragma once
// Log lines of the room server as key=value pairs on standard error, one event per line, so
// that log collectors can read them without patterns:
//   time=2027-01-02T10:00:00.123Z level=warning msg="connection 3: dropped ..."

#include <string>
#include <string_view>

#include "netservice/Logger.h"

std::string StructuredLine(netservice::LogLevel level, std::string_view message);
netservice::Logger StructuredLogger(netservice::LogLevel threshold);
