/*
 * Turns policy text into a map from call name to permitted sender and answers lookups against it.
 * Load reads the whole file and hands it to Parse, which cuts it into lines, drops comments,
 * splits the rest into words and stops at the first bad line, so a policy comes back complete or
 * not at all. RuleFor falls back to the rule for unlisted names when a lookup misses.
 */
#include "netservice/CallPolicy.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace netservice {

namespace {

constexpr size_t kMaxRuleName = 64;  // the room server's longest method name

// Matching is exact and case-sensitive: "Master" yields nullopt, which Parse reports as an error.
std::optional<CallSender> SenderNamed(std::string_view word) {
    if (word == "anyone") return CallSender::Anyone;
    if (word == "master") return CallSender::Master;
    if (word == "owner") return CallSender::Owner;
    if (word == "nobody") return CallSender::Nobody;
    return std::nullopt;
}

// The returned views point into line, so its text must outlive them. Counting '\r' as a blank lets
// files with CRLF endings parse alike.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

const char* CallSenderName(CallSender sender) {
    switch (sender) {
        case CallSender::Anyone:
            return "anyone";
        case CallSender::Master:
            return "master";
        case CallSender::Owner:
            return "owner";
        case CallSender::Nobody:
            return "nobody";
    }
    return "?";
}

std::optional<CallPolicy> CallPolicy::Parse(std::string_view text, std::string& error) {
    CallPolicy policy;
    bool othersSet = false;
    int number = 0;
    while (!text.empty()) {
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in an editor.
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves the rest empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (words.size() != 2) return fail("expected a call name and who may send it");
        auto sender = SenderNamed(words[1]);
        if (!sender) {
            return fail("\"" + std::string(words[1]) +
                        "\" is none of anyone, master, owner, nobody");
        }
        std::string name(words[0]);
        if (name == "*") {
            if (othersSet) return fail("a second rule for unlisted calls");
            othersSet = true;
            policy.others = *sender;
            continue;
        }
        if (name.size() > kMaxRuleName) return fail("call name longer than 64 characters");
        // emplace leaves an existing entry alone and reports false, so a repeated name is refused
        // instead of one rule silently winning.
        if (!policy.rules.emplace(name, *sender).second) {
            return fail("a second rule for \"" + name + "\"");
        }
    }
    return policy;
}

std::optional<CallPolicy> CallPolicy::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the call policy " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto policy = Parse(text.str(), error);
    if (!policy) error = path + ", " + error;
    return policy;
}

CallSender CallPolicy::RuleFor(std::string_view method) const {
    auto it = rules.find(method);
    return it == rules.end() ? others : it->second;
}

}  // namespace netservice
