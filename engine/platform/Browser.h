#pragma once
// Opens a web address in the user's browser (xdg-open). Only http, https and mailto addresses
// are passed on; without a display the address is only logged.
#include <string_view>

namespace engine {

class Browser {
public:
    // False (with an error line) when the address is refused or the browser could not start.
    static bool OpenURL(std::string_view url);
    // Whether an address may be handed to the system: a known scheme and no control characters.
    static bool IsAllowedUrl(std::string_view url);
};

}  // namespace engine
