// The graph tool bar against real trace files: trace slots, the selection's
// start scan, record intake, buttons, sizing, export and the mouse.
#include "graph_test_host.h"
#include "graph_trace_fixture.h"

#include "graphstrings.h"

#include "gdi/gdi_qx.h"

#include <afxext.h>

namespace graphtest {
namespace {

class GraphBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            host.CreateEx(0, AFX_WND, u"frame", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 300, nullptr, nullptr));
        ASSERT_TRUE(bar.Create(CGraphTbDlg::IDD, &host));
        bar.ShowWindow(SW_SHOW);
        const BYTE types[] = {0xCC, 0xE7, 0xF1, 0xE5};
        for (int f = 0; f < CGraphWnd::kFamilyCount; ++f) {
            auto family = std::make_unique<TestFamily>(types[f]);
            families[f] = family.get();
            bar.m_wndGraph.SetFamily((CGraphWnd::Family)f, std::move(family));
        }
        tk::Pump();
    }
    void TearDown() override {
        if (bar.m_hWnd) bar.DestroyWindow();
        if (host.m_hWnd) host.DestroyWindow();
    }
    TestFamily& Sarnic() { return *families[CGraphWnd::kSarnic]; }
    TestFamily& Xdsl() { return *families[CGraphWnd::kXdsl]; }
    TestFamily& L1() { return *families[CGraphWnd::kL1]; }
    // A trace whose records 0 to n - 1 are all of one type.
    std::unique_ptr<QtfTrace> Trace(const char* name, BYTE type, int n) {
        auto t = std::make_unique<QtfTrace>(name);
        EXPECT_TRUE(t->Opened());
        for (int i = 0; i < n; ++i)
            t->Append(type, {(BYTE)(10 + i), 0, 0, 1});
        return t;
    }
    void Select(int flag) { bar.m_Selection.nFlag[flag] = 1; }

    CWnd host;
    CGraphTbDlg bar;
    TestFamily* families[CGraphWnd::kFamilyCount] = {};
    TableStub table;
    DecodeStub decode;
};

TEST_F(GraphBar, SlotsAreReusedAndAFifthTraceGetsNone) {
    std::unique_ptr<QtfTrace> t[5];
    for (int i = 0; i < 5; ++i)
        t[i] = Trace("slot", 0xCC, 3);
    TableStub tables[5];
    for (int i = 0; i < 4; ++i) {
        bar.SetActiveTrace(t[i].get(), &tables[i], &decode);
        EXPECT_EQ(bar.m_nCurSlot, i);
    }
    bar.SetActiveTrace(t[4].get(), &tables[4], &decode);
    EXPECT_EQ(bar.m_nCurSlot, 3) << "the fifth trace gets no slot; the fourth stays";
    TableStub other;
    bar.SetActiveTrace(t[1].get(), &other, &decode);
    EXPECT_EQ(bar.m_nCurSlot, 1);
    EXPECT_EQ(bar.m_pTableView[1], &tables[1]) << "a known trace keeps its views";

    // Closing a background trace leaves the shown one alone.
    Select(0);
    bar.SetActiveTrace(t[1].get(), &tables[1], &decode);
    ASSERT_EQ(Sarnic().inits.size(), 1u);
    const int clears = Sarnic().clears;
    bar.ReleaseActiveTrace(t[2].get());
    EXPECT_EQ(bar.m_pDoc[2], nullptr);
    EXPECT_EQ(bar.m_nCurSlot, 1);
    EXPECT_EQ(Sarnic().clears, clears);
    EXPECT_FALSE(bar.m_Selection.nFlag[0] == 0) << "slot 0 still holds a trace";
    // A new trace takes the emptied slot; a view's reset of a background
    // trace does nothing.
    bar.SetActiveTrace(t[4].get(), &tables[4], &decode);
    EXPECT_EQ(bar.m_nCurSlot, 2);
    bar.SetActiveTrace(t[1].get(), &tables[1], &decode, FALSE);
    EXPECT_EQ(bar.m_nCurSlot, 2);
    // Closing the current trace clears the graph; the selection goes once slot 0 is empty.
    bar.ReleaseActiveTrace(t[4].get());
    EXPECT_EQ(bar.m_nCurSlot, -1);
    EXPECT_GT(Sarnic().clears, clears);
    bar.ReleaseActiveTrace(t[0].get());
    EXPECT_EQ(bar.m_Selection.nFlag[0], 0);
}

