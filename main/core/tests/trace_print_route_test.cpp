// The trace window's print command as the user gives it: Ctrl+P in the
// trace table, the print dialog answered with a print mode and a range,
// printed onto a PDF file and read back with pdftotext. Each mode prints
// what it names: the table, the records with their decodings, the graph.
#include "decode_fixture.h"
#include "decoderesource.h"
#include "graphstrings.h"
#include "mainfrm.h"
#include "trace_print_fixture.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

#include <optional>

using namespace trace_test;

namespace trace_print_route_test {
namespace {

// Three set-ups whose display texts name them, then a BERT measurement of
// 20 seconds with one bit error each second.
std::vector<trace_files::Rec> SmallTrace() {
    std::vector<trace_files::Rec> out;
    for (int i = 1; i <= 3; ++i) {
        const auto r = decode_fixture::SetupWithDisplay("display" + std::to_string(i));
        out.push_back(
            {STRACE_DCH_TN, std::vector<BYTE>(r.begin() + STRACE_HEADER_SIZE, r.end()), 0, 0x01000100});
    }
    for (const trace_files::Rec& r : BertRun(20))
        out.push_back(r);
    return out;
}

class TracePrintRoute : public TraceFixture {
protected:
    void SetUp() override {
        TraceFixture::SetUp();
        if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing";
        pdfOnly_.emplace(root_);
    }
    void TearDown() override {
        pdfOnly_.reset();
        TraceFixture::TearDown();
    }

    CTraceMDIDoc* Open() {
        const fs::path path = root_ / "small.qtf";
        if (!trace_files::Write(path, SmallTrace())) return nullptr;
        auto* doc = dynamic_cast<CTraceMDIDoc*>(app_->OpenDocumentFile(WinPath(path).c_str()));
        qx::testkit::Pump();
        return doc;
    }
    // The graph bar shown with the bit and CRC errors of the trace.
    bool ShowGraph(CTraceMDIDoc* doc) {
        CGraphTbDlg& bar = Frame()->GraphDialog();
        Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
        bar.m_Selection.nFlag[0] = 1;
        bar.m_Selection.nFlag[1] = 1;
        bar.SetActiveTrace(doc, nullptr, nullptr);
        qx::testkit::Pump();
        return bar.m_wndGraph.m_nKind == (int)kGraphSarnic;
    }

    // Ctrl+P's command in the table; the dialog prints in the mode with the
    // range (rad1 all, rad2 selection) into a PDF file. The pages' texts.
    std::vector<std::string> Print(CTraceMDIView* view, int mode, int range, const std::string& name) {
        const fs::path pdf = root_ / (name + ".pdf");
        // A fresh file: one that exists would be replaced only after a question.
        fs::remove(pdf);
        bool answered = false;
        qx::testkit::OnNextModal([&](HWND dlg) {
            HWND button = FindInPanel(dlg, mode);
            if (!button || !::IsWindowEnabled(button) || !::IsWindowEnabled(::GetDlgItem(dlg, range))) {
                qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
                return;
            }
            answered = true;
            qx::testkit::Click(button);
            qx::testkit::Click(::GetDlgItem(dlg, range));
            ::SetDlgItemTextW(dlg, 0x0483 /* the PDF file's name */, WinPath(pdf).c_str());
            qx::testkit::Click(::GetDlgItem(dlg, IDOK));
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        qx::testkit::Pump();
        EXPECT_TRUE(answered) << "mode " << mode << " or range " << range << " not offered";
        if (!fs::exists(pdf)) return {};
        return decode_fixture::PdfPages(pdf.string());
    }
    // Whether the print dialog offers the mode; the dialog is cancelled.
    bool Offered(CTraceMDIView* view, int mode) {
        bool offered = false;
        qx::testkit::OnNextModal([&](HWND dlg) {
            HWND button = FindInPanel(dlg, mode);
            offered = button && ::IsWindowEnabled(button);
            qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
        });
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
        qx::testkit::Pump();
        return offered;
    }
    static std::string PaneText(CTraceRichEditView* pane) {
        CString text;
        pane->GetWindowText(text);
        return qx::ToUtf8(std::u16string(text));
    }
    static std::string Joined(const std::vector<std::string>& pages) {
        std::string all;
        for (const auto& p : pages)
            all += p;
        return all;
    }
    std::optional<PdfOnlyPrinting> pdfOnly_;
};

TEST_F(TracePrintRoute, TheGraphBarsButtonsStayUsableThroughTheFramesUpdates) {
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
    // What the idle loop does: the frame and its bars update their commands.
    Frame()->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    Frame()->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    CGraphTbDlg& bar = Frame()->GraphDialog();
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, IDC_GRAPH_SELECTION)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, IDC_GRAPH_ZOOM_BTN)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, IDC_GRAPH_ZOOM_OUT)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(bar.m_hWnd, IDC_GRAPH_SHIFT_LEFT))) << "not in zoom mode";
}

