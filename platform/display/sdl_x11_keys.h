// The key events X sends, as SDL hands them on in SDL_SYSWMEVENT: each
// carries the modifiers held when its key went down or up, which SDL's own
// key events do not keep (SDL resets or re-reads the keyboard when a window
// loses or gains the focus, and may report a modifier released before keys
// still queued with it). SDL backend only.
#pragma once
#pragma GCC visibility push(default)

#include <SDL.h>

namespace qx::display {

// The modifiers the layer keeps as keys (VK_SHIFT, VK_CONTROL, VK_MENU).
enum KeyModifier : unsigned { kShiftHeld = 1, kCtrlHeld = 2, kAltHeld = 4 };

// A key event X sent to one of the program's windows.
struct XKeyNote {
    bool press = false;
    unsigned keycode = 0;
    unsigned held = 0; // KeyModifier bits held when the key went down or up
    bool sent = false;      // another program sent it to the window (XSendEvent): X holds no key for it
    unsigned long time = 0; // X server time, ms
    void* display = nullptr;
};

// Has SDL hand on every X event as SDL_SYSWMEVENT (off by default), where
// SDL shows windows through X.
void ReceiveXEvents();
// The key event an SDL_SYSWMEVENT carries; false for any other event.
bool ReadXKey(const SDL_SysWMmsg* msg, XKeyNote* key);
// The keys X holds as a window gains the focus (KeymapNotify, a bit per
// key code) that an SDL_SYSWMEVENT carries; false for any other event.
bool ReadXKeymap(const SDL_SysWMmsg* msg, char (&keys)[32]);
// SDL's modifiers of a key with Shift, Ctrl and Alt as X held them (a
// modifier SDL lacks counts as the left one). A right Alt that X does not
// count as Alt is the layout's AltGr and stays.
Uint16 ModifiersAsHeld(Uint16 sdlMod, unsigned held);
// Has SDL read and queue every X event waiting on the display of a window
// that is about to go (an X error of a window the window manager is letting
// go meanwhile ends nothing). Nothing without X.
void ReadXEventsOf(SDL_Window* window);
// The KeyModifier bits the key itself sets while it is down (X's modifier
// map: Shift, Control, Mod1); 0 for a key that is no such modifier.
unsigned ModifiersOfKey(const XKeyNote& key);

} // namespace qx::display

#pragma GCC visibility pop
