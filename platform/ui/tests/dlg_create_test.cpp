// Dialogs made from templates: windows, controls, units, fonts,
// WM_INITDIALOG, failures, child dialogs, DefDlgProc's answers and the item
// helpers.
#include "dlg_test_support.h"

#include <algorithm>

using namespace dlgtest;

namespace {

constexpr int kFormId = 300, kChildId = 301, kBadClassId = 302;

// The order matters: it becomes the z-order and the tab order. The label has no WS_TABSTOP, which
// makes the edit 101 the first tab stop, and OK is the one default push button, which DM_GETDEFID
// reports.
const qx::DialogItem kFormItems[] = {
    qx::Control(u"&Name:", 100, kStatic, 0, 7, 9, 30, 8),
    qx::Control(u"", 101, kEdit, WS_TABSTOP | WS_BORDER, 40, 7, 80, 12),
    qx::Control(u"&Apply", 102, kButton, BS_PUSHBUTTON | WS_TABSTOP, 7, 30, 50, 14),
    qx::Control(u"OK", IDOK, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 30, 50, 14),
};
// Position and size are in dialog units. WS_VISIBLE is left out so that the tests can look at the
// dialog before it is shown and see the focus move when it is.
const qx::DialogTemplate kForm{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .x = 10,
    .y = 20,
    .cx = 130,
    .cy = 52,
    .caption = u"Form",
    .items = kFormItems,
};
QX_DIALOG(kFormId, kForm);

const qx::DialogItem kChildItems[] = {qx::Control(u"x", 200, kButton, WS_TABSTOP, 4, 4, 40, 14)};
// Asks for a caption and a system menu on purpose: together with DS_CONTROL and WS_CHILD the
// finished window must come out without the caption.
const qx::DialogTemplate kChild{
    .style = DS_CONTROL | WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
    .x = 8,
    .y = 8,
    .cx = 60,
    .cy = 30,
    .caption = u"Page",
    .items = kChildItems,
};
QX_DIALOG(kChildId, kChild);

// One known class next to an unknown one, so that the lenient case can show the first control
// being made while the second is left out.
const qx::DialogItem kBadItems[] = {
    qx::Control(u"ok", 1, kButton, 0, 0, 0, 10, 10),
    qx::Control(u"grid", 2, u"NoSuchGridClass", 0, 0, 0, 10, 10),
};
const qx::DialogTemplate kBadClass{.style = WS_POPUP, .cx = 40, .cy = 40, .items = kBadItems};
QX_DIALOG(kBadClassId, kBadClass);

// Templates that differ in their font only.
constexpr int kFontIds[] = {303, 304, 305, 306, 307};
// Entry 1 is the reference: entry 0 differs from it in size, 2 in weight, 3 in slant and 4 in
// typeface.
const qx::DialogTemplate kFontForms[] = {
    {.style = DS_SETFONT | WS_POPUP, .cx = 40, .cy = 20},
    {.style = DS_SETFONT | WS_POPUP, .cx = 40, .cy = 20, .pointSize = 14},
    {.style = DS_SETFONT | WS_POPUP, .cx = 40, .cy = 20, .pointSize = 14, .weight = FW_BOLD},
    {.style = DS_SETFONT | WS_POPUP, .cx = 40, .cy = 20, .pointSize = 14, .italic = 1},
    {.style = DS_SETFONT | WS_POPUP, .cx = 40, .cy = 20, .pointSize = 14, .typeface = u"Courier New"},
};
// The same index picks the id, the template and, in the font test, the measured units, so the
// pairs must stay aligned.
QX_DIALOG(kFontIds[0], kFontForms[0]);
QX_DIALOG(kFontIds[1], kFontForms[1]);
QX_DIALOG(kFontIds[2], kFontForms[2]);
QX_DIALOG(kFontIds[3], kFontForms[3]);
QX_DIALOG(kFontIds[4], kFontForms[4]);

// The base units of the template's font, measured on a font made anew:
// the average width of "A".."Z" "a".."z" rounded, and the cell height.
SIZE MeasuredUnits(const qx::DialogTemplate& t) {
    // Converts points to pixels at 96 dpi; adding 36, half of 72, rounds to the nearest. 14 points
    // give 1380 / 72 = 19. The negative sign asks for a character height instead of a cell height.
    HFONT font = CreateFontW(-(t.pointSize * 96 + 36) / 72, 0, 0, 0, t.weight, t.italic, FALSE, FALSE,
                             t.charSet, 0, 0, 0, 0, t.typeface);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE ext{};
    TEXTMETRICW tm{};
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &ext));
    EXPECT_TRUE(GetTextMetricsW(dc, &tm));
    // The font must be out of the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    // Dividing by 26 gives twice the average width of the 52 letters, and adding 1 before halving
    // rounds it. A width of 312 gives 12, then 13 / 2 = 6.
    return SIZE{(ext.cx / 26 + 1) / 2, tm.tmHeight};
}

