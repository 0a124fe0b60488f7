// What the program's idle time does between messages, for a target to do
// after each input: the temporary wrappers the framework made for windows,
// DCs, GDI objects, menus and image lists met by handle (the old pen
// SelectObject returns, a dialog's parent) are deleted. Left alone they
// pile up from input to input, and every input then looks to libFuzzer as
// if it leaked, which it checks at the cost of running the input twice.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

inline void DeleteTemporaryWrappers() {
    CWnd::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
}