TEST_F(TracePrintRoute, EachModePrintsWhatItNamesForAllAndSelection) {
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = Open();
    ASSERT_NE(doc, nullptr);
    CTraceMDIView* view = doc->FirstTableView();
    ASSERT_NE(view, nullptr);
    CTraceRichEditView* pane = view->TraceWindow()->SplitView().DecodeView();
    ASSERT_NE(pane, nullptr);

    // The bar is shown but draws no graph yet: there is no graph to print.
    Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
    qx::testkit::Pump();
    EXPECT_FALSE(Offered(view, IDC_PRINT_GRAPH));
    ASSERT_TRUE(ShowGraph(doc));
    EXPECT_TRUE(Offered(view, IDC_PRINT_GRAPH));

    // The pane shows the first record while the others print.
    ASSERT_TRUE(pane->ShowRecord(0));
    ASSERT_NE(PaneText(pane).find("display1"), std::string::npos) << PaneText(pane);

    for (int range : {rad1, rad2}) {
        SCOPED_TRACE(range == rad1 ? "all" : "selection");
        // Records 2 and 3 selected in the table.
        ASSERT_NE(view->GetGrid(), nullptr);
        view->GetGrid()->SetSelectedRange(2, 0, 3, view->GetColumnCount() - 1);
        const bool all = range == rad1;

        const auto table = Print(view, IDC_PRINT_TABLE_ONLY, range, "table");
        ASSERT_FALSE(table.empty());
        const std::string t = Joined(table);
        EXPECT_NE(t.find("Quelle"), std::string::npos) << "the heading row\n" << t;
        EXPECT_EQ(t.find("BERT 0: Start") != std::string::npos, all);
        EXPECT_NE(table[0].find("-1-"), std::string::npos);

        const auto decoded = Print(view, IDC_PRINT_WITH_DECODE, range, "decoded");
        ASSERT_FALSE(decoded.empty());
        const std::string d = Joined(decoded);
        EXPECT_EQ(d.find("display1") != std::string::npos, all) << d;
        EXPECT_NE(d.find("display2"), std::string::npos) << d;
        EXPECT_NE(d.find("display3"), std::string::npos) << d;
        EXPECT_LT(d.find("display2"), d.find("display3"));
        EXPECT_NE(decoded[0].find("-1-"), std::string::npos);
        EXPECT_NE(PaneText(pane).find("display1"), std::string::npos) << "the pane's record";
        EXPECT_EQ(pane->GetShownRecord(), 0u);

        const auto graph = Print(view, IDC_PRINT_GRAPH, range, "graph");
        ASSERT_EQ(graph.size(), 1u);
        EXPECT_NE(graph[0].find("Bitfehler"), std::string::npos) << graph[0];
        EXPECT_NE(graph[0].find("CRC"), std::string::npos) << graph[0];
        EXPECT_EQ(graph[0].find("display"), std::string::npos) << "the graph, not the decodings";
    }
}

} // namespace
} // namespace trace_print_route_test