// Takes a position and a size, but maps the edges, as MapDialogRect works on a rectangle. With
// base units 6 x 13, (7, 9, 30, 8) becomes left 11, top 15, right 56, bottom 28.
RECT Dlu(HWND dlg, int x, int y, int cx, int cy) {
    RECT r{x, y, x + cx, y + cy};
    EXPECT_TRUE(MapDialogRect(dlg, &r));
    return r;
}

RECT RectInParent(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    // Null stands for the screen, and the rectangle is converted as its two corner points.
    MapWindowPoints(nullptr, GetParent(h), (POINT*)&r, 2);
    return r;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

TEST_F(DialogTest, TemplateMakesTheDialogAndItsControlsInDialogUnits) {
    HWND frame = MakeFrame();
    HWND dlg = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFormId), frame, RecordingDlgProc, 77));
    ASSERT_NE(dlg, nullptr);

    // MS Sans Serif 8 gives the base units 6 x 13.
    RECT unit{0, 0, 4, 8};
    // Horizontal units are a quarter of the base width and vertical ones an eighth of the base
    // height, so a 4 x 8 rectangle maps to the base units themselves.
    ASSERT_TRUE(MapDialogRect(dlg, &unit));
    EXPECT_EQ(unit.right, 6);
    EXPECT_EQ(unit.bottom, 13);

    RECT client;
    GetClientRect(dlg, &client);
    // 130 * 6 / 4 = 195, and 52 * 13 / 8 = 84.5 rounds up to 85. The template's size is that of
    // the client area, without caption and frame.
    EXPECT_EQ(client.right, 195);
    EXPECT_EQ(client.bottom, 85);
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), frame);
    EXPECT_FALSE(IsWindowVisible(dlg)); // no WS_VISIBLE in the template
    EXPECT_EQ(qx::testkit::Text(dlg), u"Form");
    // DS_MODALFRAME in the template turns into this extended style.
    EXPECT_TRUE(GetWindowLongW(dlg, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);

    // The client area sits at the template position, from the owner's client origin.
    POINT origin{0, 0}, frameOrigin{0, 0};
    ClientToScreen(dlg, &origin);
    ClientToScreen(frame, &frameOrigin);
    // 10 * 6 / 4 = 15 across, and 20 * 13 / 8 = 32.5 rounds up to 33 down.
    EXPECT_EQ(origin.x - frameOrigin.x, 15);
    EXPECT_EQ(origin.y - frameOrigin.y, 33);

    // The last two members of dlu hold a width and a height, not the right and bottom edges; Dlu
    // adds them to the position.
    struct Expected {
        int id;
        const char16_t* cls;
        const char16_t* text;
        RECT dlu;
    } items[] = {{100, kStatic, u"&Name:", {7, 9, 30, 8}},
                 {101, kEdit, u"", {40, 7, 80, 12}},
                 {102, kButton, u"&Apply", {7, 30, 50, 14}},
                 {IDOK, kButton, u"OK", {70, 30, 50, 14}}};
    HFONT font = (HFONT)SendMessageW(dlg, WM_GETFONT, 0, 0);
    EXPECT_NE(font, nullptr);
    HWND child = GetWindow(dlg, GW_CHILD);
    for (auto& e : items) {
        SCOPED_TRACE(e.id);
        ASSERT_NE(child, nullptr); // template order is z-order
        EXPECT_EQ(GetDlgCtrlID(child), e.id);
        WCHAR cls[64];
        GetClassNameW(child, cls, 64);
        EXPECT_EQ(std::u16string(cls), e.cls);
        EXPECT_EQ(qx::testkit::Text(child), e.text);
        EXPECT_TRUE(Same(RectInParent(child), Dlu(dlg, e.dlu.left, e.dlu.top, e.dlu.right, e.dlu.bottom)));
        // The controls share the dialog's own font handle, not merely an equal font.
        EXPECT_EQ((HFONT)SendMessageW(child, WM_GETFONT, 0, 0), font);
        EXPECT_TRUE(GetWindowLongW(child, GWL_STYLE) & WS_CHILD);
        child = GetWindow(child, GW_HWNDNEXT);
    }
    // Nothing may follow the four listed controls.
    EXPECT_EQ(child, nullptr);

    // WM_INITDIALOG: the first tab stop and the init parameter; the font came first.
    EXPECT_EQ(Rec().initFocus, GetDlgItem(dlg, 101));
    EXPECT_EQ(Rec().initParam, 77);
    auto& seen = Rec().messages;
    auto font1 = std::find(seen.begin(), seen.end(), (UINT)WM_SETFONT);
    auto init = std::find(seen.begin(), seen.end(), (UINT)WM_INITDIALOG);
    // If WM_SETFONT never came, font1 is the end of the list and cannot lie before init, so that
    // fails here too.
    EXPECT_LT(font1, init);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), (UINT)WM_CREATE), 0); // the procedure starts after creation
    EXPECT_EQ(qx::ui::DialogTemplateIdOf(dlg), kFormId);

    // Focus goes to the first tab stop when the dialog is shown.
    ShowWindow(dlg, SW_SHOW);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 101));
}