TEST_F(GraphBar, NothingSelectedReadsNothing) {
    auto t = Trace("empty", 0xCC, 5);
    bar.SetActiveTrace(t.get(), &table, &decode);
    const int reads = t->reads;
    EXPECT_TRUE(bar.OnTraceRecord(4, t.get()));
    EXPECT_EQ(t->reads, reads);
    EXPECT_TRUE(Sarnic().inits.empty());
}

TEST_F(GraphBar, TheStartScanSkipsWhatCannotStartAGraph) {
    struct Case {
        const char* name;
        std::vector<std::pair<BYTE, std::vector<BYTE>>> records;
        int flag;
        int startedAt; // -1: no graph, selection cleared
        int family;
    } cases[] = {
        {"one record", {{0xCC, {1}}}, 0, -1, CGraphWnd::kSarnic},
        {"record 0 never starts", {{0xCC, {1}}, {0x10, {1}}}, 0, -1, CGraphWnd::kSarnic},
        {"unwanted type", {{0x10, {1}}, {0xCC, {1}}, {0xE7, {1}}}, 0, 1, CGraphWnd::kSarnic},
        {"layer-1 byte 3",
         {{0x10, {}}, {0xF1, {1, 1, 1}}, {0xF1, {1, 1, 1, 0}}, {0xF1, {1, 1, 1, 1}}},
         5,
         3,
         CGraphWnd::kL1},
        {"xDSL flag", {{0x10, {}}, {0xCC, {1}}, {0xE7, {1}}}, 244, 2, CGraphWnd::kXdsl},
    };
    for (const bool bulk : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bulk ? ", in blocks" : ", one by one"));
            QtfTrace t(c.name);
            t.bulk = bulk;
            for (const auto& [type, data] : c.records)
                t.Append(type, data);
            for (TestFamily* f : families)
                f->inits.clear();
            bar.m_Selection = GRAPH_SIGNAL_SELECTION{};
            Select(c.flag);
            bar.SetActiveTrace(&t, &table, &decode);
            if (c.startedAt < 0) {
                for (TestFamily* f : families)
                    EXPECT_TRUE(f->inits.empty());
                EXPECT_TRUE(IsSelectionEmpty(bar.m_Selection));
            } else {
                EXPECT_EQ(families[c.family]->inits, std::vector<int>{c.startedAt});
                EXPECT_FALSE(IsSelectionEmpty(bar.m_Selection));
            }
            bar.ReleaseActiveTrace(&t);
        }
}

TEST_F(GraphBar, AStartScanOfATraceFileReadsItInBlocks) {
    // ReadRecord calls of the scan to a start at record 500 and of the start.
    int reads[2] = {};
    for (const bool bulk : {false, true}) {
        SCOPED_TRACE(bulk ? "in blocks" : "one by one");
        QtfTrace t(bulk ? "blocks" : "single");
        for (int i = 0; i < 500; ++i)
            t.Append(0x10, {BYTE(i)});
        t.Append(0xCC, {7});
        t.Append(0x10, {1});
        t.bulk = bulk;
        Sarnic().inits.clear();
        Select(0);
        // The scripted family reads the whole trace once when it starts.
        bar.SetActiveTrace(&t, &table, &decode);
        reads[bulk] = t.reads;
        EXPECT_EQ(Sarnic().inits, std::vector<int>{500});
        EXPECT_EQ(bar.m_nTaken[bar.m_nCurSlot], 502u);
        bar.ReleaseActiveTrace(&t);
    }
    EXPECT_EQ(reads[false] - reads[true], 500) << "the records before the start come in blocks";
}

TEST_F(GraphBar, ARefusingFamilyClearsTheSelection) {
    auto t = Trace("refused", 0xCC, 4);
    Sarnic().initResult = 0;
    Select(231);
    bar.SetActiveTrace(t.get(), &table, &decode);
    EXPECT_EQ(Sarnic().inits, std::vector<int>{1}) << "the scan ends at the refused start";
    EXPECT_TRUE(IsSelectionEmpty(bar.m_Selection));
}

