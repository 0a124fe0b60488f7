// Dialog templates measured at their fonts, and live windows at the fonts
// their controls draw with: controls inside the dialog, texts inside their
// controls.
#include "testkit/testkit_layout.h"

#include "gdi/gdi.h"
#include "grid/GridCtrl.h"
#include "kits/btnst.h"
#include "testkit/testkit.h"
#include "testkit/testkit_internal.h"
#include "ui/commctrl_basic.h"
#include "ui/dlg_internal.h"
#include "win/codepage.h"
#include "win/resource_list.h"
#include "win/system.h"
#include "win/tstring.h"

#include <algorithm>

namespace qx::testkit {

namespace {

// Room the controls leave around their text, as they draw it.
constexpr int kPushInset = 3;     // frame of a push button, each side
constexpr int kCheckBox = 13 + 4; // check box or radio circle and the gap after it
constexpr int kGroupIndent = 8;   // a group box's caption from either end of its frame
constexpr int kPickerFrame = 2;   // a date-time picker's client edge, each side
constexpr int kPickerTextLeft = 2;
constexpr int kPickerSpin = 16;

bool SameClass(LPCWSTR cls, const char16_t* name, WORD ordinal) {
    if (!cls) return false;
    if (IS_INTRESOURCE(cls)) return (WORD)(ULONG_PTR)cls == ordinal;
    return lstrcmpiW(cls, name) == 0;
}

std::string Describe(const std::u16string& text, int id) {
    return "\"" + qx::ToUtf8(text) + "\" (id " + std::to_string(id) + ")";
}

std::string Px(int needed, int room) {
    return std::to_string(needed) + " px, room for " + std::to_string(room);
}

// Texts measured in one font, as the controls draw them.
class Measure {
public:
    explicit Measure(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
        old_ = SelectObject(dc_, font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        lineHeight_ = tm.tmHeight;
    }
    ~Measure() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    int LineHeight() const { return lineHeight_; }
    // The text's extent as DrawText lays it out in a box of that width
    // (format DT_SINGLELINE or DT_WORDBREAK, with or without DT_NOPREFIX).
    SIZE Text(const std::u16string& text, int width, UINT format) const {
        RECT r{0, 0, std::max(width, 1), 0};
        DrawTextW(dc_, text.c_str(), (int)text.size(), &r, format | DT_CALCRECT | DT_EXPANDTABS);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

private:
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    int lineHeight_ = 0;
};

// A control as the checks see it: its kind, style and text, and its size
// in pixels.
struct Shown {
    std::u16string text;
    int id = 0;
    DWORD style = 0;
    int w = 0, h = 0;
    std::string Name() const { return Describe(text, id); }
};

// A text inside a box of w x h: lines wrap at w when it may wrap.
void CheckText(const Measure& m, const Shown& c, int w, int h, bool wraps, UINT prefix,
               std::vector<std::string>& out) {
    if (c.text.empty()) return;
    if (!wraps) {
        SIZE s = m.Text(c.text, w, DT_SINGLELINE | prefix);
        if (s.cx > w) out.push_back(c.Name() + ": text " + Px(s.cx, w) + " across");
        if (m.LineHeight() > h) out.push_back(c.Name() + ": text " + Px(m.LineHeight(), h) + " high");
        return;
    }
    SIZE s = m.Text(c.text, w, DT_WORDBREAK | prefix);
    if (s.cx > w) out.push_back(c.Name() + ": a word of " + Px(s.cx, w) + " across");
    if (s.cy > h) out.push_back(c.Name() + ": text " + Px(s.cy, h) + " high");
}

void CheckStatic(const Measure& m, const Shown& c, std::vector<std::string>& out) {
    const DWORD type = c.style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
        return;
    if (c.style & SS_ELLIPSISMASK) return; // shortened on purpose
    const bool wraps = (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) && !(c.style & SS_CENTERIMAGE);
    CheckText(m, c, c.w, c.h, wraps, (c.style & SS_NOPREFIX) ? DT_NOPREFIX : 0, out);
}

// A button drawn by the layer: its text beside the check mark, inside the
// push button's frame or in the group box's caption. `image` is the width
// of a picture shown beside the text.
void CheckButton(const Measure& m, const Shown& c, int image, std::vector<std::string>& out) {
    if (c.style & (BS_ICON | BS_BITMAP)) return;
    const DWORD type = c.style & BS_TYPEMASK;
    const bool wraps = (c.style & BS_MULTILINE) != 0;
    if ((c.style & BS_PUSHLIKE) && type != BS_GROUPBOX) {
        CheckText(m, c, c.w - 2 * kPushInset - image, c.h, wraps, 0, out);
        return;
    }
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        CheckText(m, c, c.w - 2 * kPushInset - (type == BS_DEFPUSHBUTTON ? 2 : 0) - image, c.h, wraps, 0, out);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        CheckText(m, c, c.w - kCheckBox, c.h, wraps, 0, out);
        break;
    case BS_GROUPBOX:
        CheckText(m, c, c.w - 2 * kGroupIndent, c.h, false, 0, out);
        break;
    default: // owner drawn and the rest draw what they like
        break;
    }
}

// A time picker shows "h:mm:ss tt" at its widest.
void CheckPicker(const Measure& m, const Shown& c, std::vector<std::string>& out) {
    if ((c.style & DTS_TIMEFORMAT) != DTS_TIMEFORMAT) return;
    int text = 0;
    for (const char16_t* sample : {u"12:00:00 AM", u"12:00:00 PM"})
        text = std::max<int>(text, m.Text(sample, 1000, DT_SINGLELINE | DT_NOPREFIX).cx);
    const int button = (c.style & DTS_UPDOWN) ? kPickerSpin : GetSystemMetrics(SM_CXVSCROLL);
    const int needed = 2 * kPickerFrame + kPickerTextLeft + text + button;
    if (needed > c.w) out.push_back(c.Name() + ": time " + Px(needed, c.w) + " across");
}

std::string RectText(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ") - (" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

RECT ScreenClient(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A window that scrolls its contents into view (a form or a list).
bool Scrolls(HWND hwnd) {
    return (GetWindowLongW(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) != 0;
}

// The live control's text check, at the font it draws with.
// A grid's fixed rows and the first rows below them: every text whole in
// its column, between the cell's margins and before the grid line.
constexpr int kGridRowsChecked = 50;
void CheckGrid(CGridCtrl& grid, std::vector<std::string>& out) {
    CDC* dc = grid.GetDC();
    if (!dc) return;
    const int rows = std::min(grid.GetRowCount(), grid.GetFixedRowCount() + kGridRowsChecked);
    const int line = (grid.GetGridLines() & GVL_VERT) ? 1 : 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CGridCellBase* cell = grid.GetCell(r, c);
            const int width = grid.GetColumnWidth(c);
            if (!cell || width <= 0 || !cell->GetText()[0]) continue;
            const int needed = cell->GetTextExtent(cell->GetText(), dc).cx;
            const int room = width - 2 * (int)cell->GetMargin() - line;
            if (needed > room)
                out.push_back(Describe(cell->GetText(), grid.GetDlgCtrlID()) + " in grid row " + std::to_string(r) +
                              ", column " + std::to_string(c) + ": text " + Px(needed, room));
        }
    grid.ReleaseDC(dc);
}

void CheckLiveText(HWND hwnd, std::vector<std::string>& out) {
    if (auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(hwnd))) return CheckGrid(*grid, out);
    const std::u16string cls = ClassOf(hwnd);
    const bool isStatic = lstrcmpiW(cls.c_str(), u"Static") == 0;
    const bool isButton = lstrcmpiW(cls.c_str(), u"Button") == 0;
    const bool isPicker = lstrcmpiW(cls.c_str(), DATETIMEPICK_CLASSW) == 0;
    if (!isStatic && !isButton && !isPicker) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    Shown c{qx::testkit::Text(hwnd), GetDlgCtrlID(hwnd), (DWORD)GetWindowLongW(hwnd, GWL_STYLE),
            client.right - client.left, client.bottom - client.top};
    HFONT font = (HFONT)SendMessageW(hwnd, WM_GETFONT, 0, 0);
    Measure m(font ? font : (HFONT)GetStockObject(DEFAULT_GUI_FONT));
    if (isPicker) return CheckPicker(m, c, out);
    if (isStatic) return CheckStatic(m, c, out);
    if ((c.style & BS_TYPEMASK) == BS_OWNERDRAW) {
        // The bitmap button kit says where its text goes.
        auto* kit = dynamic_cast<CButtonST*>(CWnd::FromHandlePermanent(hwnd));
        if (!kit) return;
        const CRect room = kit->GetTextRect(CRect(client));
        CheckText(m, c, room.Width(), room.Height(), false, 0, out);
        return;
    }
    int image = 0;
    if (HANDLE picture = (HANDLE)SendMessageW(hwnd, BM_GETIMAGE, IMAGE_ICON, 0)) {
        ICONINFO info{};
        BITMAP bm{};
        if (GetIconInfo((HICON)picture, &info)) {
            if (GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm)) image = bm.bmWidth;
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
    }
    CheckButton(m, c, image, out);
}

} // namespace

std::vector<NamedTemplate> ModuleDialogTemplates(HMODULE module) {
    std::vector<NamedTemplate> out;
    for (const qx::ModuleResource& r : qx::ModuleResources(module, RT_DIALOG))
        out.push_back(NamedTemplate{r.name.empty() ? std::to_string(r.number) : qx::ToUtf8(r.name),
                                    static_cast<const qx::DialogTemplate*>(r.data)});
    return out;
}

std::vector<std::string> TemplateLayoutProblems(const qx::DialogTemplate& t) {
    std::vector<std::string> out;
    SIZE units{};
    HFONT font = qx::ui::CreateTemplateFont(t, &units);
    {
        Measure m(font);
        auto x = [&](int dlu) { return qx::ui::MulDivRound(dlu, units.cx, 4); };
        auto y = [&](int dlu) { return qx::ui::MulDivRound(dlu, units.cy, 8); };
        for (const qx::DialogItem& item : t.items) {
            const bool isStatic = SameClass(item.className, u"Static", qx::kClassStatic);
            const bool isButton = SameClass(item.className, u"Button", qx::kClassButton);
            const bool isPicker = SameClass(item.className, DATETIMEPICK_CLASSW, 0);
            if (!isStatic && !isButton && !isPicker) continue;
            const bool hasText = item.text && !IS_INTRESOURCE(item.text);
            const Shown c{hasText ? std::u16string(item.text) : std::u16string(), item.id, item.style, x(item.cx),
                          y(item.cy)};
            if (item.x < 0 || item.y < 0 || item.x + item.cx > t.cx || item.y + item.cy > t.cy)
                out.push_back(c.Name() + ": (" + std::to_string(item.x) + ", " + std::to_string(item.y) + ", " +
                              std::to_string(item.cx) + " x " + std::to_string(item.cy) + ") outside the dialog's " +
                              std::to_string(t.cx) + " x " + std::to_string(t.cy));
            if (isPicker) CheckPicker(m, c, out);
            if (!hasText) continue;
            if (isStatic) CheckStatic(m, c, out);
            if (isButton) CheckButton(m, c, 0, out);
        }
    }
    if (font) DeleteObject(font);
    return out;
}

std::vector<std::string> WindowLayoutProblems(HWND window) {
    std::vector<std::string> out;
    if (!window) return out;
    std::vector<HWND> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        if (!IsWindowVisible(child)) continue;
        RECT own{};
        GetWindowRect(child, &own);
        if (own.right <= own.left || own.bottom <= own.top) continue;
        // Inside every window that holds it, up to one that scrolls it into view.
        for (HWND holder = GetParent(child); holder; holder = GetParent(holder)) {
            const RECT room = ScreenClient(holder);
            if (!Inside(own, room)) {
                out.push_back(Describe(qx::testkit::Text(child), GetDlgCtrlID(child)) + ": " + RectText(own) +
                              " reaches out of " + qx::ToUtf8(ClassOf(holder)) + " \"" +
                              qx::ToUtf8(qx::testkit::Text(holder)) + "\" " + RectText(room));
                break;
            }
            if (holder == window || Scrolls(holder)) break;
        }
        CheckLiveText(child, out);
    }
    return out;
}

} // namespace qx::testkit
