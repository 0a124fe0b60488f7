// The choice between the SDL2 and the headless backend.
#include "display/display.h"

#include "ui/backend.h"

#include <cstdlib>
#include <cstring>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#endif

namespace qx::display {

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
#ifdef QX_HAVE_SDL2
    auto set = [](const char* v) { return v && *v; };
    bool asked = want && strcmp(want, "sdl") == 0;
    if ((asked || set(getenv("DISPLAY")) || set(getenv("WAYLAND_DISPLAY"))) && InstallSdlBackend())
        return "sdl";
#endif
    return qx::ui::CurrentBackend().Name();
}

} // namespace qx::display
