// Every control that can take the keys shows that it has them: each kind,
// rendered with the keys and again after they went to another control,
// looks different (buttons, a flat kit button with only "...", check boxes
// and radio buttons with and without text, list and combo items, tree items
// with and without a selection, a grid's focus cell).
#include "kits_test_support.h"

#include "GridCtrl.h"
#include "kits/btnst.h"
#include "mfc/ddx.h"
#include "ui/commctrl_views.h"

#include <cairo.h>

#include <cstring>
#include <string>
#include <vector>

namespace tk = qx::testkit;

namespace focus_marks_test {
namespace {

enum {
    IDC_PUSH = 5301,
    IDC_CHECK,
    IDC_BARE_CHECK,
    IDC_RADIO,
    IDC_LIST,
    IDC_DROPLIST,
    IDC_TREE,
    IDC_SELECTED_TREE,
    IDC_FLAT,
    IDC_GRID,
    IDC_ELSEWHERE,
};

const qx::DialogItem kItems[] = {
    qx::PushButton(u"Sauveg. Log", IDC_PUSH, 5, 5, 60, 14, WS_TABSTOP),
    qx::Control(u"Scroll automatic", IDC_CHECK, u"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 22, 80, 10),
    qx::Control(u"", IDC_BARE_CHECK, u"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 36, 12, 10),
    qx::Control(u"Fenêtre Trace", IDC_RADIO, u"Button", BS_AUTORADIOBUTTON | WS_TABSTOP, 5, 50, 80, 10),
    qx::Control(u"", IDC_LIST, u"ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 5, 64, 80, 40),
    qx::Control(u"", IDC_DROPLIST, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 5, 108, 80, 60),
    qx::Control(u"", IDC_TREE, WC_TREEVIEW, WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 95,
                5, 80, 50),
    qx::Control(u"", IDC_SELECTED_TREE, WC_TREEVIEW,
                WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 95, 60, 80, 50),
    qx::PushButton(u"...", IDC_FLAT, 95, 115, 16, 14, WS_TABSTOP),
    qx::Control(u"", IDC_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 185, 5, 120, 60),
    qx::PushButton(u"Fermer", IDC_ELSEWHERE, 185, 115, 50, 14, WS_TABSTOP),
};

class CMarksDlg : public CDialog {
public:
    CButtonST m_flat;
    CGridCtrl m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FLAT, m_flat);
        DDX_Control(pDX, IDC_GRID, m_grid);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_grid.SetRowCount(3);
        m_grid.SetColumnCount(3);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(1);
        m_grid.SetFocusCell(1, 1);
        for (const char16_t* s : {u"Ethernet", u"VDSL", u"ADSL"}) {
            ::SendDlgItemMessageW(m_hWnd, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)s);
            ::SendDlgItemMessageW(m_hWnd, IDC_DROPLIST, CB_ADDSTRING, 0, (LPARAM)s);
        }
        ::SendDlgItemMessageW(m_hWnd, IDC_DROPLIST, CB_SETCURSEL, 1, 0);
        for (int id : {IDC_TREE, IDC_SELECTED_TREE}) {
            TVINSERTSTRUCTW ins{};
            ins.hParent = TVI_ROOT;
            ins.hInsertAfter = TVI_LAST;
            ins.item.mask = TVIF_TEXT;
            ins.item.pszText = (LPWSTR)u"Profil 1";
            HTREEITEM first = (HTREEITEM)::SendDlgItemMessageW(m_hWnd, id, TVM_INSERTITEMW, 0, (LPARAM)&ins);
            ins.item.pszText = (LPWSTR)u"Profil 2";
            ::SendDlgItemMessageW(m_hWnd, id, TVM_INSERTITEMW, 0, (LPARAM)&ins);
            if (id == IDC_SELECTED_TREE)
                ::SendDlgItemMessageW(m_hWnd, id, TVM_SELECTITEM, TVGN_CARET, (LPARAM)first);
        }
        return TRUE;
    }
};

// The control's rendering, pixel by pixel.
std::vector<uint32_t> Pixels(HWND control) {
    tk::Pump();
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(control);
    if (!s) return {};
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint32_t> px((size_t)w * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&px[(size_t)y * w],
                    cairo_image_surface_get_data(s) + (size_t)y * cairo_image_surface_get_stride(s),
                    (size_t)w * 4);
    cairo_surface_destroy(s);
    return px;
}

TEST(FocusMarks, EveryKindOfControlLooksDifferentWithTheKeys) {
    qx::DialogTemplate tmpl{
        .style = WS_POPUP | WS_CAPTION | WS_VISIBLE, .cx = 320, .cy = 140, .items = kItems};
    CMarksDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl, nullptr));
    tk::Pump();
    const struct {
        int id;
        const char* kind;
    } controls[] = {
        {IDC_PUSH, "push button"},
        {IDC_CHECK, "check box"},
        {IDC_BARE_CHECK, "check box without text"},
        {IDC_RADIO, "radio button"},
        {IDC_LIST, "list box item"},
        {IDC_DROPLIST, "combo box item"},
        {IDC_TREE, "tree without a selection"},
        {IDC_SELECTED_TREE, "tree item"},
        {IDC_FLAT, "flat kit button"},
        {IDC_GRID, "grid focus cell"},
    };
    HWND elsewhere = GetDlgItem(dlg.m_hWnd, IDC_ELSEWHERE);
    for (const auto& c : controls) {
        HWND control = GetDlgItem(dlg.m_hWnd, c.id);
        ASSERT_NE(control, nullptr) << c.kind;
        SetFocus(control);
        ASSERT_EQ(GetFocus(), control) << c.kind;
        const std::vector<uint32_t> withKeys = Pixels(control);
        SetFocus(elsewhere);
        const std::vector<uint32_t> without = Pixels(control);
        ASSERT_FALSE(withKeys.empty()) << c.kind;
        EXPECT_NE(withKeys, without) << "a " << c.kind << " looks the same with and without the keys";
    }
    dlg.DestroyWindow();
}

} // namespace
} // namespace focus_marks_test
