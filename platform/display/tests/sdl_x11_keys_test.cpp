// The modifiers a key takes from what X held for it: Shift, Ctrl and Alt
// follow X, a side SDL named stays, and a right Alt that X does not count as
// Alt (the layout's AltGr) is kept.
#include <gtest/gtest.h>

#ifdef QX_HAVE_SDL2
#include "display/sdl_x11_keys.h"
#endif

TEST(SdlX11Keys, ModifiersFollowWhatXHeld) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace qx::display;
    struct Case {
        const char* name;
        Uint16 sdl;
        unsigned held;
        Uint16 want;
    };
    const Case cases[] = {
        {"Ctrl SDL had released", KMOD_NONE, kCtrlHeld, KMOD_LCTRL},
        {"right Ctrl kept", KMOD_RCTRL, kCtrlHeld, KMOD_RCTRL},
        {"Ctrl X had released", KMOD_LCTRL | KMOD_RCTRL, 0, KMOD_NONE},
        {"Shift and Alt SDL had released", KMOD_NONE, kShiftHeld | kAltHeld, KMOD_LSHIFT | KMOD_LALT},
        {"left Alt X had released", KMOD_LALT, 0, KMOD_NONE},
        {"AltGr kept", KMOD_RALT, 0, KMOD_RALT},
        {"right Alt that X counts as Alt", KMOD_RALT, kAltHeld, KMOD_RALT},
        {"locks and the logo key untouched", KMOD_CAPS | KMOD_NUM | KMOD_LGUI, 0, KMOD_CAPS | KMOD_NUM | KMOD_LGUI},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModifiersAsHeld(c.sdl, c.held), c.want) << c.name;
#endif
}
