/*
 * Saves a window's placement as eight registry values and puts it back. Field ties each index to
 * one member of WINDOWPLACEMENT, and saving and loading loop over the same indexes, so a value
 * returns to the member it came from. Loading fills a copy and applies it only after all eight
 * values were read and the rectangle passed UsableRectangle.
 */
#include "placement.h"

#include "remotekey.h"

#include <algorithm>

namespace {

constexpr int kValueCount = 8;

// The placement fields in the order of the stored values.
LONG* Field(WINDOWPLACEMENT& wp, int index) {
    switch (index) {
    case 0:
        return &wp.ptMinPosition.x;
    case 1:
        return &wp.ptMinPosition.y;
    case 2:
        return &wp.ptMaxPosition.x;
    case 3:
        return &wp.ptMaxPosition.y;
    case 4:
        return &wp.rcNormalPosition.bottom;
    case 5:
        return &wp.rcNormalPosition.left;
    case 6:
        return &wp.rcNormalPosition.right;
    default:
        return &wp.rcNormalPosition.top;
    }
}

CString ValueName(const CString& name, int index) {
    CString value;
    value.Format(u"%s[%d]", (LPCTSTR)name, index);
    return value;
}

// A normal rectangle that is not empty and meets the screen.
bool UsableRectangle(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return false;
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // The virtual screen covers all monitors and can start at negative coordinates, so its origin
    // is added to its size. Any overlap with it is enough.
    const RECT screen = {x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                         y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    RECT common;
    return IntersectRect(&common, &r, &screen) != FALSE;
}

} // namespace

BOOL PersistWindowPlacement(CWnd* window, BOOL save, CString name) {
    if (!window || !window->GetSafeHwnd()) return FALSE;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    if (!window->GetWindowPlacement(&wp)) return FALSE;
    if (name.IsEmpty()) window->GetWindowText(name);
    HKEY key = OpenRemoteKey();
    if (!key) return FALSE;
    BOOL result = TRUE;
    if (save) {
        for (int i = 0; i < kValueCount && result; ++i)
            result = WriteRemoteDword(key, ValueName(name, i), DWORD(*Field(wp, i)));
    } else {
        // Starting from the current placement keeps the members that are not stored, such as
        // length and showCmd, valid for SetWindowPlacement.
        WINDOWPLACEMENT stored = wp;
        for (int i = 0; i < kValueCount && result; ++i) {
            DWORD value = 0;
            result = ReadRemoteDword(key, ValueName(name, i), &value);
            if (result) *Field(stored, i) = LONG(value);
        }
        if (result) result = UsableRectangle(stored.rcNormalPosition) && window->SetWindowPlacement(&stored);
    }
    RegCloseKey(key);
    return result;
}
