// The frame's graph tool bar and the trace documents it reads: documents
// opened from files bound to the bar's slots as their views bind them,
// closing one that the bar holds, and the graph's CSV export command.
#include "resource.h"
#include "trace_fixture.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

#include <fstream>

using namespace trace_test;

namespace graphbar_test {

namespace {

class GraphBarTest : public TraceFixture {
protected:
    CTraceMDIDoc* OpenTrace(const char* name, const std::vector<trace_files::Rec>& records) {
        const fs::path path = root_ / name;
        if (!trace_files::Write(path, records)) return nullptr;
        return dynamic_cast<CTraceMDIDoc*>(app_->OpenDocumentFile(WinPath(path).c_str()));
    }
    static int SlotOf(const CGraphTbDlg& bar, CGraphTraceSource* doc) {
        for (int i = 0; i < CGraphTbDlg::kSlots; ++i)
            if (bar.m_pDoc[i] == doc) return i;
        return -1;
    }
};

TEST_F(GraphBarTest, DocumentsReadThroughTheBarsInterfaceAndLeaveItsSlotsWhenClosed) {
    ASSERT_TRUE(Start());
    CGraphTbDlg& bar = Frame()->GraphDialog();
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    ASSERT_NE(bar.m_wndGraph.GetSafeHwnd(), nullptr);

    CTraceMDIDoc* first = OpenTrace("first.qtf", {{STRACE_DCH_TN, {1, 2, 3}}, {STRACE_DCH_NT, {4}}});
    CTraceMDIDoc* second = OpenTrace("second.qtf", {{STRACE_DCH_TN, {9}}});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    // The graph code sees the document only through its interface.
    CGraphTraceSource* source = first;
    EXPECT_EQ(source->GetRecordCount(), 2u);
    EXPECT_FALSE(source->IsLive());
    EXPECT_EQ(source->GetTitle(), first->CDocument::GetTitle());
    _STRACE rec{};
    ASSERT_TRUE(source->ReadRecord(1, &rec, sizeof rec));
    EXPECT_EQ(rec.bType, STRACE_DCH_NT);
    EXPECT_EQ(rec.wLen, 1);
    EXPECT_EQ(rec.abData[0], 4);
    EXPECT_FALSE(source->ReadRecord(2, &rec, sizeof rec));

    bar.SetActiveTrace(first, nullptr, nullptr);
    bar.SetActiveTrace(second, nullptr, nullptr);
    const int firstSlot = SlotOf(bar, first), secondSlot = SlotOf(bar, second);
    ASSERT_GE(firstSlot, 0);
    ASSERT_GE(secondSlot, 0);
    EXPECT_EQ(bar.m_nCurSlot, secondSlot);

    // A background trace closing empties its slot and keeps the current one.
    first->OnCloseDocument();
    EXPECT_EQ(bar.m_pDoc[firstSlot], nullptr);
    EXPECT_EQ(bar.m_nCurSlot, secondSlot);
    EXPECT_EQ(bar.m_pDoc[secondSlot], static_cast<CGraphTraceSource*>(second));

    second->OnCloseDocument();
    EXPECT_EQ(SlotOf(bar, second), -1);
    EXPECT_EQ(bar.m_nCurSlot, -1);
}

// A Sarnic BERT start record (51 data bytes, format version 2).
trace_files::Rec BertStart() {
    trace_files::Rec r{0xCC, std::vector<BYTE>(51, 0)};
    r.data[1] = 2;
    r.time = TRACE_TIME{};
    SYSTEMTIME st{};
    st.wYear = 2026;
    st.wMonth = 3;
    st.wDay = 2;
    st.wHour = 8;
    PackTraceTime(&r.time, st);
    return r;
}

TEST_F(GraphBarTest, TheCsvCommandExportsTheShownGraphWhileTheBarIsVisible) {
    ASSERT_TRUE(Start());
    const HWND frame = Frame()->m_hWnd;
    CGraphTbDlg& bar = Frame()->GraphDialog();
    CTraceMDIDoc* doc = OpenTrace("bert.qtf", {{STRACE_DCH_TN, {1}}, BertStart()});
    ASSERT_NE(doc, nullptr);
    bar.m_Selection.nFlag[0] = 1;
    bar.SetActiveTrace(doc, nullptr, nullptr);

    if (Frame()->GraphBar().IsVisible()) {
        ASSERT_TRUE(qx::testkit::ChooseMenu(frame, ID_BAR_GRAPH));
    }
    EXPECT_FALSE(qx::testkit::ChooseMenu(frame, ID_EXPORT_GRAPH_CSV)) << "greyed with the bar hidden";
    ASSERT_TRUE(qx::testkit::ChooseMenu(frame, ID_BAR_GRAPH));

    const fs::path csv = root_ / "bert.csv";
    qx::testkit::OnNextModal([&csv](HWND dlg) {
        ::SetDlgItemTextW(dlg, edt1, WinPath(csv).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    ASSERT_TRUE(qx::testkit::ChooseMenu(frame, ID_EXPORT_GRAPH_CSV));
    std::ifstream in(csv, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string expected;
    for (char c :
         std::string("No;Date/Time;Bit Error;Crc Error;E-Bit Count;Code Error;Frame Error;Signal;CRC4;FAS;"
                     "A-Bit;AIS\n1;2.3.2026 8:0:0;0;0;0;0;0;0;0;0;0;0\n"))
        expected += {c, '\0'};
    EXPECT_EQ(bytes, expected);
}

TEST_F(GraphBarTest, TheTraceTableFeedsTheVisibleBarAndItsResetRestartsTheGraph) {
    ASSERT_TRUE(Start());
    CGraphTbDlg& bar = Frame()->GraphDialog();
    // BERT records at 1 and 3, none after 3.
    CTraceMDIDoc* doc = OpenTrace(
        "feed.qtf",
        {{STRACE_DCH_TN, {1}}, BertStart(), {STRACE_DCH_TN, {2}}, BertStart(), {STRACE_DCH_NT, {3}}});
    ASSERT_NE(doc, nullptr);
    qx::testkit::Pump();
    CTraceMDIView* view = doc->FirstTableView();
    ASSERT_NE(view, nullptr);
    // Activating the trace window bound the trace with its panes.
    const int slot = bar.m_nCurSlot;
    ASSERT_GE(slot, 0);
    EXPECT_EQ(bar.m_pDoc[slot], static_cast<CGraphTraceSource*>(doc));
    EXPECT_EQ(bar.m_pTableView[slot], static_cast<CGraphTableTarget*>(view));
    EXPECT_EQ(bar.m_pDecodeView[slot], static_cast<CGraphDecodeTarget*>(view->DecodePane()));
    EXPECT_EQ(bar.m_nTaken[slot], 0u) << "no selection: nothing taken";

    bar.m_Selection.nFlag[0] = 1;
    Frame()->ShowControlBar(&Frame()->GraphBar(), FALSE, FALSE);
    qx::testkit::Pump();
    view->BuildTable(TRUE, TRUE);
    EXPECT_EQ(bar.m_nTaken[slot], 0u) << "a hidden bar is not fed";

    Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
    qx::testkit::Pump();
    view->BuildTable(TRUE, TRUE);
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return !view->IsFeedingGraphs(); }, 20000));
    EXPECT_EQ(bar.m_nTaken[slot], 4u) << "the table handed the bar its BERT records";

    // A reset starts the graph again from the trace.
    view->ResetContents();
    EXPECT_EQ(bar.m_nCurSlot, slot);
    EXPECT_EQ(bar.m_wndGraph.m_nKind, (int)kGraphSarnic);
    EXPECT_EQ(bar.m_nTaken[slot], doc->GetRecordCount());
}

} // namespace

} // namespace graphbar_test
