// Message boxes: a modal dialog laid out from the text, with the icon of
// its type, the buttons of its set and the default button asked for. Also
// the hook that shows exceptions' messages (CException::ReportError).
#include "mfc/exceptions.h"
#include "mfc/module_state.h"
#include "ui/dlg_button.h"
#include "ui/dlg_internal.h"
#include "ui/program_name.h"
#include "ui/region.h"
#include "ui/res_menu.h"
#include "win/codepage.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/system.h"
#include "win/work_area.h"

#include <algorithm>
#include <string>
#include <vector>

namespace qx::ui {

namespace {

struct BoxButton {
    int id;
    const char16_t* text;
};

struct Box {
    std::u16string text;
    UINT style = 0;
    HICON icon = nullptr;
    std::vector<BoxButton> buttons;
};

constexpr int kMargin = 12, kIcon = 32, kButtonW = 75, kButtonH = 23, kButtonGap = 6, kBottom = 10;

std::vector<BoxButton> ButtonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, u"&Abort"}, {IDRETRY, u"&Retry"}, {IDIGNORE, u"&Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, u"&Yes"}, {IDNO, u"&No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO:
        return {{IDYES, u"&Yes"}, {IDNO, u"&No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, u"&Retry"}, {IDCANCEL, u"Cancel"}};
    case MB_CANCELTRYCONTINUE:
        return {{IDCANCEL, u"Cancel"}, {IDTRYAGAIN, u"&Try Again"}, {IDCONTINUE, u"&Continue"}};
    default:
        return {{IDOK, u"OK"}};
    }
}

bool HasButton(const Box& b, int id) {
    return std::any_of(b.buttons.begin(), b.buttons.end(), [&](const BoxButton& x) { return x.id == id; });
}

// Esc and the close box: Cancel where there is one, OK for a lone OK.
int EscapeResult(const Box& b) {
    if (HasButton(b, IDCANCEL)) return IDCANCEL;
    if ((b.style & MB_TYPEMASK) == MB_OK) return IDOK;
    return 0;
}

HICON IconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return LoadIconW(nullptr, IDI_HAND);
    case MB_ICONQUESTION:
        return LoadIconW(nullptr, IDI_QUESTION);
    case MB_ICONEXCLAMATION:
        return LoadIconW(nullptr, IDI_EXCLAMATION);
    case MB_ICONASTERISK:
        return LoadIconW(nullptr, IDI_ASTERISK);
    default:
        return nullptr;
    }
}

