#pragma once
// The on-screen text entry a phone shows for typing (the chat's message line). While one is
// open and no text field is being edited, typed text goes into it; Enter finishes it and Escape
// cancels it. Tests set `text` and `done` themselves.
#include <memory>
#include <string>

namespace engine {

class OnScreenKeyboard {
public:
    std::string text;
    std::string placeholder;
    bool done = false;
    bool wasCanceled = false;
    bool active = true;
    int characterLimit = 0;

    // Opens one in the current world (replacing any open one).
    static std::shared_ptr<OnScreenKeyboard> Open(std::string text = {},
                                                  std::string placeholder = {});
    // The open one of the current world, if any.
    static std::shared_ptr<OnScreenKeyboard> Current();
    void Close() { active = false; }
};

}  // namespace engine
