// The hex editor: nibbles and characters typed at the clicked position
// change GetData, read-only ignores typing, keyboard and mouse selection,
// scrolling to the caret, and the control made from a dialog template.
#include "HexEditBase.h"
#include "mfc/dialog.h"
#include "testkit/testkit.h"
#include "ui/res_tables.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace tk = qx::testkit;

namespace {

class HexEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"hex", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(hex.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(0, 0, 380, 100), &host, 1010));
        hex.SetAdrSize(4);
        hex.SetShowAddress(TRUE);
        hex.SetShowAscii(TRUE);
        hex.SetBytesPerRow(8);
        std::vector<BYTE> bytes(40);
        std::iota(bytes.begin(), bytes.end(), 0);
        hex.SetData(bytes.data(), (UINT)bytes.size());
        tk::Pump();
    }
    std::vector<BYTE> Data() {
        std::vector<BYTE> out(hex.GetDataSize() + 4, 0xEE);
        out.resize(hex.GetData(out.data(), (UINT)out.size()));
        return out;
    }
    // Clicks the middle of a digit (or, with ascii, a character) of a byte.
    void ClickByte(UINT i, bool low = false, bool ascii = false) {
        CPoint p = ascii ? hex.AsciiCellPos(i) : hex.HexCellPos(i, low);
        ASSERT_TRUE(tk::ClickAt(hex.m_hWnd, p.x + 2, p.y + 3));
    }
    CWnd host;
    CHexEditBase hex;
};

TEST_F(HexEditTest, TypedNibblesAndCharactersChangeTheData) {
    ClickByte(3);
    tk::TypeText(u"a5");   // both nibbles of byte 3, then on to byte 4
    tk::TypeText(u"7");    // high nibble of byte 4 (was 04)
    tk::TypeText(u"xg ");  // not hex digits: ignored
    ClickByte(9, true);    // second digit of byte 9 (was 09)
    tk::TypeText(u"F");
    ClickByte(12, false, true); // the character column
    tk::TypeText(u"Hi");
    auto d = Data();
    ASSERT_EQ(d.size(), 40u);
    EXPECT_EQ(d[3], 0xA5);
    EXPECT_EQ(d[4], 0x74);
    EXPECT_EQ(d[9], 0x0F);
    EXPECT_EQ(d[12], 'H');
    EXPECT_EQ(d[13], 'i');
    EXPECT_EQ(d[5], 5);
    EXPECT_EQ(d[14], 14);
    // Typing at the last digit of the data stays there: "3" replaces "2".
    ClickByte(39);
    tk::TypeText(u"123");
    d = Data();
    EXPECT_EQ(d.size(), 40u);
    EXPECT_EQ(d[39], 0x13);
    // A short buffer gets what fits; none gets nothing.
    BYTE two[2] = {};
    EXPECT_EQ(hex.GetData(two, 2), 2u);
    EXPECT_EQ(hex.GetData(nullptr, 10), 0u);
}

TEST_F(HexEditTest, ReadonlyIgnoresTyping) {
    hex.SetReadonly(TRUE);
    ClickByte(2);
    tk::TypeText(u"ff");
    EXPECT_EQ(Data()[2], 2);
    hex.SetReadonly(FALSE);
    ClickByte(2);
    tk::TypeText(u"ff");
    EXPECT_EQ(Data()[2], 0xFF);
}

TEST_F(HexEditTest, KeyboardAndMouseSelect) {
    UINT a, b;
    ClickByte(10);
    tk::PressKey(VK_RIGHT, tk::kShift);
    tk::PressKey(VK_RIGHT, tk::kShift);
    tk::PressKey(VK_DOWN, tk::kShift);
    hex.GetSel(a, b);
    EXPECT_EQ(a, 10u);
    EXPECT_EQ(b, 21u); // bytes 10 to 20
    tk::PressKey(VK_LEFT);
    hex.GetSel(a, b);
    EXPECT_EQ(a, b);
    // Drag from byte 2 to byte 5.
    CPoint p = hex.HexCellPos(2, FALSE), q = hex.HexCellPos(5, FALSE);
    hex.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x + 2, p.y + 3));
    hex.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(q.x + 2, q.y + 3));
    hex.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(q.x + 2, q.y + 3));
    hex.GetSel(a, b);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 6u);
    // Selected bytes are drawn in the highlight colour.
    tk::Pump();
    CPoint s = hex.HexCellPos(3, FALSE);
    EXPECT_EQ(tk::PixelAt(host.m_hWnd, s.x + 1, s.y + 1), ::GetSysColor(COLOR_HIGHLIGHT));
    CPoint n = hex.HexCellPos(7, FALSE);
    EXPECT_NE(tk::PixelAt(host.m_hWnd, n.x + 1, n.y + 1), ::GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(HexEditTest, ScrollsToTheCaretAndByScrollBar) {
    hex.MoveWindow(0, 0, 380, 50); // fewer rows than the data has
    tk::Pump();
    ClickByte(0);
    EXPECT_EQ(hex.GetTopRow(), 0u);
    tk::PressKey(VK_END, tk::kCtrl); // last byte, row 4, below the visible rows
    EXPECT_EQ(hex.GetCaretPos(), 39u);
    EXPECT_GT(hex.GetTopRow(), 0u);
    UINT top = hex.GetTopRow();
    EXPECT_LE(top, 4u);
    hex.SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(hex.GetTopRow(), 0u);
    hex.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(hex.GetTopRow(), top); // never past the last full page
    // Typing after scrolling goes to the byte clicked on screen.
    CPoint p = hex.HexCellPos(32, FALSE);
    ASSERT_GE(p.y, 0);
    ASSERT_TRUE(tk::ClickAt(hex.m_hWnd, p.x + 2, p.y + 3));
    tk::TypeText(u"ab");
    EXPECT_EQ(Data()[32], 0xAB);
}

enum { IDD_HEXPAGE = 4300, IDC_HEX = 1010 };
const qx::DialogItem kHexItems[] = {
    qx::Control(u"", IDC_HEX, HEXEDIT_CLASSNAME, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 10, 200, 60),
};
const qx::DialogTemplate kHexPage{
    .style = WS_POPUP | WS_VISIBLE, .cx = 220, .cy = 90, .caption = u"page", .items = kHexItems};
QX_DIALOG(IDD_HEXPAGE, kHexPage);

TEST(HexEditTemplate, TemplateControlIsBoundAndEmptyDataIsHarmless) {
    CHexEditBase hex; // registers the window class the template names
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_HEXPAGE));
    ASSERT_TRUE(hex.SubclassDlgItem(IDC_HEX, &dlg));
    hex.SetData(nullptr, 0);
    tk::Click(hex.m_hWnd);
    tk::TypeText(u"12");
    tk::PressKey(VK_DOWN);
    EXPECT_EQ(hex.GetDataSize(), 0u);
    const BYTE one[] = {0x5A};
    hex.SetData(one, 1);
    tk::Click(hex.m_hWnd);
    CPoint p = hex.HexCellPos(0, FALSE);
    ASSERT_TRUE(tk::ClickAt(hex.m_hWnd, p.x + 2, p.y + 3));
    tk::TypeText(u"c");
    BYTE out = 0;
    EXPECT_EQ(hex.GetData(&out, 1), 1u);
    EXPECT_EQ(out, 0xCA);
    dlg.DestroyWindow();
}

} // namespace