// The text's size wrapped at maxWidth; an empty text takes no width and one
// line of height.
SIZE MeasureText(HFONT font, const std::u16string& text, int maxWidth) {
    if (text.empty()) return SIZE{0, 13};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT r{0, 0, maxWidth, 0};
    DrawTextW(dc, text.c_str(), (int)text.size(), &r,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// The box is as wide as its text, its buttons and its caption need, and
// never wider or taller than the screen: a word too long for the screen is
// cut and a text too long for it is cut at the bottom, so that the buttons
// stay where the mouse reaches them.
void Layout(HWND dlg, const Box& box) {
    HFONT font = (HFONT)SendMessageW(dlg, WM_GETFONT, 0, 0);
    int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    DWORD style = (DWORD)GetWindowLongW(dlg, GWL_STYLE), ex = (DWORD)GetWindowLongW(dlg, GWL_EXSTYLE);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, ex);
    const int frameW = frame.right - frame.left, frameH = frame.bottom - frame.top;
    const int maxClientW = std::max(0, screenW - frameW), maxClientH = std::max(0, screenH - frameH);

    int maxText = std::clamp(screenW * 5 / 8 - 2 * kMargin - kIcon, 200, 600);
    SIZE text = MeasureText(font, box.text, maxText);
    int textLeft = box.icon ? kMargin + kIcon + kMargin : kMargin;
    text.cx = std::min((int)text.cx, std::max(0, maxClientW - textLeft - kMargin));
    int n = (int)box.buttons.size();
    int rowW = n * kButtonW + (n - 1) * kButtonGap;
    int fixedH = kMargin + kMargin + kButtonH + kBottom; // above the text, between it and the buttons, below
    text.cy = std::min((int)text.cy, std::max(13, maxClientH - fixedH));
    int contentH = std::max((int)text.cy, box.icon ? kIcon : 0);
    int textTop = kMargin + (contentH - text.cy) / 2;
    // Room for the caption, measured with the same font, beside the close box.
    std::u16string caption(256, u'\0');
    caption.resize((size_t)std::max(0, GetWindowTextW(dlg, caption.data(), (int)caption.size())));
    int captionW = caption.empty() ? 0 : MeasureText(font, caption, maxClientW).cx + 40;
    int clientW =
        std::min(std::max({textLeft + (int)text.cx + kMargin, rowW + 2 * kMargin, captionW}), maxClientW);
    int buttonsTop = kMargin + contentH + kMargin;
    int clientH = buttonsTop + kButtonH + kBottom;

    HINSTANCE inst = nullptr;
    HWND textWnd = CreateWindowExW(0, kStaticTextClass, box.text.c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_GROUP | ((box.style & MB_RIGHT) ? 2 : 0),
                                   textLeft, textTop, (int)text.cx, (int)text.cy, dlg,
                                   (HMENU)(INT_PTR)kMessageBoxTextId, inst, nullptr);
    SendMessageW(textWnd, WM_SETFONT, (WPARAM)font, FALSE);
    int defIndex = std::min((int)((box.style & MB_DEFMASK) >> 8), n - 1);
    int x = std::max(0, (clientW - rowW) / 2);
    HWND defButton = nullptr;
    for (int i = 0; i < n; ++i) {
        DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                            (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND b = CreateWindowExW(0, kPushButtonClass, box.buttons[(size_t)i].text, buttonStyle, x, buttonsTop,
                                 kButtonW, kButtonH, dlg, (HMENU)(INT_PTR)box.buttons[(size_t)i].id, inst,
                                 nullptr);
        SendMessageW(b, WM_SETFONT, (WPARAM)font, FALSE);
        if (i == defIndex) defButton = b;
        x += kButtonW + kButtonGap;
    }
    if (defButton) SendMessageW(dlg, DM_SETDEFID, (WPARAM)GetDlgCtrlID(defButton), 0);
    if (auto s = DialogStateOf(dlg)) s->savedFocus = defButton;

    int w = clientW + frameW, h = clientH + frameH;
    POINT at = CentredOver(GetWindow(dlg, GW_OWNER), w, h);
    SetWindowPos(dlg, nullptr, at.x, at.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    auto* box = (Box*)GetWindowLongPtrW(dlg, DWLP_USER);
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dlg, DWLP_USER, lp);
        box = (Box*)lp;
        Layout(dlg, *box);
        if (UINT beep = box->style & MB_ICONMASK)
            MessageBeep(beep);
        else
            MessageBeep(MB_OK);
        return FALSE; // the default button has the focus already
    case WM_COMMAND: {
        if (!box) return FALSE;
        int id = LOWORD(wp);
        if (id == IDCANCEL && !HasButton(*box, IDCANCEL)) {
            if (int r = EscapeResult(*box)) EndDialog(dlg, r);
            return TRUE;
        }
        if (HasButton(*box, id)) EndDialog(dlg, id);
        return TRUE;
    }
    case WM_PAINT: {
        if (!box || !box->icon) return FALSE;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dlg, &ps);
        if (dc) DrawIconEx(dc, kMargin, kMargin, box->icon, kIcon, kIcon, 0, nullptr, DI_NORMAL);
        EndPaint(dlg, &ps);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

int ShowBox(HWND owner, Box& box, LPCWSTR caption) {
    EnsureOwnControlClasses();
    DWORD ex = 0;
    if (box.style & (MB_TOPMOST | MB_SYSTEMMODAL)) ex |= WS_EX_TOPMOST;
    DWORD style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION;
    if (EscapeResult(box)) style |= WS_SYSMENU;
    DialogTemplate t;
    t.style = style;
    t.exStyle = ex;
    t.caption = caption;
    t.typeface = u"MS Sans Serif";
    t.pointSize = 8;

    // The owner and its own owners are locked (and come back before the box
    // goes, so that activation returns to the owner), and so is every other
    // shown window of the thread: a box is the program's front while it
    // waits for its answer, and a click on a modeless window of the program
    // brings the box back instead of acting there. Task modal without an
    // owner: the thread's windows alone. A box given no owner stands in
    // front of the active window. A menu open when the box comes closes
    // first: the box has the keys.
    EndMenu();
    HWND realOwner = ModalOwnerFor(owner);
    HWND wasActive = GetActiveWindow();
    const bool taskModal = !owner && (box.style & MB_TASKMODAL);
    auto lock = std::make_shared<OwnerLock>(taskModal ? nullptr : realOwner);
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM lp) -> BOOL {
            if ((IsWindowEnabled(w) || IsOwnerLocked(w)) && IsWindowVisible(w))
                ((std::vector<HWND>*)lp)->push_back(w);
            return TRUE;
        },
        (LPARAM)&windows);
    for (HWND w : windows)
        if (std::find(lock->Windows().begin(), lock->Windows().end(), w) == lock->Windows().end())
            lock->Add(w);

    struct Prepare {
        Box* box;
        std::shared_ptr<OwnerLock>* lock;
    } prep{&box, &lock};
    DialogParams p;
    p.tmpl = &t;
    p.parent = realOwner;
    p.proc = BoxProc;
    p.param = (LPARAM)&box;
    p.modal = true;
    p.prepare = [](HWND, DialogState& s, void* ctx) {
        auto* pr = (Prepare*)ctx;
        s.msgBox = true;
        s.msgBoxStyle = pr->box->style;
        s.ownerLock = *pr->lock;
    };
    p.prepareContext = &prep;
    bool show = false;
    HWND dlg = CreateDialogFromTemplate(p, &show);
    int result = 0;
    if (dlg) {
        if (box.style & MB_SETFOREGROUND) SetForegroundWindow(dlg);
        result = (int)RunModalDialog(dlg, realOwner, ModalKind::MessageBox);
    }
    lock.reset();
    // The keys go back to the window the user was in when the box came (a
    // modeless window while the box named the frame), where it still takes
    // them. While the program is in front the desktop's keys go there too:
    // the box handed them to its owner as it went, and the desktop may tell
    // of that only after this.
    const HWND nowActive = GetActiveWindow();
    if (wasActive != nowActive && IsWindow(wasActive) && IsWindowVisible(wasActive) &&
        IsWindowEnabled(wasActive) && (!nowActive || nowActive == realOwner)) {
        if (nowActive && GetForegroundWindow() == nowActive)
            SetForegroundWindow(wasActive);
        else
            SetActiveWindow(wasActive);
    }
    return result;
}

std::u16string ResourceOrText(HINSTANCE inst, LPCWSTR s) {
    if (!s) return std::u16string();
    if (!IS_INTRESOURCE(s)) return std::u16string(s);
    const WCHAR* text = nullptr;
    int n = LoadStringW(inst, (UINT)(ULONG_PTR)s, (LPWSTR)&text, 0);
    return text ? std::u16string(text, (size_t)n) : std::u16string();
}

// CException::ReportError: the exception's text (or string resource id)
// with the icon AfxMessageBox gives a type without one, under the
// application's name.
int ReportErrorBox(LPCWSTR text, UINT type, UINT messageId) {
    std::u16string message;
    if (text) {
        message = text;
    } else {
        int n = 0;
        const WCHAR* s = qx::FindStringResource(nullptr, messageId, &n);
        message = s ? std::u16string(s, (size_t)n) : std::u16string(u"No error message is available.");
    }
    if (!(type & MB_ICONMASK)) {
        switch (type & MB_TYPEMASK) {
        case MB_OK:
        case MB_OKCANCEL:
            type |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            type |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    LPCWSTR app = AfxGetAppName();
    return MessageBoxW(GetActiveWindow(), message.c_str(), app ? app : u"", type);
}

[[maybe_unused]] const bool reportHookSet = (qx::SetReportErrorHook(ReportErrorBox), true);

} // namespace

std::u16string ProgramName() {
    if (LPCWSTR app = AfxGetAppName(); app && *app) return app;
    WCHAR path[1024] = {};
    GetModuleFileNameW(nullptr, path, (DWORD)std::size(path));
    PathStripPathW(path);
    PathRemoveExtensionW(path);
    return path;
}

bool MessageBoxStyleOf(HWND hwnd, UINT* style) {
    auto s = DialogStateOf(hwnd);
    bool box = s && s->msgBox;
    if (style) *style = box ? s->msgBoxStyle : 0;
    return box;
}

} // namespace qx::ui

extern "C" {

int WINAPI MessageBoxIndirectW(const MSGBOXPARAMSW* lpmbp) {
    using namespace qx::ui;
    if (!lpmbp || lpmbp->cbSize != sizeof(MSGBOXPARAMSW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (lpmbp->hwndOwner && !IsWindow(lpmbp->hwndOwner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Box box;
    box.style = lpmbp->dwStyle;
    box.text = ResourceOrText(lpmbp->hInstance, lpmbp->lpszText);
    box.buttons = ButtonsOf(box.style);
    if ((box.style & MB_ICONMASK) == MB_USERICON)
        box.icon = LoadIconW(lpmbp->hInstance, lpmbp->lpszIcon);
    else
        box.icon = IconOf(box.style);
    std::u16string caption =
        lpmbp->lpszCaption ? ResourceOrText(lpmbp->hInstance, lpmbp->lpszCaption) : u"Error";
    if (caption.empty()) caption = ProgramName();
    return ShowBox(lpmbp->hwndOwner, box, caption.c_str());
}

int WINAPI MessageBoxExW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType, WORD wLanguageId) {
    MSGBOXPARAMSW p{};
    p.cbSize = sizeof(p);
    p.hwndOwner = hWnd;
    p.lpszText = lpText ? lpText : u"";
    p.lpszCaption = lpCaption;
    p.dwStyle = uType;
    if ((uType & MB_ICONMASK) == MB_USERICON)
        p.dwStyle &= ~(UINT)MB_ICONMASK; // only MessageBoxIndirect has it
    p.dwLanguageId = wLanguageId;
    return MessageBoxIndirectW(&p);
}

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    return MessageBoxExW(hWnd, lpText, lpCaption, uType, 0);
}

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    std::u16string text = lpText ? qx::FromAnsi(lpText) : std::u16string();
    std::u16string caption = lpCaption ? qx::FromAnsi(lpCaption) : std::u16string();
    return MessageBoxExW(hWnd, text.c_str(), lpCaption ? caption.c_str() : nullptr, uType, 0);
}

} // extern "C"
