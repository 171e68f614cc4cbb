#pragma once
// Who may send each remote call, read from a game's policy file so that the room server stays
// ignorant of any game. One rule per line, "#" starts a comment:
//
//   DamageR     anyone   any member of the room
//   KickPlayer  master   the room's master client only
//   UpdateHP    owner    the client that controls the call's view: its owner, or the master
//                        client for objects of the room and of the scene
//   *           anyone   the rule of every name not listed; without it they are refused
//
// A server without a policy relays every call.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace netservice {

enum class CallSender : uint8_t { Anyone, Master, Owner, Nobody };

const char* CallSenderName(CallSender sender);

class CallPolicy {
public:
    // nullopt and "line N: reason" in `error` for a line that is not a rule.
    static std::optional<CallPolicy> Parse(std::string_view text, std::string& error);
    // The same for a file; `error` names the file.
    static std::optional<CallPolicy> Load(const std::string& path, std::string& error);

    CallSender RuleFor(std::string_view method) const;
    size_t RuleCount() const { return rules.size(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, CallSender, Hash, std::equal_to<>> rules;
    CallSender others = CallSender::Nobody;
};

}  // namespace netservice
