// The choice between the SDL2 and the headless backend.
#include "display/display.h"

#include "ui/backend.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <errno.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"

#include <SDL.h>
#endif

namespace qx::display {

namespace {

// How long a display may take to answer before the program gives up on it:
// an X server that accepts the connection and never replies (stopped, or a
// far host that drops the packets) would hold the start for minutes.
constexpr int kDisplayAnswerSeconds = 5;

bool IsSet(const char* v) {
    return v && *v;
}

// The displays the environment names, as the user reads them in the message.
std::string NamedDisplays() {
    std::string named;
    if (const char* x = getenv("DISPLAY"); IsSet(x)) named = std::string("DISPLAY=\"") + x + "\"";
    if (const char* w = getenv("WAYLAND_DISPLAY"); IsSet(w))
        named += (named.empty() ? "" : " and ") + std::string("WAYLAND_DISPLAY=\"") + w + "\"";
    return named;
}

[[noreturn]] void NoDisplay(const std::string& why) {
    fprintf(stderr,
            "%s: no display can be reached: %s. The program shows windows only on a display; "
            "QX_DISPLAY=headless runs it without any.\n",
            program_invocation_short_name, why.c_str());
    fflush(stderr);
    _exit(1);
}

#ifdef QX_HAVE_SDL2
// Installs the SDL backend on this thread; a display that does not answer
// within the time ends the program from a watching thread, as the thread
// that connects cannot be interrupted.
bool InstallSdlWithinTime(const std::string& displays) {
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    std::thread watch([&] {
        std::unique_lock<std::mutex> held(lock);
        if (!changed.wait_for(held, std::chrono::seconds(kDisplayAnswerSeconds), [&] { return done; }))
            NoDisplay(displays + " does not answer within " + std::to_string(kDisplayAnswerSeconds) + " s");
    });
    const bool installed = InstallSdlBackend();
    {
        std::lock_guard<std::mutex> held(lock);
        done = true;
    }
    changed.notify_one();
    watch.join();
    return installed;
}
#endif

} // namespace

bool HaveSdlBackend() {
#ifdef QX_HAVE_SDL2
    return true;
#else
    return false;
#endif
}

const char* ChooseBackend() {
    const char* want = getenv("QX_DISPLAY");
    if (want && strcmp(want, "headless") == 0) return qx::ui::CurrentBackend().Name();
    const std::string displays = NamedDisplays();
#ifdef QX_HAVE_SDL2
    const bool asked = want && strcmp(want, "sdl") == 0;
    if (displays.empty() && !asked) NoDisplay("neither DISPLAY nor WAYLAND_DISPLAY is set");
    const std::string tried = displays.empty() ? std::string("the default display") : displays;
    // Only the displays the environment names: SDL would otherwise go on to
    // a console's graphics device or an off-screen driver.
    if (!displays.empty() && !IsSet(getenv("SDL_VIDEODRIVER"))) {
        std::string drivers = IsSet(getenv("DISPLAY")) ? "x11" : "";
        if (IsSet(getenv("WAYLAND_DISPLAY"))) drivers += drivers.empty() ? "wayland" : ",wayland";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (InstallSdlWithinTime(tried)) return "sdl";
    // SDL says "<driver> not available" when no server took the connection.
    const char* error = SDL_GetError();
    if (IsSet(error) && strstr(error, "not available")) NoDisplay("no display server answers at " + tried);
    NoDisplay(tried + " cannot be opened" + (IsSet(error) ? std::string(" (") + error + ")" : std::string()));
#else
    NoDisplay("the program was built without SDL2, its only display backend");
#endif
}

} // namespace qx::display