TEST_F(GraphBar, RecordsAreTakenOnceByTheFamilyThatStarted) {
    QtfTrace t("intake");
    t.Append(0x10, {});
    t.Append(0xE7, {5});
    t.Append(0xE7, {6});
    Select(19);
    bar.SetActiveTrace(&t, &table, &decode);
    ASSERT_EQ(Xdsl().inits, std::vector<int>{1});
    EXPECT_EQ(bar.m_wndGraph.m_nKind, kGraphAdsl);
    EXPECT_EQ(Xdsl().last.pTable, &table);
    // Records the start read already, and a second pane's call for the same record, are not taken again.
    EXPECT_TRUE(bar.OnTraceRecord(2, &t));
    t.Append(0xE7, {7});
    t.Append(0xCC, {8});
    EXPECT_TRUE(bar.OnTraceRecord(3, &t));
    EXPECT_TRUE(bar.OnTraceRecord(3, &t));
    EXPECT_TRUE(bar.OnTraceRecord(4, &t));
    EXPECT_EQ(Xdsl().added, std::vector<int>{3});
    EXPECT_TRUE(Sarnic().added.empty()) << "the first family wins";
    // Another trace's records are refused while this one is current.
    QtfTrace other("other");
    other.Append(0xE7, {1});
    EXPECT_FALSE(bar.OnTraceRecord(0, &other));
    // Without a current trace no family takes anything.
    bar.ReleaseActiveTrace(&t);
    Select(19);
    EXPECT_TRUE(bar.OnTraceRecord(0, &other));
    EXPECT_EQ(Xdsl().added, std::vector<int>{3});
}

TEST_F(GraphBar, ButtonsFollowZoomModeAndFamily) {
    CButtonST& zoom = bar.m_btnZoom;
    tk::Click(zoom.m_hWnd);
    EXPECT_EQ(zoom.GetCheck(), 0) << "no trace: the button stays up";
    for (auto [type, flag, autoAllowed] : {std::tuple<BYTE, int, bool>{0xCC, 0, false}, {0xE7, 19, true}}) {
        SCOPED_TRACE((int)type);
        auto t = Trace("buttons", type, 3);
        bar.m_Selection = GRAPH_SIGNAL_SELECTION{};
        Select(flag);
        bar.SetActiveTrace(t.get(), &table, &decode);
        tk::Click(zoom.m_hWnd);
        EXPECT_EQ(zoom.GetCheck(), 1);
        EXPECT_TRUE(bar.m_btnShiftLeft.IsWindowEnabled());
        EXPECT_TRUE(bar.m_btnShiftRight.IsWindowEnabled());
        EXPECT_EQ(bar.m_btnAutoZoomShift.IsWindowEnabled() != FALSE, autoAllowed);
        if (autoAllowed) {
            tk::Click(bar.m_btnAutoZoomShift.m_hWnd);
            EXPECT_EQ(bar.m_btnAutoZoomShift.GetCheck(), 1) << "the check shows the view's flag";
            EXPECT_TRUE(Xdsl().autoShift);
        }
        tk::Click(bar.m_btnShiftLeft.m_hWnd);
        tk::Click(bar.m_btnZoomOut.m_hWnd);
        tk::Click(zoom.m_hWnd);
        EXPECT_EQ(zoom.GetCheck(), 0);
        EXPECT_FALSE(bar.m_btnShiftLeft.IsWindowEnabled());
        bar.ReleaseActiveTrace(t.get());
    }
    EXPECT_EQ(Sarnic().shifts, 1);
    EXPECT_EQ(Xdsl().resets, 1);
}

TEST_F(GraphBar, TheXdslFamilyStartsInTheWindowsZoomMode) {
    auto a = Trace("sarnic", 0xCC, 3);
    auto b = Trace("xdsl", 0xE7, 3);
    Select(0);
    Select(19);
    bar.SetActiveTrace(a.get(), &table, &decode);
    tk::Click(bar.m_btnZoom.m_hWnd);
    ASSERT_TRUE(bar.m_wndGraph.m_bZoomMode);
    bar.SetActiveTrace(b.get(), &table, &decode);
    EXPECT_TRUE(Xdsl().zoom) << "button, cursor and mouse agree";
}

