// Dialogs from templates: the dialog window and its controls, WM_INITDIALOG,
// modeless creation, the modal loop and EndDialog.
#include "gdi/gdi.h"
#include "ui/dlg_internal.h"
#include "ui/region.h"
#include "win/system.h"
#include "win/work_area.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

namespace qx::ui {

namespace {

// Set by ModalPlacementScope for the next top-level dialog made from a template.
thread_local bool tlsModalPlacement = false;

// Turns the ordinals a template may use for standard controls into class names. String names pass
// through unchanged, and a null name comes back null, which CreateControls treats as a missing
// class.
const WCHAR* PredefinedClass(LPCWSTR cls) {
    if (!IS_INTRESOURCE(cls)) return cls;
    switch ((WORD)(ULONG_PTR)cls) {
    case kClassButton:
        return u"Button";
    case kClassEdit:
        return u"Edit";
    case kClassStatic:
        return u"Static";
    case kClassListBox:
        return u"ListBox";
    case kClassScrollBar:
        return u"ScrollBar";
    case kClassComboBox:
        return u"ComboBox";
    default:
        return cls; // an atom of a registered class
    }
}

// A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the base
// height. With base units 8 by 16, an item at (7,7) sized 50 by 14 lands at (14,14) with 100 by 28
// pixels. Width and height are scaled on their own, not from the far edge, so items of equal size
// stay equal wherever they stand.
RECT DluRect(int x, int y, int cx, int cy, int bx, int by) {
    RECT r;
    r.left = MulDivRound(x, bx, 4);
    r.top = MulDivRound(y, by, 8);
    r.right = r.left + MulDivRound(cx, bx, 4);
    r.bottom = r.top + MulDivRound(cy, by, 8);
    return r;
}

// Creates the controls; false when one cannot be made.
bool CreateControls(HWND dlg, const DialogParams& p, const DialogState& s) {
    for (const DialogItem& item : p.tmpl->items) {
        const WCHAR* cls = PredefinedClass(item.className);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            // With DS_NOFAILCREATE a control that cannot be made is left out and the rest of the
            // dialog still appears.
            if (p.tmpl->style & DS_NOFAILCREATE) continue;
            return false;
        }
        RECT r = DluRect(item.x, item.y, item.cx, item.cy, s.baseX, s.baseY);
        // Items are forced to be children; WS_POPUP contradicts WS_CHILD and is taken out.
        DWORD style = (item.style | WS_CHILD) & ~(DWORD)WS_POPUP;
        // For a child window the menu argument carries the control id, which is how the dialog
        // item functions find it later.
        HWND ctl = CreateWindowExW(item.exStyle | WS_EX_NOPARENTNOTIFY, cls, item.text, style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, dlg, (HMENU)(INT_PTR)item.id,
                                   p.instance, const_cast<void*>(item.creationData));
        if (!ctl) {
            if (p.tmpl->style & DS_NOFAILCREATE) continue;
            return false;
        }
        if (s.font) SendMessageW(ctl, WM_SETFONT, (WPARAM)s.font, FALSE);
    }
    return true;
}

// The base units of font into units; false when it could not be measured.
bool MeasureBaseUnits(HFONT font, SIZE* units) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    static const WCHAR letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE ext{};
    TEXTMETRICW tm{};
    const bool measured = GetTextExtentPoint32W(dc, letters, 52, &ext) && GetTextMetricsW(dc, &tm);
    if (measured) {
        // Average width of the 52 letters, rounded to the nearest pixel by halving last. An extent
        // of 390 gives 390 / 26 = 15, then (15 + 1) / 2 = 8; an extent of 364 gives 14, then 15 /
        // 2 = 7.
        units->cx = (ext.cx / 26 + 1) / 2;
        units->cy = tm.tmHeight;
    }
    // The font must be out of the DC before the DC is deleted, since the caller goes on using it.
    SelectObject(dc, old);
    DeleteDC(dc);
    return measured;
}

