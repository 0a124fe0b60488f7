// The modal loops a thread is running (modal dialogs, message boxes, popup
// menus), innermost last, and what the dialog layer knows about a dialog
// window. The test kit uses these to act inside modal loops.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <cstdint>
#include <vector>

namespace qx::ui {

enum class ModalKind { Dialog, MessageBox, PopupMenu };

struct ModalLoop {
    HWND hwnd = nullptr; // the dialog, message box or popup menu window
    ModalKind kind = ModalKind::Dialog;
    uint64_t serial = 0; // unique per loop in the process, increasing
};

// The calling thread's running modal loops, outermost first.
std::vector<ModalLoop> ThreadModalLoops();

// The modal dialogs and message boxes every thread of the program runs
// now (no popup menus), oldest first.
std::vector<ModalLoop> ProcessModalLoops();
// The shown window of the innermost modal loop of any thread of the
// program (dialog or message box) that the top-level window owns, itself
// or through other windows; the window itself when there is none. A modal
// window or box that names the window as its owner takes this one.
HWND ModalWindowInFrontOf(HWND top);
// Whether the owner stands up the window's chain of owners (the window's
// owner, its owner's owner, and so on; not the window itself). A chain
// longer than 64 steps is taken as ending there.
bool IsOwnedBy(HWND window, HWND owner);
// The message box of the program (any thread) that stands in front of the
// top-level window: the newest shown one, unless the window is that box or
// a window the box owns. A box is the program's front while it waits for
// its answer: whichever window of the program the user clicks or
// activates, this box comes back above it with the keys. Null when none.
HWND MessageBoxInFrontOf(HWND top);

// Brackets a modal loop (the dialog layer and the menu loop use it).
class ModalLoopScope {
public:
    ModalLoopScope(HWND hwnd, ModalKind kind);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;
};

// The numeric template id a dialog was created from (DialogBoxParam,
// CreateDialogParam with MAKEINTRESOURCE), or -1.
int DialogTemplateIdOf(HWND hwnd);
// True for a window the dialog layer created from a template.
bool IsTemplateDialog(HWND hwnd);
// Ends the innermost modal loop of this thread as a user giving up would:
// a dialog or message box as with Esc (IDCANCEL, or IDOK for a message
// box with only OK), a popup menu closed without a choice. False when the
// thread runs no modal loop.
bool CancelInnermostModal();

} // namespace qx::ui

#pragma GCC visibility pop