// Each face, size and style has base units of its own, the same however
// often and in whatever order its dialogs are made.
TEST_F(DialogTest, DialogsOfEachTemplateFontGetThatFontsBaseUnitsEveryTime) {
    HWND frame = MakeFrame();
    std::vector<SIZE> units;
    for (const qx::DialogTemplate& t : kFontForms)
        units.push_back(MeasuredUnits(t));
    // The sizes and styles measure differently, so that a mix-up shows.
    EXPECT_NE(units[0].cy, units[1].cy);
    // Both are 14 points, so the difference comes from the typeface alone.
    EXPECT_NE(units[1].cx, units[4].cx);
    // The second round repeats each font after the others have been used, so units kept under the
    // wrong font would turn up as a mismatch.
    for (int round = 0; round < 2; ++round)
        for (size_t i : {4, 2, 0, 3, 1}) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", template " << i);
            HWND dlg = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFontIds[i]), frame, RecordingDlgProc, 0);
            ASSERT_NE(dlg, nullptr);
            RECT unit{0, 0, 4, 8};
            ASSERT_TRUE(MapDialogRect(dlg, &unit));
            EXPECT_EQ(unit.right, units[i].cx);
            EXPECT_EQ(unit.bottom, units[i].cy);
            // Each dialog is gone before the next is made, so the second round builds its dialogs
            // afresh.
            DestroyWindow(dlg);
        }
}