// The base units of a template's font (made from the template). A face,
// size and style resolve to the same font for the whole run, so each is
// measured once: pages made again and again skip the measuring.
SIZE TemplateFontUnits(const qx::DialogTemplate& t, int height, int weight, HFONT font) {
    SIZE units{8, 16};
    if (!font) {
        MeasureBaseUnits(nullptr, &units);
        return units;
    }
    using Key = std::tuple<std::u16string, int, int, int, int>;
    static std::mutex lock;
    static auto* known = new std::map<Key, SIZE>; // lives until exit, as the fonts do
    Key key{std::u16string(t.typeface), height, weight, t.italic, t.charSet};
    {
        // The lock is not held while measuring. Two threads may then measure the same font at
        // once, which is harmless: emplace keeps the first entry and both get their own result.
        std::lock_guard guard(lock);
        if (auto it = known->find(key); it != known->end()) return it->second;
    }
    // A failed measurement is not stored, so the next dialog with this font tries again.
    if (!MeasureBaseUnits(font, &units)) return units;
    std::lock_guard guard(lock);
    known->emplace(std::move(key), units);
    return units;
}

} // namespace

SIZE FontBaseUnits(HFONT font) {
    SIZE units{8, 16};
    MeasureBaseUnits(font, &units);
    return units;
}

// The caller owns the returned font. Null means the template names no typeface or the font could
// not be made; in both cases baseUnits is still filled in.
HFONT CreateTemplateFont(const qx::DialogTemplate& t, SIZE* baseUnits) {
    if (!t.typeface || !t.typeface[0]) {
        *baseUnits = SIZE{LOWORD(GetDialogBaseUnits()), HIWORD(GetDialogBaseUnits())};
        return nullptr;
    }
    // Points become pixels at 96 per inch, and the minus sign asks for character height rather
    // than cell height: 9 points give -12.
    const int height = -MulDivRound(t.pointSize, 96, 72), weight = t.weight ? t.weight : FW_NORMAL;
    HFONT font =
        CreateFontW(height, 0, 0, 0, weight, t.italic, FALSE, FALSE, t.charSet, 0, 0, 0, 0, t.typeface);
    *baseUnits = TemplateFontUnits(t, height, weight, font);
    return font;
}

