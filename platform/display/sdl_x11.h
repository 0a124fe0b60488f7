// The X library under an SDL window, for the few calls SDL2 does not offer.
// Included only by the sources that speak to X themselves, so that the window
// system's headers stay out of the rest of the layer.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

namespace qx::display {

// The copy of the X library SDL loaded, looked up rather than loaded, so the
// layer needs no X library of its own to link with. Empty when SDL did not
// load it.
class LoadedX11 {
public:
    LoadedX11() : handle_(dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {}
    ~LoadedX11() {
        if (handle_) dlclose(handle_);
    }
    LoadedX11(const LoadedX11&) = delete;
    LoadedX11& operator=(const LoadedX11&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    // The named call, or null.
    template <class Fn>
    Fn Find(const char* name) const {
        return handle_ ? reinterpret_cast<Fn>(dlsym(handle_, name)) : nullptr;
    }

private:
    void* handle_;
};

#if defined(SDL_VIDEO_DRIVER_X11)
// What X11 knows of the window; false when X11 does not show it.
inline bool X11InfoOf(SDL_Window* window, SDL_SysWMinfo& info) {
    if (!window) return false;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The X display that shows the window; null when X11 does not show it.
inline Display* X11DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11InfoOf(window, info) ? info.info.x11.display : nullptr;
}

// The window's X window; 0 when X11 does not show it.
inline Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    return X11InfoOf(window, info) ? info.info.x11.window : 0;
}
#endif

} // namespace qx::display