TEST_F(GraphBar, SizingKeepsTheButtonColumnAtTheRightEdge) {
    CRect graph0, zoom0;
    bar.m_wndGraph.GetWindowRect(&graph0);
    bar.m_btnZoom.GetWindowRect(&zoom0);
    bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(430, 200));
    CRect graph, zoom;
    bar.m_wndGraph.GetWindowRect(&graph);
    EXPECT_EQ(graph, graph0) << "430 pixels or less change nothing";
    for (int cx : {431, 900, 700}) {
        bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, 180));
        bar.m_wndGraph.GetWindowRect(&graph);
        bar.m_btnZoom.GetWindowRect(&zoom);
        SCOPED_TRACE(cx);
        EXPECT_EQ(graph.Width(), cx - bar.m_nButtonColumnWidth);
        EXPECT_EQ(graph.Height(), 170);
        EXPECT_EQ(zoom.left - graph.right, zoom0.left - graph0.right) << "the column moves with the edge";
    }
}

class ScriptedSelectionBar : public CGraphTbDlg {
public:
    INT_PTR answer = IDCANCEL;
    int flagToSet = -1;

protected:
    INT_PTR RunSelectionDialog(int* pSelection, int*) override {
        // As the dialog: only OK writes the record.
        if (answer == IDOK && flagToSet >= 0) pSelection[flagToSet] = 1;
        return answer;
    }
};

TEST_F(GraphBar, CancelOrAnUnchangedSelectionLeavesTheGraph) {
    bar.DestroyWindow(); // the scripted bar takes its place
    ScriptedSelectionBar sbar;
    ASSERT_TRUE(sbar.Create(CGraphTbDlg::IDD, &host));
    sbar.ShowWindow(SW_SHOW);
    auto family = std::make_unique<TestFamily>(0xCC);
    TestFamily& f = *family;
    sbar.m_wndGraph.SetFamily(CGraphWnd::kSarnic, std::move(family));
    auto t = Trace("selection", 0xCC, 3);
    sbar.SetActiveTrace(t.get(), &table, &decode);
    struct Case {
        INT_PTR answer;
        int flag;
        size_t inits;
    } cases[] = {{IDCANCEL, 0, 0}, {IDOK, -1, 0}, {IDOK, 0, 1}, {IDOK, 0, 1}};
    for (const Case& c : cases) {
        sbar.answer = c.answer;
        sbar.flagToSet = c.flag;
        EXPECT_TRUE(tk::Click(sbar.m_btnSelection.m_hWnd));
        EXPECT_EQ(f.inits.size(), c.inits);
    }
    sbar.DestroyWindow();
}

TEST_F(GraphBar, ExportGoesOnlyToFamiliesWithAnExport) {
    EXPECT_EQ(bar.ExportSamples(), 0) << "no graph yet";
    struct Case {
        BYTE type;
        int flag;
        int kindSet;
        bool exported;
    } cases[] = {{0xF1, 5, 0, false}, {0xE5, 10, 0, false}, {0xCC, 0, 0, true}, {0xE7, 19, kGraphVdsl, true}};
    for (const Case& c : cases) {
        QtfTrace t("export");
        t.Append(0x10, {});
        t.Append(c.type, {1, 1, 1, 1});
        Xdsl().kindToSet = c.kindSet;
        bar.m_Selection = GRAPH_SIGNAL_SELECTION{};
        Select(c.flag);
        bar.SetActiveTrace(&t, &table, &decode);
        int before = 0;
        for (TestFamily* f : families)
            before += f->exports;
        const int result = bar.ExportSamples();
        int after = 0;
        for (TestFamily* f : families)
            after += f->exports;
        SCOPED_TRACE((int)c.type);
        EXPECT_EQ(after - before, c.exported ? 1 : 0);
        EXPECT_EQ(result != 0, c.exported);
        bar.ReleaseActiveTrace(&t);
    }
}

