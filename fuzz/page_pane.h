// The window the configuration pages of a fuzz run are created in: made once
// for the run (each input's page is a child of it, destroyed with the input),
// null when it cannot be made. Whatever an input left in it is destroyed
// before the next input, so that inputs do not see each other's windows.
#pragma once

#include "for_the_run.h"

#include <afxwin.h>

// Destroys the child windows an input left in a window of the run.
inline void DestroyChildWindows(HWND parent) {
    while (HWND left = ::GetWindow(parent, GW_CHILD))
        if (!::DestroyWindow(left)) break;
}

inline CWnd* PagePane() {
    static CWnd* const pane = MakeForTheRun([]() -> CWnd* {
        auto* made = new CWnd;
        if (made->CreateEx(0, AfxRegisterWndClass(0), u"pane", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr))
            return made;
        delete made;
        return nullptr;
    });
    if (pane) DestroyChildWindows(pane->m_hWnd);
    return pane;
}
