// The decode pane, the decode window, the search and printing in the
// started program: the pane's RTF, manual input, the search dialog opened
// from a table view, the decode window of the selected row.
#include "decode_fixture.h"
#include "decoderesource.h"
#include "mainfrm.h"
#include "searchdlg.h"
#include "traceview_fixture.h"
#include "traceviewadapters.h"
#include "traceviewids.h"

#include "testkit/testkit.h"
#include "ui/commdlg.h"

#include <gtest/gtest.h>

#include <functional>

namespace decode_pane_test {
namespace {

using namespace traceview_test;
namespace kit = qx::testkit;

class DecodePaneTest : public TraceViewFixture {
protected:
    void SetUp() override {
        TraceViewFixture::SetUp();
        ASSERT_TRUE(Start());
    }
    std::string PaneText() {
        CString text;
        Pane()->GetWindowText(text);
        return qx::ToAnsi((LPCWSTR)text);
    }
};

TEST_F(DecodePaneTest, ThePaneShowsTheEntriesAsRtf) {
    std::vector<trace_files::Rec> recs = MixedRecords(8);
    CTraceMDIView* view = OpenTrace(recs);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Pane()->ShowRecord(0));
    const CDecodeBuffer& out = Pane()->Output();
    EXPECT_EQ(PaneText(), DecodeEntriesToText(out.m_pData, out.m_dwUsed));
    EXPECT_NE(PaneText().find("SETUP"), std::string::npos);
    // Forgetting the record leaves the empty stream's text.
    Pane()->ClearDecode();
    EXPECT_EQ(PaneText(), " \r\n");
}

TEST_F(DecodePaneTest, ManualInputIsShownAsTheManualDevice) {
    CTraceMDIView* view = OpenTrace(MixedRecords(3));
    ASSERT_NE(view, nullptr);
    kit::OnNextModal([](HWND dlg) {
        SetDlgItemTextW(dlg, IDC_MANUAL_TEXT, u"02 01 00 00 08 01 05 05");
        SendMessageW(GetDlgItem(dlg, IDC_MANUAL_UN), BM_CLICK, 0, 0);
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    Pane()->SendMessage(WM_COMMAND, ID_DECODE_MANUAL_INPUT);
    kit::Pump();
    EXPECT_NE(PaneText().find("Manual Input"), std::string::npos);
    EXPECT_NE(PaneText().find("SETUP"), std::string::npos);
    EXPECT_TRUE(kit::TakeProblems().empty());
}

TEST_F(DecodePaneTest, TheSearchDialogFindsTextsOfTheTable) {
    CTraceMDIView* view = OpenTrace(MixedRecords(24));
    ASSERT_NE(view, nullptr);
    Frame()->SendMessage(WM_SEARCH_TARGET, (WPARAM)view, 1);
    CTraceSearch* search = Frame()->SearchDialog();
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(search->IsWindowVisible());
    HWND dlg = search->GetSafeHwnd();
    SetDlgItemTextW(dlg, IDC_SEARCH_TEXT, u"CONNECT");
    SendMessageW(GetDlgItem(dlg, IDC_SEARCH_NEXT), BM_CLICK, 0, 0);
    kit::Pump();
    // Record 1 (row 2) is the first CONNECT; the pane shows it.
    EXPECT_EQ(view->LastSelectedRow(), 2);
    EXPECT_NE(PaneText().find("CONNECT"), std::string::npos);
    SendMessageW(GetDlgItem(dlg, IDC_SEARCH_NEXT), BM_CLICK, 0, 0);
    kit::Pump();
    EXPECT_EQ(view->LastSelectedRow(), 10);
    SendMessageW(GetDlgItem(dlg, IDC_SEARCH_CLOSE), BM_CLICK, 0, 0);
    EXPECT_FALSE(search->IsWindowVisible());
}

TEST_F(DecodePaneTest, TheDecodeWindowOpensAtTheSelectedRow) {
    CTraceMDIView* view = OpenTrace(MixedRecords(4));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SelectTraceViewRow(*view, 4, 1));
    kit::Pump();
    ASSERT_EQ(view->LastSelectedRow(), 4);
    bool nextDisabled = false, previousEnabled = false;
    std::string text;
    kit::OnNextModal([&](HWND dlg) {
        nextDisabled = !IsWindowEnabled(GetDlgItem(dlg, IDC_DECODE_NEXT));
        previousEnabled = IsWindowEnabled(GetDlgItem(dlg, IDC_DECODE_PREVIOUS));
        text = qx::ToAnsi(kit::Text(GetDlgItem(dlg, IDC_DECODE_TEXT)));
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    view->SendMessage(WM_COMMAND, ID_DECODE_WINDOW);
    EXPECT_TRUE(nextDisabled);
    EXPECT_TRUE(previousEnabled);
    EXPECT_NE(text.find("Schicht-1"), std::string::npos) << "record 3 is a layer-1 record";
    EXPECT_TRUE(kit::TakeProblems().empty());
}

// The export of decodings asks for its file in the traces' folder, also
// after another dialog moved the working folder elsewhere.
TEST_F(DecodePaneTest, TheExportAsksInTheTracesFolder) {
    CTraceMDIView* view = OpenTrace(MixedRecords(3));
    ASSERT_NE(view, nullptr);
    const std::filesystem::path traces = root_ / "traces", filters = root_ / "filters";
    std::filesystem::create_directories(traces);
    std::filesystem::create_directories(filters);
    app_->m_strQtfDir = startup_test::WinPath(traces).c_str();
    std::filesystem::current_path(filters);
    std::u16string lookIn;
    kit::OnNextModal([&](HWND dlg) {
        lookIn = kit::Text(::GetDlgItem(dlg, cmb2));
        kit::Click(::GetDlgItem(dlg, IDCANCEL));
    });
    child_->SendMessage(WM_COMMAND, ID_EXPORT_TRACE_DATA);
    EXPECT_EQ(lookIn, qx::FromUtf8(traces.string()));
}

// The protocol chosen for the active trace, through the menu commands or
// the protocol bar's combo box, is the one the pane shows the selected
// record in, at once; the menu's radio and the combo box follow.
TEST_F(DecodePaneTest, TheProtocolChoiceRedecodesTheSelectedRecordAtOnce) {
    CTraceMDIView* view = OpenTrace(MixedRecords(4));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(SelectTraceViewRow(*view, 2, 1));
    kit::Pump();
    ASSERT_EQ(Pane()->CurrentRecord(), 1u);
    const std::string isdn = "ISDN-D-Kanal", v5 = "V5.1/V5.2 C channel";
    const int isdnColumns = view->GetColumnCount();
    ASSERT_NE(PaneText().find(isdn), std::string::npos) << PaneText();
    CComboBox& combo = Frame()->ProtocolBar().m_combo;
    HMENU menu = ::GetSubMenu(::GetMenu(Frame()->m_hWnd), 2);
    auto radio = [&](UINT id) {
        Frame()->SendMessage(WM_INITMENUPOPUP, (WPARAM)menu, 2);
        return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    };
    struct Choice {
        const char* how;
        std::function<void()> choose;
        BYTE protocol;
    };
    const Choice choices[] = {
        {"menu: V5", [&] { Frame()->SendMessage(WM_COMMAND, ID_PROTOCOL_V5); }, 1},
        {"menu: ISDN", [&] { Frame()->SendMessage(WM_COMMAND, ID_PROTOCOL_ISDN); }, 0},
        // The combo box as the keyboard works it: its own notification.
        {"combo: down to V5", [&] { combo.SendMessage(WM_KEYDOWN, VK_DOWN); }, 1},
        {"combo: up to ISDN", [&] { combo.SendMessage(WM_KEYDOWN, VK_UP); }, 0},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.how);
        c.choose();
        // No message loop in between: the pane has its new text already.
        EXPECT_EQ(child_->m_byProtocol, c.protocol);
        EXPECT_NE(PaneText().find(c.protocol ? v5 : isdn), std::string::npos) << PaneText();
        EXPECT_EQ(PaneText().find(c.protocol ? isdn : v5), std::string::npos) << PaneText();
        EXPECT_EQ(Pane()->CurrentRecord(), 1u) << "the same record";
        EXPECT_EQ(view->GetSelectedCellRange().GetMinRow(), 2) << "the same row";
        // The table has the protocol's columns (two more for V5).
        EXPECT_EQ(view->GetColumnCount(), isdnColumns + 2 * c.protocol);
        EXPECT_EQ(view->GetRowCount(), 5);
        EXPECT_EQ(Frame()->ProtocolBar().GetProtocol(), c.protocol);
        EXPECT_EQ(radio(ID_PROTOCOL_V5), c.protocol == 1);
        EXPECT_EQ(radio(ID_PROTOCOL_ISDN), c.protocol == 0);
    }
}

} // namespace
} // namespace decode_pane_test
