// What the window manager should do with a press on a top-level window: the
// hit-test code of the window under the cursor, asked as Windows asks it
// (the deepest enabled child first, HTTRANSPARENT passing on), reduced to
// the codes a window manager acts on.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

namespace qx::display {

// HTCAPTION (moves the window), HTLEFT to HTBOTTOMRIGHT (sizes it) or
// HTCLIENT (the press goes to the program). A caption answer counts from
// the top-level window only; a sizing answer counts from the top-level or
// any of its children (a size grip), and only while the top-level has a
// sizing frame and is not maximized, as its DefWindowProc sizes it then.
LRESULT WindowManagerHitTest(HWND top, POINT screenPoint);

} // namespace qx::display

#pragma GCC visibility pop