// Builds the dialog hidden and in a fixed order: styles, font, menu, window, state, controls,
// WM_INITDIALOG, then placement and focus. The window is left for the caller to show when
// showAfterInit comes back true. Null means failure, or that the dialog was destroyed during
// WM_INITDIALOG.
HWND CreateDialogFromTemplate(const DialogParams& p, bool* showAfterInit) {
    *showAfterInit = false;
    const qx::DialogTemplate* t = p.tmpl;
    if (!t || t->dlgVer != 1 || t->signature != 0xFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (p.parent && !IsWindow(p.parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    EnsureDialogClass();
    // The local reference keeps the state usable to the end of this function, even if the dialog's
    // own code destroys the window.
    auto state = std::make_shared<DialogState>();
    state->proc = p.proc;
    state->modal = p.modal;
    state->templateId = p.templateId;

    DWORD style = t->style, exStyle = t->exStyle;
    bool child = (style & WS_CHILD) != 0;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (style & DS_CONTEXTHELP) exStyle |= WS_EX_CONTEXTHELP;
    if (style & DS_CONTROL) {
        // Marks the dialog as a container, so that keyboard navigation of the outer dialog goes
        // into its controls. As an embedded page it also loses caption and system menu.
        exStyle |= WS_EX_CONTROLPARENT;
        if (child) style &= ~(DWORD)(WS_CAPTION | WS_SYSMENU);
    }
    if (style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
    // The wish to be visible is remembered and the style bit removed. Otherwise the window would
    // appear at creation, before its controls exist and WM_INITDIALOG has run.
    bool visible = p.modal || (style & WS_VISIBLE);
    style &= ~(DWORD)WS_VISIBLE;

    SIZE units{};
    state->font = CreateTemplateFont(*t, &units);
    state->baseX = units.cx;
    state->baseY = units.cy;

    HMENU menu = nullptr;
    // A child window cannot have a menu bar, so the template's menu is ignored there.
    if (t->menu && !child) {
        menu = LoadMenuW(ModuleOrProgram(p.instance), t->menu);
        if (!menu) {
            if (state->font) DeleteObject(state->font);
            return nullptr;
        }
    }
    state->menu = menu;

    // The template gives the size of the client area; AdjustWindowRectEx widens it by borders,
    // caption and menu bar.
    RECT r = DluRect(t->x, t->y, t->cx, t->cy, state->baseX, state->baseY);
    AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    HWND owner = child ? p.parent : ModalOwnerOf(p.parent);
    // A centred dialog is centred again at the size it has after
    // WM_INITDIALOG (hooks and panels make common dialogs grow there),
    // unless its own code placed it.
    bool centred = false;
    if (!child) {
        const bool modalPlacement = p.modal || tlsModalPlacement;
        // Cleared on first use, so a further dialog opened from this one's WM_INITDIALOG is not
        // centred by the same request. A child dialog does not consume it.
        tlsModalPlacement = false;
        if ((style & DS_CENTER) || (modalPlacement && !(style & DS_ABSALIGN))) {
            // Over the owner; the dialog's own code may place it elsewhere
            // when it starts.
            POINT at = CentredOver(owner, r.right - r.left, r.bottom - r.top);
            r = RectOffset(r, at.x - r.left, at.y - r.top);
            centred = true;
        } else if (!(style & DS_ABSALIGN) && owner) {
            // Without centring or DS_ABSALIGN the template position counts from the owner's client
            // area, so it is moved to screen coordinates.
            POINT o{0, 0};
            ClientToScreen(owner, &o);
            r = RectOffset(r, o.x, o.y);
        }
    }
    LPCWSTR cls = t->windowClass ? t->windowClass : WC_DIALOG;
    HWND dlg =
        CreateWindowExW(exStyle, cls, t->caption ? t->caption : u"", style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, owner, child ? nullptr : menu, p.instance, (LPVOID)p.param);
    // No window has taken over the font and the menu yet, so both are released here.
    if (!dlg) {
        if (state->font) DeleteObject(state->font);
        if (menu) DestroyMenu(menu);
        return nullptr;
    }
    state->hwnd = dlg;
    AttachDialogState(dlg, state);
    // A class without the room for the DWLP_* slots keeps the procedure in
    // the state only.
    if (GetClassLongW(dlg, GCL_CBWNDEXTRA) >= (DWORD)DLGWINDOWEXTRA)
        SetWindowLongPtrW(dlg, DWLP_DLGPROC, (LONG_PTR)p.proc);
    // Runs before the first control and before WM_INITDIALOG. Modal uses it to store the owner
    // lock, which EndDialog needs if the dialog procedure calls it during initialisation.
    if (p.prepare) p.prepare(dlg, *state, p.prepareContext);

    if (state->font) SendMessageW(dlg, WM_SETFONT, (WPARAM)state->font, FALSE);
    if (!CreateControls(dlg, p, *state)) {
        // Saved first, because DestroyWindow may change the last error.
        DWORD err = GetLastError();
        DestroyWindow(dlg);
        SetLastError(err ? err : ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }

    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    LRESULT focusFirst = SendMessageW(dlg, WM_INITDIALOG, (WPARAM)first, p.param);
    // The dialog procedure may have destroyed the window; nothing below may use the handle then.
    if (!IsWindow(dlg)) return nullptr;
    if (centred && !IsWindowVisible(dlg)) {
        RECT now;
        GetWindowRect(dlg, &now);
        // An unchanged corner means the dialog's code did not move it. In an area 1000 wide, a
        // dialog 400 wide starts 300 from the left; if it grew to 600, it now belongs at 200.
        if (now.left == r.left && now.top == r.top) {
            POINT at = CentredOver(owner, now.right - now.left, now.bottom - now.top);
            if (at.x != now.left || at.y != now.top)
                SetWindowPos(dlg, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The control is checked again since WM_INITDIALOG may have removed it.
    if (focusFirst && first && IsChild(dlg, first)) {
        state->savedFocus = first;
        // A visible top-level dialog gets the focus now; a hidden one when it
        // is shown and activated; a child dialog when it is given the focus.
        if (!child && IsWindowVisible(dlg)) DlgSetFocus(dlg, first);
    }
    *showAfterInit = visible && !state->ended;
    return dlg;
}

// Saving the earlier value lets scopes nest: the inner one restores what the outer one had set.
ModalPlacementScope::ModalPlacementScope() : previous_(tlsModalPlacement) {
    tlsModalPlacement = true;
}

ModalPlacementScope::~ModalPlacementScope() {
    tlsModalPlacement = previous_;
}

// Falls back to the work area when the owner is missing, hidden or minimised, as such an owner
// gives no useful place. A dialog larger than the area gets a negative offset and sticks out
// evenly on both sides, until KeptInWorkArea has its say.
POINT CentredOver(HWND owner, int width, int height) {
    RECT area = qx::WorkArea();
    // Over the middle of what the owner shows (its client area), not of
    // its caption and menu bar.
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
        GetClientRect(owner, &area);
        // Converts the client rectangle to screen coordinates by treating it as two points.
        MapWindowPoints(owner, nullptr, (POINT*)&area, 2);
    }
    int left = area.left + ((area.right - area.left) - width) / 2,
        top = area.top + ((area.bottom - area.top) - height) / 2;
    return qx::KeptInWorkArea(left, top, width, height);
}

namespace {

// The end of a modal dialog on every way out of its loop: its owners come
// back and the dialog goes.
void EndModalDialog(HWND dlg, DialogState& state) {
    state.ended = true;
    // The state refers to the lock weakly, so this does nothing when the lock is already gone.
    // Release comes before DestroyWindow so that an enabled owner is there to take the activation.
    if (auto lock = state.ownerLock.lock()) lock->Release();
    if (IsWindow(dlg)) DestroyWindow(dlg);
}

} // namespace

// Takes a dialog that has been created but not shown, and runs until EndDialog sets the ended
// flag, the window disappears or a quit message arrives. The dialog is destroyed on the way out,
// also when an exception passes through. Returns -1 if the window has no dialog state.
INT_PTR RunModalDialog(HWND dlg, HWND owner, ModalKind kind) {
    auto state = DialogStateOf(dlg);
    if (!state) return -1;
    // Read up front, as the window may be gone later in the loop.
    DWORD style = (DWORD)GetWindowLongW(dlg, GWL_STYLE);
    try {
        ModalLoopScope scope(dlg, kind);
        // A dialog that called EndDialog during WM_INITDIALOG is never shown here, and its result
        // is returned at once.
        if (!state->ended) {
            ShowWindow(dlg, SW_SHOWNORMAL);
            UpdateWindow(dlg);
        }
        while (!state->ended && IsWindow(dlg)) {
            MSG m;
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                // The queue is empty, so the owner is told before the loop blocks, unless
                // DS_NOIDLEMSG forbids it.
                if (owner && IsWindow(owner) && !(style & DS_NOIDLEMSG))
                    SendMessageW(owner, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, (LPARAM)dlg);
                // The owner's idle handler may have ended the dialog; without this test
                // GetMessageW could wait for a message that does not come.
                if (state->ended) break;
                BOOL r = GetMessageW(&m, nullptr, 0, 0);
                if (r == 0) {
                    // The quit goes on to the loop that waits for it.
                    PostQuitMessage((int)m.wParam);
                    break;
                }
                if (r < 0) break;
            }
            // Messages are fetched for the whole thread, so those for other windows pass through
            // here and must be dispatched too.
            if (!IsDialogMessageW(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
        }
    } catch (...) {
        EndModalDialog(dlg, *state);
        throw;
    }
    INT_PTR result = state->result;
    EndModalDialog(dlg, *state);
    return result;
}

} // namespace qx::ui

namespace {

// A null instance means the program's own module. Failure sets ERROR_RESOURCE_NAME_NOT_FOUND and
// leaves it to Modeless or Modal to turn the null into their return value.
const qx::DialogTemplate* FindTemplate(HINSTANCE instance, LPCWSTR name) {
    auto* t = static_cast<const qx::DialogTemplate*>(
        qx::FindResourceData(instance ? instance : GetModuleHandleW(nullptr), RT_DIALOG, name));
    if (!t) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return t;
}

// A numeric resource name such as 101 is kept as the template id; a string name gives -1, as do
// the indirect calls.
int TemplateIdOf(LPCWSTR name) {
    return IS_INTRESOURCE(name) ? (int)(WORD)(ULONG_PTR)name : -1;
}

// Returns as soon as the dialog is up, and the caller has to destroy it. Showing is skipped when
// the template lacks WS_VISIBLE or the dialog has already ended.
HWND Modeless(HINSTANCE instance, const qx::DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param,
              int id) {
    using namespace qx::ui;
    if (!t) return nullptr;
    DialogParams p;
    p.instance = instance;
    p.tmpl = t;
    p.parent = parent;
    p.proc = proc;
    p.param = param;
    p.templateId = id;
    bool show = false;
    HWND dlg = CreateDialogFromTemplate(p, &show);
    if (dlg && show) {
        ShowWindow(dlg, SW_SHOWNORMAL);
        UpdateWindow(dlg);
    }
    return dlg;
}

INT_PTR Modal(HINSTANCE instance, const qx::DialogTemplate* t, HWND parent, DLGPROC proc, LPARAM param,
              int id) {
    using namespace qx::ui;
    // Tested before the template, so an invalid parent gives 0 even when the template is missing
    // as well.
    if (parent && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (!t) return -1;
    HWND owner = ModalOwnerFor(parent);
    // This is the owning reference; the dialog state holds a weak one. If creation fails, the
    // return below drops it and with it the hold on the owner.
    auto lock = std::make_shared<OwnerLock>(owner);
    DialogParams p;
    p.instance = instance;
    p.tmpl = t;
    // Without a parent from the caller, the window chosen by ModalOwnerFor takes its place for
    // ownership and centring.
    p.parent = parent ? parent : owner;
    p.proc = proc;
    p.param = param;
    p.templateId = id;
    p.modal = true;
    // The lambda captures nothing and gets the lock through the context pointer. That pointer
    // refers to a local, which is fine because prepare runs inside CreateDialogFromTemplate.
    p.prepare = [](HWND, DialogState& s, void* ctx) { s.ownerLock = *(std::shared_ptr<OwnerLock>*)ctx; };
    p.prepareContext = &lock;
    bool show = false;
    HWND dlg = CreateDialogFromTemplate(p, &show);
    if (!dlg) return -1;
    return RunModalDialog(dlg, owner, ModalKind::Dialog);
}

} // namespace

extern "C" {

HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    return Modeless(hInstance, FindTemplate(hInstance, lpTemplateName), hWndParent, lpDialogFunc, dwInitParam,
                    TemplateIdOf(lpTemplateName));
}

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (!lpTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Modeless(hInstance, lpTemplate, hWndParent, lpDialogFunc, dwInitParam, -1);
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    const qx::DialogTemplate* t = FindTemplate(hInstance, lpTemplateName);
    return Modal(hInstance, t, hWndParent, lpDialogFunc, dwInitParam, TemplateIdOf(lpTemplateName));
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (!hDialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return Modal(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam, -1);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
    using namespace qx::ui;
    auto s = DialogStateOf(hDlg);
    if (!s || !IsWindow(hDlg)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A second call before the loop has noticed the first replaces the result.
    s->result = nResult;
    s->ended = true;
    // A modeless dialog has no loop to leave, so its window is not touched. If this happens in
    // WM_INITDIALOG, the ended flag keeps the dialog from being shown.
    if (!s->modal) return TRUE;
    // The owner comes back before the dialog goes, so that activation
    // returns to it.
    if (auto lock = s->ownerLock.lock()) lock->Release();
    if (IsWindowVisible(hDlg)) ShowWindow(hDlg, SW_HIDE);
    // The loop tests the ended flag between messages and may be blocked in GetMessageW, so it
    // needs one more message to notice.
    PostMessageW(hDlg, WM_NULL, 0, 0); // wakes the modal loop
    return TRUE;
}

} // extern "C"
