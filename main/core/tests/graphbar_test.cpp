// The frame's graph tool bar and the trace documents it reads: documents
// opened from files bound to the bar's slots as their views bind them,
// closing one that the bar holds, the graph's CSV export command, printing
// the graph from a trace window and closing one of two windows of a trace.
#include "childfrm.h"
#include "decoderesource.h"
#include "graphsarnicdata.h"
#include "resource.h"
#include "trace_print_fixture.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

#include <fstream>
#include <optional>

using namespace trace_test;

namespace graphbar_test {

namespace {

// The frame's menu has the command, and it is greyed when the user opens
// the menus to choose it.
::testing::AssertionResult Greyed(HWND frame, UINT id) {
    if (::GetMenuState(::GetMenu(frame), id, MF_BYCOMMAND) == UINT(-1))
        return ::testing::AssertionFailure() << "the menu has no such item";
    if (qx::testkit::ChooseMenu(frame, id)) return ::testing::AssertionFailure() << "it was chosen";
    if (!(::GetMenuState(::GetMenu(frame), id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)))
        return ::testing::AssertionFailure() << "the item itself is not greyed";
    return ::testing::AssertionSuccess();
}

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
    EXPECT_TRUE(Greyed(frame, ID_EXPORT_GRAPH_CSV)) << "with the bar hidden";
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

// A graph without samples has nothing to export: the command is greyed
// while the bar shows it, as the trace holds no measurement yet.
TEST_F(GraphBarTest, TheCsvCommandIsGreyedWhileTheGraphHoldsNoSamples) {
    ASSERT_TRUE(Start());
    const HWND frame = Frame()->m_hWnd;
    CGraphTbDlg& bar = Frame()->GraphDialog();
    CTraceMDIDoc* doc = OpenTrace("empty.qtf", {{STRACE_DCH_TN, {1}}, {STRACE_DCH_NT, {2}}});
    ASSERT_NE(doc, nullptr);
    bar.m_Selection.nFlag[0] = 1;
    bar.SetActiveTrace(doc, nullptr, nullptr);
    if (!Frame()->GraphBar().IsVisible()) {
        ASSERT_TRUE(qx::testkit::ChooseMenu(frame, ID_BAR_GRAPH));
    }
    ASSERT_TRUE(Frame()->GraphBar().IsVisible());
    EXPECT_TRUE(Greyed(frame, ID_EXPORT_GRAPH_CSV)) << "without samples";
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

// Printing through the trace window's print dialog, onto a PDF file.
class GraphBarPrint : public GraphBarTest {
protected:
    void SetUp() override {
        GraphBarTest::SetUp();
        if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing";
        pdfOnly_.emplace(root_);
    }
    void TearDown() override {
        pdfOnly_.reset();
        GraphBarTest::TearDown();
    }
    struct Printed {
        bool graphOffered = false; // "Imprimer Graphe" enabled
        std::string text;          // the PDF's text, empty without one
    };
    // The print command of the table view; the dialog prints to pdf with the
    // graph chosen when it is offered, else it is cancelled.
    Printed PrintGraph(CTraceMDIView* view, const fs::path& pdf) {
        Printed out;
        qx::testkit::OnNextModal([&](HWND dlg) {
            HWND graph = FindInPanel(dlg, IDC_PRINT_GRAPH);
            out.graphOffered = graph && ::IsWindowEnabled(graph);
            if (!out.graphOffered) {
                qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
                return;
            }
            qx::testkit::Click(graph);
            ::SetDlgItemTextW(dlg, 0x0483 /* the PDF file's name */, WinPath(pdf).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        qx::testkit::Pump();
        if (fs::exists(pdf)) qx::testkit::RunProgram({"pdftotext", "-layout", pdf.string(), "-"}, out.text);
        return out;
    }
    // Clicks into the middle of the first graph's plot.
    static bool ClickIntoGraph(CGraphTbDlg& bar) {
        CGraphWnd& wnd = bar.m_wndGraph;
        wnd.Invalidate(TRUE);
        wnd.UpdateWindow();
        qx::testkit::Pump();
        if (!wnd.m_pCurCtrl || wnd.m_pCurCtrl->m_pSeriesList->IsEmpty()) {
            ADD_FAILURE() << "no graph: kind " << wnd.m_nKind << " slot " << bar.m_nCurSlot;
            return false;
        }
        const CGraphSeries& s = *wnd.m_pCurCtrl->m_pSeriesList->GetHead();
        // The button's messages themselves: the bar may lie outside the
        // headless screen, where no click lands.
        const LPARAM at =
            MAKELPARAM(s.m_nLeft + wnd.m_pCurCtrl->m_nPlotWidth / 2, s.m_nBottom - s.m_nPlotHeight / 2);
        wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        wnd.SendMessage(WM_LBUTTONUP, 0, at);
        qx::testkit::Pump();
        return true;
    }
    std::optional<PdfOnlyPrinting> pdfOnly_;
};

TEST_F(GraphBarPrint, TheGraphPrintsFromTheTraceWindowWhileTheBarIsVisible) {
    ASSERT_TRUE(Start());
    CGraphTbDlg& bar = Frame()->GraphDialog();
    CTraceMDIDoc* doc = OpenTrace("bert.qtf", BertRun(20));
    ASSERT_NE(doc, nullptr);
    qx::testkit::Pump();
    CTraceMDIView* view = doc->FirstTableView();
    ASSERT_NE(view, nullptr);
    bar.m_Selection.nFlag[0] = 1; // bit errors
    bar.m_Selection.nFlag[1] = 1; // CRC errors
    bar.SetActiveTrace(doc, nullptr, nullptr);
    ASSERT_EQ(bar.m_wndGraph.m_nKind, (int)kGraphSarnic);

    const fs::path hiddenPdf = root_ / "hidden.pdf";
    Frame()->ShowControlBar(&Frame()->GraphBar(), FALSE, FALSE);
    qx::testkit::Pump();
    EXPECT_FALSE(PrintGraph(view, hiddenPdf).graphOffered) << "no graph to print with the bar hidden";
    EXPECT_FALSE(fs::exists(hiddenPdf));

    Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
    qx::testkit::Pump();
    const fs::path pdf = root_ / "graph.pdf";
    const Printed printed = PrintGraph(view, pdf);
    ASSERT_TRUE(printed.graphOffered);
    ASSERT_FALSE(printed.text.empty()) << "no PDF written";
    const std::string title = qx::ToUtf8(std::u16string(doc->CDocument::GetTitle()));
    EXPECT_NE(printed.text.find(title + " / "), std::string::npos) << "the trace's title in the footer\n"
                                                                   << printed.text;
    EXPECT_NE(printed.text.find("Bitfehler"), std::string::npos) << printed.text;
    EXPECT_NE(printed.text.find("CRC"), std::string::npos) << printed.text;
    EXPECT_NE(printed.text.find("-1-"), std::string::npos) << printed.text;
    EXPECT_EQ(printed.text.find("Trame"), std::string::npos) << "the graph, not the table";
    std::string info;
    qx::testkit::RunProgram({"pdfinfo", pdf.string()}, info);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
}

TEST_F(GraphBarPrint, ClosingTheWindowTheBarHoldsHandsItTheTracesOtherWindow) {
    ASSERT_TRUE(Start());
    CGraphTbDlg& bar = Frame()->GraphDialog();
    CTraceMDIDoc* doc = OpenTrace("two.qtf", BertRun(20));
    ASSERT_NE(doc, nullptr);
    qx::testkit::Pump();
    CTraceMDIView* first = doc->FirstTableView();
    ASSERT_NE(first, nullptr);
    CChildFrame* firstFrame = first->TraceWindow();
    ASSERT_NE(firstFrame, nullptr);
    Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
    bar.m_Selection.nFlag[0] = 1;
    bar.SetActiveTrace(doc, nullptr, nullptr);

    // Window > New Window: a second trace window of the same trace.
    Frame()->SendMessage(WM_COMMAND, ID_WINDOW_NEW);
    qx::testkit::Pump();
    auto* secondFrame = dynamic_cast<CChildFrame*>(Frame()->MDIGetActive());
    ASSERT_NE(secondFrame, nullptr);
    ASSERT_NE(secondFrame, firstFrame);
    CTraceMDIView* second = secondFrame->SplitView().TableView();
    CTraceRichEditView* secondPane = secondFrame->SplitView().DecodeView();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(secondPane, nullptr);
    const int slot = bar.m_nCurSlot;
    ASSERT_GE(slot, 0);
    ASSERT_EQ(bar.m_pTableView[slot], static_cast<CGraphTableTarget*>(first)) << "the slot keeps its views";
    ASSERT_EQ(bar.m_wndGraph.m_nKind, (int)kGraphSarnic);

    firstFrame->SendMessage(WM_CLOSE);
    qx::testkit::Pump();
    ASSERT_EQ(Traces().size(), 1u) << "the trace stays open in its other window";
    EXPECT_EQ(bar.m_pDoc[slot], static_cast<CGraphTraceSource*>(doc));
    EXPECT_EQ(bar.m_pTableView[slot], static_cast<CGraphTableTarget*>(second));
    EXPECT_EQ(bar.m_pDecodeView[slot], static_cast<CGraphDecodeTarget*>(secondPane));

    // A click into the graph selects its record in the remaining window.
    secondPane->ClearDecode();
    ASSERT_TRUE(ClickIntoGraph(bar));
    const UINT shown = secondPane->GetShownRecord();
    ASSERT_NE(shown, CTraceRichEditView::kNoRecord);
    _STRACE rec{};
    ASSERT_TRUE(doc->ReadRecord(shown, &rec, sizeof rec));
    EXPECT_EQ(rec.bType, sarnic::kRecordType);
    EXPECT_EQ(second->GetFocusCell().row, int(shown) + 1);

    const Printed printed = PrintGraph(second, root_ / "two.pdf");
    ASSERT_TRUE(printed.graphOffered);
    EXPECT_NE(printed.text.find("Bitfehler"), std::string::npos) << printed.text;
    EXPECT_NE(printed.text.find("-1-"), std::string::npos) << printed.text;
}

} // namespace

} // namespace graphbar_test
