/*
 * Finds a just opened window through the calling thread's active window and its owner, and later
 * restores it by its handle.
 */
#include "linksetwindow.h"

HWND LinksetWindowJustOpened(HWND host) {
    const HWND opened = ::GetActiveWindow();
    if (!host || !opened) return nullptr;
    return ::GetWindow(opened, GW_OWNER) == ::GetAncestor(host, GA_ROOT) ? opened : nullptr;
}

BOOL BringLinksetWindowBack(HWND wnd) {
    if (!wnd || !::IsWindow(wnd)) return FALSE;
    if (::IsIconic(wnd)) ::ShowWindow(wnd, SW_RESTORE);
    ::SetForegroundWindow(wnd);
    return TRUE;
}
