// The framework's message box for a given window: owned by that window's
// top-level window (or the modal dialog active over it), so that it opens
// in front of the window the user works in, also when that is not the main
// window (a tool window of its own beside the main frame).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/wnd.h"

namespace qx {
// As AfxMessageBox, owned by window's top-level window; without a window,
// by the main window as AfxMessageBox.
int MessageBoxFor(CWnd* window, LPCTSTR text, UINT type = MB_OK);
} // namespace qx

#pragma GCC visibility pop
