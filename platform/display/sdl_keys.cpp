// SDL keys as Windows virtual-key codes.
#include "display/sdl_keys.h"

#include "ui/keyboard.h"

namespace qx::display {

// Turns an SDL key into a Windows virtual-key code in two passes. Letters, digits, function keys
// and named keys go by the symbol the current layout gives the key, and whatever is left goes by
// physical position. The order matters: on a French layout the key at the US semicolon's place has
// the symbol m, so it returns 'M' before the position is looked at. The result, 0 when both passes
// find nothing, is the kind of code MakesText sorts into typing and non-typing keys.
UINT VirtualKeyOf(const SDL_Keysym& k) {
    SDL_Keycode c = k.sym;
    if (c >= SDLK_a && c <= SDLK_z) return (UINT)('A' + (c - SDLK_a));
    if (c >= SDLK_0 && c <= SDLK_9) return (UINT)('0' + (c - SDLK_0));
    if (c >= SDLK_F1 && c <= SDLK_F12) return VK_F1 + (UINT)(c - SDLK_F1);
    if (c >= SDLK_F13 && c <= SDLK_F24) return VK_F13 + (UINT)(c - SDLK_F13);
    if (c >= SDLK_KP_1 && c <= SDLK_KP_9) return VK_NUMPAD1 + (UINT)(c - SDLK_KP_1);
    switch (c) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    // Left and right modifiers fold into the side-neutral code, so the side is lost here; the two
    // GUI keys further down keep theirs.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_LGUI:
        return VK_LWIN;
    case SDLK_RGUI:
        return VK_RWIN;
    case SDLK_APPLICATION:
        return VK_APPS;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    // SDL numbers keypad 0 after keypad 9, so the range test for 1 to 9 above cannot cover it.
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    default:
        break;
    }
    // Punctuation by its place on the keyboard (the US layout's keys).
    switch (k.scancode) {
    // On a German layout the key right of P has the symbol ü, which no case above matches; its
    // place is SDL's left bracket, so it gives VK_OEM_4.
    case SDL_SCANCODE_SEMICOLON:
        return VK_OEM_1;
    case SDL_SCANCODE_EQUALS:
        return VK_OEM_PLUS;
    case SDL_SCANCODE_COMMA:
        return VK_OEM_COMMA;
    case SDL_SCANCODE_MINUS:
        return VK_OEM_MINUS;
    case SDL_SCANCODE_PERIOD:
        return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH:
        return VK_OEM_2;
    case SDL_SCANCODE_GRAVE:
        return VK_OEM_3;
    case SDL_SCANCODE_LEFTBRACKET:
        return VK_OEM_4;
    case SDL_SCANCODE_BACKSLASH:
        return VK_OEM_5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return VK_OEM_6;
    case SDL_SCANCODE_APOSTROPHE:
        return VK_OEM_7;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return VK_OEM_102;
    default:
        return 0;
    }
}

// Goes by the code alone, without regard to Ctrl or Alt. Enter, Tab, Backspace and the code 0 give
// false.
bool MakesText(UINT vk) {
    return (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || vk == VK_SPACE ||
           (vk >= VK_NUMPAD0 && vk <= VK_DIVIDE && vk != VK_SEPARATOR) ||
           (vk >= VK_OEM_1 && vk <= VK_OEM_3) || (vk >= VK_OEM_4 && vk <= VK_OEM_8) || vk == VK_OEM_102;
}

} // namespace qx::display