TEST_F(DialogTest, UnknownControlClassFailsCreationUnlessNoFailCreate) {
    // Hidden windows are counted as well, because the template lacks WS_VISIBLE and a half-made
    // dialog left behind would not be seen.
    int before = (int)qx::testkit::FindAll({.visibleOnly = false}).size();
    SetLastError(0);
    HWND dlg = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kBadClassId), nullptr, RecordingDlgProc, 0);
    EXPECT_EQ(dlg, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ((int)qx::testkit::FindAll({.visibleOnly = false}).size(), before);
    // Creation fails before the dialog procedure is asked to initialize anything.
    EXPECT_EQ(std::count(Rec().messages.begin(), Rec().messages.end(), (UINT)WM_INITDIALOG), 0);

    // Works on a copy because the registered template is const; the indirect call takes the
    // template itself instead of an id.
    qx::DialogTemplate lenient = kBadClass;
    lenient.style |= DS_NOFAILCREATE;
    dlg = Own(CreateDialogIndirectParamW(nullptr, &lenient, nullptr, RecordingDlgProc, 0));
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(GetDlgItem(dlg, 1), nullptr);
    EXPECT_EQ(GetDlgItem(dlg, 2), nullptr);
}

TEST_F(DialogTest, CallFailures) {
    SetLastError(0);
    INT_PTR missing = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(9999), nullptr, RecordingDlgProc, 0);
    // The error is read at once, before the next call can overwrite it, and the checks wait until
    // both calls are done.
    DWORD missingError = GetLastError();
    INT_PTR badParent = DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kFormId), (HWND)0x1234, RecordingDlgProc, 0);
    DWORD badParentError = GetLastError();
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(missingError, (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
    // A bad parent window gives 0, while other failures, such as the missing template above, give
    // -1.
    EXPECT_EQ(badParent, 0);
    EXPECT_EQ(badParentError, (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
    EXPECT_FALSE(EndDialog(MakeFrame(), 1)); // not a dialog
    RECT r{};
    EXPECT_FALSE(MapDialogRect(MakeFrame(), &r));
}

TEST_F(DialogTest, ChildDialogIsAControlParentWithoutCaption) {
    HWND frame = MakeFrame();
    HWND page = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kChildId), frame, RecordingDlgProc, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GetParent(page), frame);
    DWORD style = (DWORD)GetWindowLongW(page, GWL_STYLE);
    // WS_CAPTION is made of WS_BORDER and WS_DLGFRAME, so a result of zero rules out both.
    EXPECT_EQ(style & WS_CAPTION, 0u);
    EXPECT_TRUE(GetWindowLongW(page, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    RECT r = RectInParent(page);
    // 8 * 6 / 4 = 12 and 8 * 13 / 8 = 13. Without a border or caption the window's corner is also
    // its client corner.
    EXPECT_EQ(r.left, 12);
    EXPECT_EQ(r.top, 13);
    // A page's controls join its parent dialog's tab order.
    EXPECT_EQ(GetNextDlgTabItem(frame, nullptr, FALSE), GetDlgItem(page, 200));
}

TEST_F(DialogTest, DefDlgProcAnswers) {
    // Shows two ways for a dialog procedure to answer. For most messages TRUE only means handled
    // and the result is taken from DWLP_MSGRESULT; for a few, such as WM_CTLCOLORDLG, the returned
    // value is itself the result. FALSE leaves the message to the default handling.
    Rec().handler = [](HWND h, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
        if (m == WM_INITDIALOG) return TRUE;
        if (m == WM_USER + 50) {
            SetWindowLongPtrW(h, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        if (m == WM_CTLCOLORDLG) return (INT_PTR)GetStockObject(WHITE_BRUSH);
        return FALSE;
    };
    HWND dlg = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFormId), nullptr, RecordingDlgProc, 0));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(SendMessageW(dlg, WM_USER + 50, 0, 0), 1234);                                  // DWLP_MSGRESULT
    EXPECT_EQ(SendMessageW(dlg, WM_CTLCOLORDLG, 0, 0), (LRESULT)GetStockObject(WHITE_BRUSH)); // direct
    SetWindowLongPtrW(dlg, DWLP_USER, 99);
    EXPECT_EQ(GetWindowLongPtrW(dlg, DWLP_USER), 99);

    // The template's default push button is the dialog's default until changed.
    EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
    SendMessageW(dlg, DM_SETDEFID, 102, 0);
    EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELONG(102, DC_HASDEFID));
    // The low four bits of the style hold the button type. Changing the default has to restyle
    // both buttons, the new one and the old one.
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, 102), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, IDOK), GWL_STYLE) & 0xF, BS_PUSHBUTTON);

    // WM_CLOSE becomes IDCANCEL, posted.
    SendMessageW(dlg, WM_CLOSE, 0, 0);
    // Nothing has arrived yet: the command waits in the queue until Pump runs.
    EXPECT_TRUE(Rec().commands.empty());
    qx::testkit::Pump();
    ASSERT_EQ(Rec().commands.size(), 1u);
    EXPECT_EQ(Rec().commands[0].first, IDCANCEL);
    // The handler returns FALSE for the command and does not end the dialog, so the window stays.
    EXPECT_TRUE(IsWindow(dlg));
}

