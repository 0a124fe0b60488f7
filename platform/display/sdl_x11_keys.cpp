// Key events read from X under SDL.
#include "display/sdl_x11_keys.h"

#include "display/sdl_x11.h"

namespace qx::display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}
} // namespace
#endif

void ReceiveXEvents() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && SDL_strcmp(driver, "x11") == 0) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

bool ReadXKey(const SDL_SysWMmsg* msg, XKeyNote* key) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& e = msg->msg.x11.event;
    if (e.type != KeyPress && e.type != KeyRelease) return false;
    key->press = e.type == KeyPress;
    key->keycode = e.xkey.keycode;
    key->held = 0;
    if (e.xkey.state & ShiftMask) key->held |= kShiftHeld;
    if (e.xkey.state & ControlMask) key->held |= kCtrlHeld;
    if (e.xkey.state & Mod1Mask) key->held |= kAltHeld;
    key->sent = e.xkey.send_event;
    key->time = e.xkey.time;
    key->display = e.xkey.display;
    return true;
#else
    (void)msg;
    (void)key;
    return false;
#endif
}

bool ReadXKeymap(const SDL_SysWMmsg* msg, char (&keys)[32]) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& e = msg->msg.x11.event;
    if (e.type != KeymapNotify) return false;
    // The event leaves out the first byte (key codes 0 to 7, none of them a key).
    keys[0] = 0;
    for (int i = 1; i < 32; ++i)
        keys[i] = e.xkeymap.key_vector[i];
    return true;
#else
    (void)msg;
    (void)keys;
    return false;
#endif
}

Uint16 ModifiersAsHeld(Uint16 sdlMod, unsigned held) {
    unsigned mod = sdlMod;
    auto follow = [&mod](bool on, unsigned either, unsigned left, unsigned dropped) {
        if (!on)
            mod &= ~dropped;
        else if (!(mod & either))
            mod |= left;
    };
    follow(held & kShiftHeld, KMOD_SHIFT, KMOD_LSHIFT, KMOD_SHIFT);
    follow(held & kCtrlHeld, KMOD_CTRL, KMOD_LCTRL, KMOD_CTRL);
    follow(held & kAltHeld, KMOD_ALT, KMOD_LALT, KMOD_LALT);
    return (Uint16)mod;
}

void ReadXEventsOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    if (!display) return;
    const LoadedX11 x11;
    auto setHandler = x11.Find<decltype(&XSetErrorHandler)>("XSetErrorHandler");
    auto sync = x11.Find<decltype(&XSync)>("XSync");
    if (!setHandler || !sync) return;
    // SDL asks where a window's frame is when the window was moved, which
    // fails when the window manager has just dropped that frame.
    sync(display, False);
    auto previous = setHandler(IgnoreXError);
    SDL_PumpEvents();
    sync(display, False);
    setHandler(previous);
#else
    (void)window;
#endif
}

unsigned ModifiersOfKey(const XKeyNote& key) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!key.display) return 0;
    const LoadedX11 x11;
    auto getMap = x11.Find<decltype(&XGetModifierMapping)>("XGetModifierMapping");
    auto freeMap = x11.Find<decltype(&XFreeModifiermap)>("XFreeModifiermap");
    if (!getMap || !freeMap) return 0;
    XModifierKeymap* map = getMap(static_cast<Display*>(key.display));
    if (!map) return 0;
    // The map lists max_keypermod key codes for each of the eight
    // modifiers, in the order of their masks (Shift, Lock, Control, Mod1..).
    struct Row {
        int index;
        unsigned bit;
    };
    const Row rows[] = {{ShiftMapIndex, kShiftHeld}, {ControlMapIndex, kCtrlHeld}, {Mod1MapIndex, kAltHeld}};
    unsigned bits = 0;
    for (const Row& r : rows)
        for (int i = 0; i < map->max_keypermod; ++i)
            if (map->modifiermap[r.index * map->max_keypermod + i] == key.keycode) bits |= r.bit;
    freeMap(map);
    return bits;
#else
    (void)key;
    return 0;
#endif
}

} // namespace qx::display
