// State the dialog layer keeps per dialog window, and helpers shared by its
// files (creation, DefDlgProc, navigation, message boxes, menus).
#pragma once

#include "gdi/gdi.h"
#include "ui/controls.h" // what the dialog manager asks of buttons and edits
#include "ui/dialogs.h"
#include "ui/dlg_modal.h"
#include "ui/region.h"
#include "ui/ui.h"
#include "ui/wm.h"
#include "win/modules.h"
#include "win/threads.h"

#include <memory>
#include <string>
#include <vector>

namespace qx::ui {

class OwnerLock;

struct DialogState {
    HWND hwnd = nullptr;
    DLGPROC proc = nullptr; // also in DWLP_DLGPROC when the class has the room
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    // What a modal dialog locked; its runner holds it until the dialog ends.
    std::weak_ptr<OwnerLock> ownerLock;
    HFONT font = nullptr;         // the template's font (owned)
    int baseX = 8, baseY = 16;    // dialog base units in pixels
    HWND savedFocus = nullptr;    // control to give the focus back to
    UINT defId = 0;
    bool hasDefId = false;
    bool defIdKnown = false; // defId looked up from the controls once
    int templateId = -1;
    HMENU menu = nullptr; // the template's menu (destroyed with the dialog)
    UINT msgBoxStyle = 0; // MB_* of a message box
    bool msgBox = false;
};

std::shared_ptr<DialogState> DialogStateOf(HWND hwnd);
void AttachDialogState(HWND hwnd, std::shared_ptr<DialogState> state);
void DetachDialogState(HWND hwnd);

// The module given, or the program's own when none is.
inline HMODULE ModuleOrProgram(HMODULE module) {
    return module ? module : GetModuleHandleW(nullptr);
}

// Registers the dialog class once.
void EnsureDialogClass();

// a * b / c rounded as Windows' MulDiv (half away from zero); -1 for c == 0.
int MulDivRound(int a, int b, int c);

// Base units of a font as the dialog manager computes them: the average
// width of "A".."Z" "a".."z" rounded up, and the cell height.
SIZE FontBaseUnits(HFONT font);
// The template's font (null for the system font) and its base units.
HFONT CreateTemplateFont(const DialogTemplate& t, SIZE* baseUnits);

// The text of a window (GetWindowTextW).
inline std::u16string ControlText(HWND ctl) {
    int n = GetWindowTextLengthW(ctl);
    std::u16string s((size_t)(n > 0 ? n : 0) + 1, u'\0');
    int got = GetWindowTextW(ctl, s.data(), (int)s.size());
    s.resize((size_t)(got > 0 ? got : 0));
    return s;
}

// A control navigation can stop at: WS_VISIBLE set and WS_DISABLED not,
// and some of it inside the client areas of the windows around it (one
// that scrolls excepted), whether or not the dialog is shown yet.
bool ControlUsable(HWND ctl);
// Whether a window is a tab control.
bool IsTabStrip(HWND w);
// The dialog that handles the keys of a dialog: the outermost of a chain
// of child dialogs (WS_EX_CONTROLPARENT) inside dialogs, else itself.
HWND NavigationRoot(HWND dlg);
// WM_GETDLGCODE of a control.
UINT DlgCode(HWND ctl, WPARAM vk = 0, const MSG* msg = nullptr);
// The controls of a dialog in navigation order: children in z-order, with
// the children of WS_EX_CONTROLPARENT windows in place of them, and a page
// laid over a tab strip right after the strip.
std::vector<HWND> DialogControls(HWND dlg);
// Moves the focus to a control as the dialog manager does: the default
// push button follows a focused push button and returns to the dialog's
// default when the focus leaves the buttons; an edit's text is selected.
void DlgSetFocus(HWND dlg, HWND ctl);
// The dialog's default id (DM_GETDEFID), 0 when none.
UINT DefaultId(HWND dlg);

// Creates a dialog from a template; shared by the Create and DialogBox calls.
struct DialogParams {
    HINSTANCE instance = nullptr;
    const DialogTemplate* tmpl = nullptr;
    HWND parent = nullptr;
    DLGPROC proc = nullptr;
    LPARAM param = 0;
    int templateId = -1;
    bool modal = false;
    // Runs after the dialog state exists and before WM_INITDIALOG.
    void (*prepare)(HWND dlg, DialogState& state, void* context) = nullptr;
    void* prepareContext = nullptr;
};
HWND CreateDialogFromTemplate(const DialogParams& p, bool* showAfterInit);
// Runs a created dialog modally (owner already disabled) and destroys it.
INT_PTR RunModalDialog(HWND dlg, HWND owner, ModalKind kind);
// The owner a window takes for hWndParent: the top-level window of it.
HWND ModalOwnerOf(HWND parent);
// The owner a modal dialog or message box takes: that of hWndParent, else
// the thread's active window, so that no modal window is left without a
// window it stands in front of and locks; and when a modal window of the
// program stands in front of that owner (a dialog that locks the frame a
// posted box names), that modal window, so that the new one comes above
// what the user sees and cannot be put behind it.
HWND ModalOwnerFor(HWND parent);
// A modal window stands in front of its owner and of that window's own
// owners (the frame behind a tool window that opened a box): no key, click
// or menu reaches them while it runs. A lock disables those of this thread
// (the first 64 steps up the chain) and counts its hold on each, so that
// a window two modal windows lock (a frame under two of its tool windows'
// dialogs) is enabled again only when the last of them ends. A window the
// program disabled itself is left to it. Release enables what no other
// lock holds; it comes at the latest with the lock's end, also when an
// exception leaves a modal loop.
class OwnerLock {
public:
    OwnerLock() = default;
    explicit OwnerLock(HWND owner);
    ~OwnerLock() { Release(); }
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;
    // Locks one more window (a task-modal box's windows of the thread).
    void Add(HWND window);
    void Release();
    // The windows it holds, nearest owner first.
    const std::vector<HWND>& Windows() const { return locked_; }

private:
    std::vector<HWND> locked_;
};
// Whether a lock holds the window now.
bool IsOwnerLocked(HWND window);
// While it exists, the dialogs made from templates on this thread are
// placed as modal ones (centred over their owner) though made as modeless
// ones: the class layer's modal dialogs.
class ModalPlacementScope {
public:
    ModalPlacementScope();
    ~ModalPlacementScope();
    ModalPlacementScope(const ModalPlacementScope&) = delete;
    ModalPlacementScope& operator=(const ModalPlacementScope&) = delete;

private:
    bool previous_;
};
// Where a window of this size lies centred over its owner's client area
// (over the work area without a visible owner), kept within the work area:
// its top left corner.
POINT CentredOver(HWND owner, int width, int height);

// Menu bar, popup menu and menu helpers used by other parts of the layer.
void EnsureMenuHooks();

} // namespace qx::ui