TEST_F(DialogTest, ItemHelpers) {
    HWND dlg = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kFormId), nullptr, RecordingDlgProc, 0));
    ASSERT_NE(dlg, nullptr);
    // Blanks around a number are accepted, any other stray character fails it. The limits are
    // 4294967295 unsigned and -2147483648 to 2147483647 signed. A failure gives 0, so the flag is
    // needed to tell it from a real zero.
    struct Case {
        const char16_t* text;
        BOOL isSigned;
        bool ok;
        UINT value;
    } cases[] = {
        {u"42", FALSE, true, 42},
        {u"  -7", TRUE, true, (UINT)-7},
        {u"-7", FALSE, false, 0},
        {u"+5 ", FALSE, true, 5},
        {u"12x", FALSE, false, 0},
        {u"", TRUE, false, 0},
        {u"4294967295", FALSE, true, 4294967295u},
        {u"4294967296", FALSE, false, 0},
        {u"2147483647", TRUE, true, 2147483647u},
        {u"2147483648", TRUE, false, 0},
        {u"-2147483648", TRUE, true, 0x80000000u},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        ASSERT_TRUE(SetDlgItemTextW(dlg, 101, c.text));
        // Starts nonzero, so a call that left the flag untouched would fail the cases that expect
        // FALSE.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dlg, 101, &ok, c.isSigned), c.value);
        EXPECT_EQ(ok != FALSE, c.ok);
    }
    SetDlgItemInt(dlg, 101, (UINT)-15, TRUE);
    EXPECT_EQ(qx::testkit::Text(GetDlgItem(dlg, 101)), u"-15");
    // The same bits read as unsigned: 4294967296 - 15 = 4294967281.
    SetDlgItemInt(dlg, 101, (UINT)-15, FALSE);
    EXPECT_EQ(qx::testkit::Text(GetDlgItem(dlg, 101)), u"4294967281");
    WCHAR buf[4];
    // Room for four characters holds three and the terminator; the count leaves the terminator
    // out.
    EXPECT_EQ(GetDlgItemTextW(dlg, 101, buf, 4), 3u);
    EXPECT_EQ(std::u16string(buf), u"429");
    SetLastError(0);
    EXPECT_EQ(GetDlgItemTextW(dlg, 555, buf, 4), 0u);
    // A missing control still empties the buffer, which held 429 until now.
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_CONTROL_ID_NOT_FOUND);

    EXPECT_TRUE(CheckDlgButton(dlg, 102, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 102), (UINT)BST_CHECKED);
    // IDOK is 1, so the range is 102 to 201 and 201 is the one to check. The form has only 102 in
    // that range, which is therefore just cleared.
    EXPECT_TRUE(CheckRadioButton(dlg, 102, IDOK + 200, IDOK + 200)); // ids without a control are skipped
    EXPECT_EQ(IsDlgButtonChecked(dlg, 102), (UINT)BST_UNCHECKED);
    EXPECT_EQ(SendDlgItemMessageW(dlg, 102, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}
