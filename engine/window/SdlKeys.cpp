/*
 * Translates SDL key codes into the engine's KeyCode values, as a pure function without state.
 * Letters and digits are cast straight across, and the other supported keys go through a switch.
 * Window::Handle calls it for each key press and release, and queues nothing for a key that comes
 * back as KeyCode::None.
 */
#include "engine/window/SdlKeys.h"

#include <SDL.h>

namespace engine {

// Expects the keysym's sym, not its scancode, so the result follows the character the keyboard
// layout puts on a key rather than the key's physical place.
KeyCode KeyFromSdl(int k) {
    // Printable keys share their ASCII values with ours.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9))
        return static_cast<KeyCode>(k);
    // SDL builds the codes of keys without a character, such as arrows and function keys, from the
    // scancode with a high bit set. They lie far outside the ASCII range, so a cast would not give
    // a usable KeyCode and each needs its own case.
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_DELETE:
            return KeyCode::Delete;
        // Keypad digits have codes of their own, so keypad 1 gives Keypad1 while the 1 in the top
        // row took the cast above and gives the value 49.
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_1:
            return KeyCode::Keypad1;
        case SDLK_KP_2:
            return KeyCode::Keypad2;
        case SDLK_KP_3:
            return KeyCode::Keypad3;
        case SDLK_KP_4:
            return KeyCode::Keypad4;
        case SDLK_KP_5:
            return KeyCode::Keypad5;
        case SDLK_KP_6:
            return KeyCode::Keypad6;
        case SDLK_KP_7:
            return KeyCode::Keypad7;
        case SDLK_KP_8:
            return KeyCode::Keypad8;
        case SDLK_KP_9:
            return KeyCode::Keypad9;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F3:
            return KeyCode::F3;
        case SDLK_F4:
            return KeyCode::F4;
        case SDLK_F5:
            return KeyCode::F5;
        case SDLK_F6:
            return KeyCode::F6;
        case SDLK_F7:
            return KeyCode::F7;
        case SDLK_F8:
            return KeyCode::F8;
        case SDLK_F9:
            return KeyCode::F9;
        case SDLK_F10:
            return KeyCode::F10;
        case SDLK_F11:
            return KeyCode::F11;
        case SDLK_F12:
            return KeyCode::F12;
        // Left and right modifiers stay separate keys here; code that accepts either one has to
        // test both.
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        // A key without a case, for example Caps Lock or keypad plus, ends here. To support
        // another key, add its case above, or its presses never reach the input system.
        default:
            return KeyCode::None;
    }
}

}  // namespace engine