TEST_F(GraphBar, MouseDragZoomsAndTheBandEndsWherever) {
    auto t = Trace("mouse", 0xCC, 40);
    Select(0);
    bar.SetActiveTrace(t.get(), &table, &decode);
    bar.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(1000, 250));
    tk::Pump();
    HWND graph = bar.m_wndGraph.m_hWnd;
    tk::Click(bar.m_btnZoom.m_hWnd);
    ASSERT_TRUE(Sarnic().zoom);
    const CGraphSeries& s = *Sarnic().ctrl.m_pSeriesList->GetHead();
    const int y = s.m_nBottom - s.m_nPlotHeight / 2;
    ASSERT_TRUE(tk::Drag(graph, {s.m_nLeft + 10, y - 20}, {s.m_nLeft + 200, y + 20}));
    ASSERT_EQ(Sarnic().zooms.size(), 1u);
    EXPECT_LT(Sarnic().zooms[0].first, Sarnic().zooms[0].second);
    EXPECT_FALSE(bar.m_wndGraph.m_bBand);
    // With Shift held the band does not follow the mouse.
    const int moves = Sarnic().moves;
    ASSERT_TRUE(tk::Drag(graph, {s.m_nLeft + 10, y}, {s.m_nLeft + 100, y + 10}, tk::kShift));
    EXPECT_EQ(Sarnic().moves, moves);
    EXPECT_EQ(Sarnic().zooms.size(), 2u);
    // A release outside the window still ends the band.
    // (A press elsewhere: at the same place twice it would be a double click.)
    ASSERT_TRUE(tk::Drag(graph, {s.m_nLeft + 60, y + 5}, {-40, -30}));
    EXPECT_FALSE(bar.m_wndGraph.m_bBand);
    EXPECT_EQ(Sarnic().zooms.size(), 3u);
}

TEST_F(GraphBar, TheZoomCursorBelongsToTheGraphOnly) {
    auto t = Trace("cursor", 0xCC, 3);
    Select(0);
    bar.SetActiveTrace(t.get(), &table, &decode);
    const HCURSOR staticClassCursor =
        (HCURSOR)::GetClassLongPtrW(bar.GetDlgItem(IDC_GRAPH_UNUSED)->m_hWnd, GCLP_HCURSOR);
    tk::Click(bar.m_btnZoom.m_hWnd);
    const HCURSOR zoomCursor = ::LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_GRAPH_ZOOM));
    ASSERT_NE(zoomCursor, nullptr);
    bar.m_wndGraph.SendMessage(WM_SETCURSOR, (WPARAM)bar.m_wndGraph.m_hWnd,
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), zoomCursor);
    EXPECT_EQ((HCURSOR)::GetClassLongPtrW(bar.GetDlgItem(IDC_GRAPH_UNUSED)->m_hWnd, GCLP_HCURSOR),
              staticClassCursor)
        << "other statics keep their cursor";
    tk::Click(bar.m_btnZoom.m_hWnd);
    bar.m_wndGraph.SendMessage(WM_SETCURSOR, (WPARAM)bar.m_wndGraph.m_hWnd,
                               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_NE(::GetCursor(), zoomCursor);
}

} // namespace
} // namespace graphtest

namespace graphtest {
namespace {

TEST_F(GraphBar, PrintingIsAJobOfOnePageNamedAfterTheTrace) {
    auto t = Trace("printed", 0xCC, 20);
    Select(0);
    bar.SetActiveTrace(t.get(), &table, &decode);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("mgraph_job_" + std::to_string(::getpid()) + ".pdf"))
            .string();
    CPrintInfo info;
    info.m_nCurPage = 1;
    info.m_pPD->m_pd.hDC = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
    info.m_pPD->m_pd.Flags |= PD_RETURNDC;
    ASSERT_NE(info.m_pPD->m_pd.hDC, nullptr);
    EXPECT_TRUE(bar.Print(t.get(), &info));
    ::DeleteDC(info.m_pPD->m_pd.hDC);
    info.m_pPD->m_pd.hDC = nullptr;
    std::string text, pages;
    tk::RunProgram({"pdftotext", "-layout", path, "-"}, text);
    tk::RunProgram({"pdfinfo", path}, pages);
    std::filesystem::remove(path);
    EXPECT_NE(text.find("-1-"), std::string::npos);
    EXPECT_NE(text.find("printed"), std::string::npos) << "the trace's title in the footer";
    EXPECT_NE(pages.find("Pages:           1\n"), std::string::npos) << pages;
    EXPECT_NE(pages.find("printed.qtf"), std::string::npos) << "the job is named after the trace";
}

} // namespace
} // namespace graphtest
