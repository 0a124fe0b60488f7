// Dialog templates measured at their fonts: controls inside the dialog,
// texts inside their controls.
#include "testkit/testkit_layout.h"

#include "gdi/gdi.h"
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

std::string Describe(const qx::DialogItem& item) {
    std::string text = item.text && !IS_INTRESOURCE(item.text) ? qx::ToUtf8(item.text) : std::string();
    return "\"" + text + "\" (id " + std::to_string(item.id) + ")";
}

std::string Px(int needed, int room) {
    return std::to_string(needed) + " px, room for " + std::to_string(room);
}

class Measure {
public:
    explicit Measure(const qx::DialogTemplate& t) {
        font_ = qx::ui::CreateTemplateFont(t, &units_);
        dc_ = CreateCompatibleDC(nullptr);
        old_ = SelectObject(dc_, font_ ? (HGDIOBJ)font_ : GetStockObject(SYSTEM_FONT));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc_, &tm);
        lineHeight_ = tm.tmHeight;
    }
    ~Measure() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        if (font_) DeleteObject(font_);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    int X(int dlu) const { return qx::ui::MulDivRound(dlu, units_.cx, 4); }
    int Y(int dlu) const { return qx::ui::MulDivRound(dlu, units_.cy, 8); }
    int LineHeight() const { return lineHeight_; }
    // The text's extent as DrawText lays it out in a box of that width
    // (format DT_SINGLELINE or DT_WORDBREAK, with or without DT_NOPREFIX).
    SIZE Text(const std::u16string& text, int width, UINT format) const {
        RECT r{0, 0, std::max(width, 1), 0};
        DrawTextW(dc_, text.c_str(), (int)text.size(), &r, format | DT_CALCRECT | DT_EXPANDTABS);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }

private:
    HFONT font_ = nullptr;
    SIZE units_{};
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
    int lineHeight_ = 0;
};

// A text inside a box of w x h: lines wrap at w when it may wrap.
void CheckText(const Measure& m, const qx::DialogItem& item, const std::u16string& text, int w, int h,
               bool wraps, UINT prefix, std::vector<std::string>& out) {
    if (text.empty()) return;
    if (!wraps) {
        SIZE s = m.Text(text, w, DT_SINGLELINE | prefix);
        if (s.cx > w) out.push_back(Describe(item) + ": text " + Px(s.cx, w) + " across");
        if (m.LineHeight() > h) out.push_back(Describe(item) + ": text " + Px(m.LineHeight(), h) + " high");
        return;
    }
    SIZE s = m.Text(text, w, DT_WORDBREAK | prefix);
    if (s.cx > w) out.push_back(Describe(item) + ": a word of " + Px(s.cx, w) + " across");
    if (s.cy > h) out.push_back(Describe(item) + ": text " + Px(s.cy, h) + " high");
}

void CheckStatic(const Measure& m, const qx::DialogItem& item, std::vector<std::string>& out) {
    const DWORD type = item.style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP)
        return;
    if (item.style & SS_ELLIPSISMASK) return; // shortened on purpose
    const bool wraps = (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) && !(item.style & SS_CENTERIMAGE);
    CheckText(m, item, item.text, m.X(item.cx), m.Y(item.cy), wraps,
              (item.style & SS_NOPREFIX) ? DT_NOPREFIX : 0, out);
}

void CheckButton(const Measure& m, const qx::DialogItem& item, std::vector<std::string>& out) {
    if (item.style & (BS_ICON | BS_BITMAP)) return;
    const DWORD type = item.style & BS_TYPEMASK;
    const int w = m.X(item.cx), h = m.Y(item.cy);
    const bool wraps = (item.style & BS_MULTILINE) != 0;
    if ((item.style & BS_PUSHLIKE) && type != BS_GROUPBOX) {
        CheckText(m, item, item.text, w - 2 * kPushInset, h, wraps, 0, out);
        return;
    }
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        CheckText(m, item, item.text, w - 2 * kPushInset - (type == BS_DEFPUSHBUTTON ? 2 : 0), h, wraps, 0, out);
        break;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        CheckText(m, item, item.text, w - kCheckBox, h, wraps, 0, out);
        break;
    case BS_GROUPBOX:
        CheckText(m, item, item.text, w - 2 * kGroupIndent, h, false, 0, out);
        break;
    default: // owner drawn and the rest draw what they like
        break;
    }
}

// A time picker shows "h:mm:ss tt" at its widest.
void CheckPicker(const Measure& m, const qx::DialogItem& item, std::vector<std::string>& out) {
    if ((item.style & DTS_TIMEFORMAT) != DTS_TIMEFORMAT) return;
    int text = 0;
    for (const char16_t* sample : {u"12:00:00 AM", u"12:00:00 PM"})
        text = std::max<int>(text, m.Text(sample, 1000, DT_SINGLELINE | DT_NOPREFIX).cx);
    const int button = (item.style & DTS_UPDOWN) ? kPickerSpin : GetSystemMetrics(SM_CXVSCROLL);
    const int needed = 2 * kPickerFrame + kPickerTextLeft + text + button, w = m.X(item.cx);
    if (needed > w) out.push_back(Describe(item) + ": time " + Px(needed, w) + " across");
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
    Measure m(t);
    for (const qx::DialogItem& item : t.items) {
        const bool isStatic = SameClass(item.className, u"Static", qx::kClassStatic);
        const bool isButton = SameClass(item.className, u"Button", qx::kClassButton);
        const bool isPicker = SameClass(item.className, DATETIMEPICK_CLASSW, 0);
        if (!isStatic && !isButton && !isPicker) continue;
        if (item.x < 0 || item.y < 0 || item.x + item.cx > t.cx || item.y + item.cy > t.cy)
            out.push_back(Describe(item) + ": (" + std::to_string(item.x) + ", " + std::to_string(item.y) + ", " +
                          std::to_string(item.cx) + " x " + std::to_string(item.cy) + ") outside the dialog's " +
                          std::to_string(t.cx) + " x " + std::to_string(t.cy));
        if (!item.text || IS_INTRESOURCE(item.text)) {
            if (isPicker) CheckPicker(m, item, out);
            continue;
        }
        if (isStatic) CheckStatic(m, item, out);
        if (isButton) CheckButton(m, item, out);
        if (isPicker) CheckPicker(m, item, out);
    }
    return out;
}

} // namespace qx::testkit
