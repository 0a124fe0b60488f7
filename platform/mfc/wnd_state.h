// Internal state of the class layer, per thread, and the seams between its
// files. Not for the suite's code.
#pragma once
#pragma GCC visibility push(default)

#include "ui/messages.h"

#include <unordered_map>

class CWnd;

namespace qx {

struct AfxThreadState {
    ~AfxThreadState();
    // The message the innermost AfxCallWndProc of the thread handles.
    MSG lastSentMsg{};
    // UpdateData drops control notifications to this window while it runs.
    HWND lockoutNotifyWindow = nullptr;
    // FromHandle's temporary objects, deleted at idle time.
    std::unordered_map<HWND, CWnd*> tempWnds;
};
AfxThreadState& ThreadState();

// Attaches and subclasses a window that is being created for pWnd.
void HookNewWindow(CWnd* pWnd, HWND hwnd);

// While it exists, the next window created on the thread is attached to
// pWnd (before its first message).
class WindowCreateScope {
public:
    explicit WindowCreateScope(CWnd* pWnd);
    ~WindowCreateScope();
    WindowCreateScope(const WindowCreateScope&) = delete;
    WindowCreateScope& operator=(const WindowCreateScope&) = delete;
    // The object got its window.
    bool Hooked() const;

private:
    void* ctx_;
};

// The size CreateWindowEx gets for a creation rectangle. A default position
// (CW_USEDEFAULT, as in CFrameWnd::rectDefault) gives the default size
// CW_USEDEFAULT; right - left would overflow there.
inline int CreationWidth(const RECT& rect) {
    return rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
}
inline int CreationHeight(const RECT& rect) {
    return rect.top == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
}

// Registers the AfxWnd class once.
void RegisterAfxWndClass();

// The frames around pWnd (its parent frame, then that frame's frame ...)
// translate a message first: a window that takes the dialog keys (a form
// view, a dialog page inside one) would otherwise keep their accelerators.
BOOL TranslateInParentFrames(const CWnd* pWnd, MSG* pMsg);

// The number of nested wait-cursor requests (BeginWaitCursor).
int WaitCursorCount();

// The registered message that carries a shell command from a second start
// of the program to the main window, and its handling there.
UINT ShellCommandMessage();
BOOL HandleShellCommandMessage(CWnd* pWnd, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

// Deletes the calling thread's temporary objects (windows, DCs, GDI objects,
// menus).
void DeleteTempMaps();
void DeleteGdiTempMaps();

} // namespace qx

#pragma GCC visibility pop
