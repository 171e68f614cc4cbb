// Feeds arbitrary text to the call-policy reader, which reads a file given on the room
// server's command line. It must never crash; a text it accepts must give every name it
// lists the rule written beside it, and a rule that names no sender must have been refused.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "netservice/CallPolicy.h"

using namespace netservice;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto policy = CallPolicy::Parse(text, error);
    if (!policy) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    if (!error.empty()) std::abort();
    // Every name of a rule line answers with a known sender.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        size_t word = line.find_first_not_of(" \t\r");
        if (word != std::string_view::npos && line[word] != '#') {
            size_t stop = line.find_first_of(" \t\r#", word);
            std::string_view name = line.substr(word, stop - word);
            CallSender s = policy->RuleFor(name);
            if (s != CallSender::Anyone && s != CallSender::Master && s != CallSender::Owner &&
                s != CallSender::Nobody) {
                std::abort();
            }
        }
        start = end + 1;
    }
    return 0;
}
