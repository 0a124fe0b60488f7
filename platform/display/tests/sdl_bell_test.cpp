// MessageBeep rings the X server's bell under the SDL2 backend: the test
// runs itself again under xvfb-run, where a second X client that listens
// for the keyboard extension's bell notifications sees one per beep, from
// the window's thread and from another thread, one for a burst of beeps
// (those of other threads that come due together too), one per message
// box and one per key a dialog refuses. Skipped when xvfb-run or SDL2 is not there.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <thread>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#endif

namespace sdl_bell_test {
namespace {

// The X library reached by name, as the layer reaches it: only what a
// client needs to hear the bell. Its own headers stay out of the test.
class BellListener {
public:
    BellListener() {
        lib_ = dlopen("libX11.so.6", RTLD_LAZY);
        if (!lib_) return;
        open_ = Fn<void* (*)(const char*)>("XOpenDisplay");
        close_ = Fn<int (*)(void*)>("XCloseDisplay");
        query_ = Fn<int (*)(void*, int*, int*, int*, int*, int*)>("XkbQueryExtension");
        select_ = Fn<int (*)(void*, unsigned, unsigned long, unsigned long)>("XkbSelectEvents");
        sync_ = Fn<int (*)(void*, int)>("XSync");
        pending_ = Fn<int (*)(void*)>("XPending");
        next_ = Fn<int (*)(void*, Event*)>("XNextEvent");
        if (!open_ || !close_ || !query_ || !select_ || !sync_ || !pending_ || !next_) return;
        display_ = open_(nullptr);
        if (!display_) return;
        int opcode = 0, error = 0, major = 1, minor = 0;
        if (!query_(display_, &opcode, &eventBase_, &error, &major, &minor)) return;
        listening_ = select_(display_, kUseCoreKeyboard, kBellNotifyMask, kBellNotifyMask) != 0;
        sync_(display_, 0);
    }
    ~BellListener() {
        if (display_) close_(display_);
        if (lib_) dlclose(lib_);
    }
    bool Listening() const { return listening_; }
    // The bell notifications that arrived until the time ran out.
    int BellsWithin(DWORD ms) {
        int bells = 0;
        const DWORD end = GetTickCount() + ms;
        do {
            qx::testkit::Pump();
            sync_(display_, 0);
            while (pending_(display_) > 0) {
                Event e{};
                next_(display_, &e);
                if (e.xkb.type == eventBase_ && e.xkb.xkbType == kBellNotify) ++bells;
            }
            Sleep(10);
        } while ((LONG)(end - GetTickCount()) > 0);
        return bells;
    }

private:
    // The start of every keyboard-extension event, as the X library lays it
    // out, inside the library's event buffer of 24 longs.
    struct XkbAnyEvent {
        int type;
        unsigned long serial;
        int sendEvent;
        void* display;
        unsigned long time;
        int xkbType;
        unsigned device;
    };
    union Event {
        XkbAnyEvent xkb;
        long pad[24];
    };
    static constexpr unsigned kUseCoreKeyboard = 0x100;
    static constexpr unsigned long kBellNotifyMask = 1ul << 8;
    static constexpr int kBellNotify = 8;

    template <class F> F Fn(const char* name) { return reinterpret_cast<F>(dlsym(lib_, name)); }

    void* lib_ = nullptr;
    void* display_ = nullptr;
    void* (*open_)(const char*) = nullptr;
    int (*close_)(void*) = nullptr;
    int (*query_)(void*, int*, int*, int*, int*, int*) = nullptr;
    int (*select_)(void*, unsigned, unsigned long, unsigned long) = nullptr;
    int (*sync_)(void*, int) = nullptr;
    int (*pending_)(void*) = nullptr;
    int (*next_)(void*, Event*) = nullptr;
    int eventBase_ = -1;
    bool listening_ = false;
};

// A message box (OK and Cancel) shown until the test closes it; with
// refuse, Escape typed a while after it opened while its Cancel button is
// disabled, which the box refuses with a beep.
void ShowBox(HWND owner, bool refuse) {
    if (refuse)
        qx::testkit::OnNextModal([](HWND box) {
            Sleep(500); // the box's own bell rang when it opened
            EnableWindow(qx::testkit::FindControl(box, IDCANCEL), FALSE);
            qx::testkit::PressKey(VK_ESCAPE);
        });
    qx::testkit::OnNextModal([](HWND box) { EndDialog(box, IDOK); });
    MessageBoxW(owner, u"Fichier introuvable.", u"Quorix", MB_OKCANCEL | MB_ICONWARNING);
}

} // namespace
} // namespace sdl_bell_test

TEST(SdlBell, MessageBeepRingsTheXServersBellUnderXvfb) {
    qx::testkit::ExpectPassesUnderXvfb("SdlBellChild.*");
}

// Run by the test above inside xvfb-run.
TEST(SdlBellChild, DISABLED_MessageBeep) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using sdl_bell_test::BellListener;
    using sdl_bell_test::ShowBox;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    HWND frame = CreateWindowExW(0, u"STATIC", u"Bell", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 200, 120,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    BellListener listener;
    ASSERT_TRUE(listener.Listening()) << "the X server offers no bell notifications";
    EXPECT_EQ(listener.BellsWithin(200), 0) << "no bell before a beep";

    const struct {
        const char* name;
        std::function<void()> beep;
        int bells;
    } cases[] = {
        {"error beep on the window's thread", [] { MessageBeep(MB_ICONHAND); }, 1},
        {"default beep from another thread", [] { std::thread([] { MessageBeep(0xFFFFFFFF); }).join(); }, 1},
        {"a burst of beeps rings once",
         [] {
             MessageBeep(MB_OK);
             MessageBeep(MB_ICONEXCLAMATION);
             MessageBeep(0xFFFFFFFF);
         },
         1},
        {"beeps a while apart ring each",
         [] {
             MessageBeep(MB_OK);
             Sleep(400);
             MessageBeep(MB_ICONEXCLAMATION);
         },
         2},
        {"a tone makes no sound", [] { Beep(440, 50); }, 0},
        // Beeps of another thread ring when the window's thread looks at
        // its events again: two that come due together ring once.
        {"beeps of another thread that come due together ring once",
         [] {
             std::thread([] {
                 MessageBeep(0xFFFFFFFF);
                 Sleep(400);
                 MessageBeep(MB_ICONHAND);
             }).join();
         },
         1},
        {"a message box rings once", [frame] { ShowBox(frame, false); }, 1},
        {"a key the box refuses, a while after it opened, rings once more", [frame] { ShowBox(frame, true); },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.beep();
        EXPECT_EQ(listener.BellsWithin(500), c.bells);
    }
    DestroyWindow(frame);
    qx::display::UninstallSdlBackend();
#endif
}
