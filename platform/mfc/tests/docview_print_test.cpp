// Printing from a view of the sample application: the page loop with the
// view's printing overridables, printing straight to the default printer
// (a PDF file here, read back as text), the print dialog answered through
// the test kit, and the print preview's pages.
#include "docview_sample.h"
#include "mfc/view_print.h"
#include "mfc/view_richedit.h"
#include "testkit/testkit.h"
#include "ui/cdlg_print.h"
#include "ui/shell_spawn.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

using namespace mfctest;
namespace fs = std::filesystem;

namespace docview {
namespace {

std::string RunTool(const std::vector<std::string>& argv) {
    int status = 0;
    return qx::RunProgramOutput(argv, &status);
}

// A view that prints "Trace <title> page n of m" on each page and records
// the calls the print loop makes. m_pages 0: the length is not known, and
// OnPrepareDC stops after m_stopAfter pages.
class CPrintView : public CTraceView {
    DECLARE_DYNCREATE(CPrintView)

public:
    static inline UINT s_pages = 3, s_stopAfter = 0;
    static inline std::vector<std::string> s_calls;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        s_calls.push_back("prepare");
        if (s_pages) pInfo->SetMaxPage(s_pages);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC* pDC, CPrintInfo*) override {
        s_calls.push_back(pDC->IsPrinting() ? "begin printing" : "begin");
    }
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) override {
        CTraceView::OnPrepareDC(pDC, pInfo);
        if (pInfo && s_stopAfter) pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= s_stopAfter;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        s_calls.push_back("page " + std::to_string(pInfo->m_nCurPage));
        CFont font;
        font.CreatePointFont(200, u"Arial", pDC);
        CFont* old = pDC->SelectObject(&font);
        CString text;
        text.Format(u"Trace %s page %u", (LPCTSTR)GetDocument()->GetTitle(), pInfo->m_nCurPage);
        pDC->TextOut(pInfo->m_rectDraw.left + 200, pInfo->m_rectDraw.top + 200, text);
        pDC->SelectObject(old);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { s_calls.push_back("end"); }

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CPrintView, CTraceView)
BEGIN_MESSAGE_MAP(CPrintView, CTraceView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

class Printing : public SampleFixture {
protected:
    void SetUp() override {
        SampleFixture::SetUp();
        dir = reg.dir();
        fs::create_directory(dir / "bin");
        fs::create_directory(dir / "docs");
        // No printer system, and the PDF file printer chosen as the user's
        // printer: its file goes to Documents.
        std::ofstream(dir / "bin" / "lpstat") << "#!/bin/sh\nexit 1\n";
        fs::permissions(dir / "bin" / "lpstat", fs::perms::owner_all);
        const char* path = getenv("PATH");
        oldPath = path ? path : "/usr/bin:/bin";
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
        const char* docs = getenv("XDG_DOCUMENTS_DIR");
        oldDocs = docs ? docs : "";
        setenv("XDG_DOCUMENTS_DIR", (dir / "docs").string().c_str(), 1);
        setenv("PRINTER", "PDF file", 1);
        CPrintView::s_calls.clear();
        CPrintView::s_pages = 3;
        CPrintView::s_stopAfter = 0;
        auto* t = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CTraceChild),
                                        RUNTIME_CLASS(CPrintView));
        app->AddDocTemplate(t);
        ASSERT_NE(t->OpenDocumentFile(nullptr), nullptr);
        view = dynamic_cast<CPrintView*>(main->MDIGetActive()->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        SampleFixture::TearDown();
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("PRINTER");
        if (oldDocs.empty())
            unsetenv("XDG_DOCUMENTS_DIR");
        else
            setenv("XDG_DOCUMENTS_DIR", oldDocs.c_str(), 1);
    }
    fs::path dir;
    std::string oldPath, oldDocs;
    CPrintView* view = nullptr;
};

TEST_F(Printing, PrintDirectWritesEveryPageToTheDefaultPrinter) {
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(CPrintView::s_calls,
              (std::vector<std::string>{"prepare", "begin printing", "page 1", "page 2", "page 3", "end"}));
    fs::path pdf = dir / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string text = RunTool({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_NE(text.find("Trace Trace1 page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Trace Trace1 page 3"), std::string::npos) << text;
    EXPECT_LT(text.find("page 1"), text.find("\f")) << "one page per sheet";
    EXPECT_TRUE(main->IsWindowEnabled()); // given back after the job
}

// Printing without the dialog while the printer system never answers: the
// user is told and offered the print dialog, never given a file in place of
// the printer meant. The printer chosen there is the one the next print
// without the dialog goes to, at once, and its file is not replaced.
TEST_F(Printing, PrintDirectWithoutAPrinterAnswerOffersTheDialog) {
    unsetenv("PRINTER");
    std::ofstream(dir / "bin" / "lpstat") << "#!/bin/sh\nexec sleep 60\n";
    const fs::path chosen = dir / "chosen.pdf";
    BoxAnswer() = IDYES;
    bool docsEmptyWhenAsked = false;
    qx::testkit::OnNextModal([&](HWND dlg) {
        docsEmptyWhenAsked = fs::is_empty(dir / "docs");
        ::SetDlgItemTextW(dlg, 0x0483 /* the PDF file's name */, qx::FromUtf8(chosen.string()).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    Command(ID_FILE_PRINT_DIRECT);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(std::u16string(Boxes()[0].text.GetString()).find(u"did not answer"), std::u16string::npos)
        << qx::ToUtf8(Boxes()[0].text.GetString());
    EXPECT_EQ(Boxes()[0].type & MB_YESNO, UINT(MB_YESNO));
    EXPECT_TRUE(docsEmptyWhenAsked) << "nothing was printed to a file before the user chose";
    EXPECT_TRUE(fs::is_empty(dir / "docs"));
    EXPECT_NE(RunTool({"pdftotext", chosen.string(), "-"}).find("Trace Trace1 page 3"), std::string::npos);
    EXPECT_TRUE(main->IsWindowEnabled());

    // Again without the dialog: the printer the user chose, without waiting
    // for the printer system; its earlier file stays as it was.
    const auto before = fs::last_write_time(chosen);
    qx::testkit::MessageBoxSeen written; // the print's own box, where the file went
    qx::testkit::AnswerMessageBox(IDOK, &written);
    const auto start = std::chrono::steady_clock::now();
    Command(ID_FILE_PRINT_DIRECT);
    EXPECT_LT(std::chrono::steady_clock::now() - start, qx::cdlg::kPrinterQueryBound);
    const fs::path next = dir / "chosen (2).pdf";
    EXPECT_NE(RunTool({"pdftotext", next.string(), "-"}).find("Trace Trace1 page 3"), std::string::npos);
    EXPECT_EQ(fs::last_write_time(chosen), before);
    EXPECT_TRUE(written.seen);
    EXPECT_NE(written.text.find(qx::FromUtf8(next.string())), std::u16string::npos) << qx::ToUtf8(written.text);
}

TEST_F(Printing, ThePrintDialogChoosesTheRangeAndTheFile) {
    fs::path pdf = dir / "chosen.pdf";
    std::u16string proposed;
    qx::testkit::OnNextModal([&](HWND dlg) {
        proposed = qx::testkit::Text(::GetDlgItem(dlg, 0x0483));
        ::SetDlgItemTextW(dlg, 0x0483 /* the PDF file's name */, qx::FromUtf8(pdf.string()).c_str());
        qx::testkit::Click(::GetDlgItem(dlg, rad3));
        ::SetDlgItemTextW(dlg, edt1, u"2");
        ::SetDlgItemTextW(dlg, edt2, u"3");
        qx::testkit::Click(::GetDlgItem(dlg, IDOK));
    });
    Command(ID_FILE_PRINT);
    EXPECT_EQ(proposed.substr(proposed.find_last_of(u'/') + 1), u"Trace1.pdf") << "the document's title";
    EXPECT_EQ(CPrintView::s_calls,
              (std::vector<std::string>{"prepare", "begin printing", "page 2", "page 3", "end"}));
    ASSERT_TRUE(fs::exists(pdf));
    std::string text = RunTool({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_EQ(text.find("page 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Trace Trace1 page 2"), std::string::npos) << text;
    // The application keeps the printer chosen for the next print dialog.
    ASSERT_NE(AfxGetApp(), nullptr);
    EXPECT_NE(AfxGetApp()->m_hDevNames, nullptr);

    // Cancelled: nothing is printed. The file proposed is the document's
    // title in the folder printed to last.
    CPrintView::s_calls.clear();
    qx::testkit::OnNextModal([&](HWND dlg) {
        proposed = qx::testkit::Text(::GetDlgItem(dlg, 0x0483));
        qx::testkit::Click(::GetDlgItem(dlg, IDCANCEL));
    });
    Command(ID_FILE_PRINT);
    EXPECT_EQ(CPrintView::s_calls, (std::vector<std::string>{"prepare"}));
    EXPECT_EQ(proposed, qx::FromUtf8(dir.string()) + u"/Trace1.pdf");
}

TEST_F(Printing, PreviewShowsThePagesInTheFrame) {
    struct Case {
        UINT pages, stopAfter, expected;
    };
    for (Case c : {Case{3, 0, 3}, Case{0, 2, 2}, Case{0, 0, 1}}) {
        CPrintView::s_pages = c.pages;
        CPrintView::s_stopAfter = c.stopAfter;
        CMDIChildWnd* child = main->MDIGetActive();
        Command(ID_FILE_PRINT_PREVIEW);
        auto* preview = dynamic_cast<CPreviewView*>(
            CWnd::FromHandlePermanent(::GetDlgItem(child->m_hWnd, AFX_IDW_PANE_FIRST)));
        ASSERT_NE(preview, nullptr) << c.pages;
        EXPECT_EQ(preview->GetPageCount(), c.expected) << c.pages << "/" << c.stopAfter;
        EXPECT_FALSE(view->IsWindowVisible());
        EXPECT_EQ(preview->GetCurrentPage(), 1u);
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        EXPECT_EQ(preview->GetCurrentPage(), std::min(2u, c.expected));
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        EXPECT_EQ(preview->GetCurrentPage(), c.expected); // not past the last
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
        EXPECT_EQ(preview->GetCurrentPage(), std::max(1u, c.expected - 1));

        // The page is drawn by the view's OnPrint: dark pixels on white.
        CPrintView::s_calls.clear();
        preview->UpdateWindow();
        ::RedrawWindow(preview->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_NE(std::find(CPrintView::s_calls.begin(), CPrintView::s_calls.end(),
                            "page " + std::to_string(preview->GetCurrentPage())),
                  CPrintView::s_calls.end());

        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        EXPECT_TRUE(view->IsWindowVisible());
        EXPECT_EQ(::GetDlgItem(child->m_hWnd, AFX_IDW_PANE_FIRST), view->m_hWnd);
        EXPECT_EQ(CPrintView::s_calls.back(), "end");
    }
}

// A rich edit view of the sample's documents.
class CNotesView : public CRichEditView {
    DECLARE_DYNCREATE(CNotesView)

protected:
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CNotesView, CRichEditView)
BEGIN_MESSAGE_MAP(CNotesView, CRichEditView)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrint)
END_MESSAGE_MAP()

TEST_F(Printing, ARichEditViewWrapsAndPrintsItsTextOverPages) {
    auto* t = new CMultiDocTemplate(IDR_TRACETYPE, RUNTIME_CLASS(CTraceDoc), RUNTIME_CLASS(CTraceChild),
                                    RUNTIME_CLASS(CNotesView));
    app->AddDocTemplate(t);
    ASSERT_NE(t->OpenDocumentFile(nullptr), nullptr);
    auto* notes = dynamic_cast<CNotesView*>(main->MDIGetActive()->GetActiveView());
    ASSERT_NE(notes, nullptr);
    WCHAR cls[32] = {};
    ::GetClassNameW(notes->m_hWnd, cls, 32);
    EXPECT_EQ(CString(cls), u"RichEdit20W");
    notes->SetWindowPos(nullptr, 0, 0, 200, 300, SWP_NOZORDER | SWP_NOMOVE);

    // One long line: wrapped at the window, or not at all.
    CString longLine;
    for (int i = 0; i < 40; ++i)
        longLine += u"word ";
    notes->SetWindowText(longLine);
    notes->m_nWordWrap = CRichEditView::WrapToWindow;
    notes->WrapChanged();
    EXPECT_GT(notes->GetRichEditCtrl().GetLineCount(), 2);
    notes->m_nWordWrap = CRichEditView::WrapNone;
    notes->WrapChanged();
    EXPECT_EQ(notes->GetRichEditCtrl().GetLineCount(), 1);

    // 150 numbered lines take more than one sheet.
    CString text;
    for (int i = 1; i <= 150; ++i)
        text.AppendFormat(u"Decoded line %d\r\n", i);
    notes->SetWindowText(text);
    Command(ID_FILE_PRINT_DIRECT);
    fs::path pdf = dir / "docs" / "print.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    std::string printed = RunTool({"pdftotext", "-layout", pdf.string(), "-"});
    EXPECT_NE(printed.find("Decoded line 1\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Decoded line 150"), std::string::npos);
    size_t sheets = std::count(printed.begin(), printed.end(), '\f');
    EXPECT_GE(sheets, 2u);
    EXPECT_LT(printed.find("Decoded line 1\n"), printed.find('\f'));
}

} // namespace
} // namespace docview
