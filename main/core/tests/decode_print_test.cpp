// Printing decodings to PDF files read back with pdftotext (records in
// order, page numbers), aborting through the page window, and the print
// dialog's option panel.
#include "decode_fixture.h"
#include "decodeprint.h"
#include "decoderesource.h"
#include "prndlgsubclass.h"
#include "prnpagesdlg.h"
#include "trace_files.h"

#include "gdi/gdi_qx.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include <unistd.h>

using namespace decode_fixture;
namespace fs = std::filesystem;
namespace kit = qx::testkit;

namespace decode_print_test {
namespace {

// The view that receives the abort: it ends the job as the decode pane does.
struct AbortReceiver {
    // Static because Proc has no object to count in. The count therefore outlives a receiver, and
    // a test sets it to 0 before it prints.
    static inline int s_received = 0;
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_PRINT_ABORTED) {
            ++s_received;
            // wParam carries the printer's device context and lParam the number handed on to
            // AbortPrintJob, so the context must still exist when this message is dispatched.
            AbortPrintJob(reinterpret_cast<HDC>(wp), int(lp));
            return 0;
        }
        if (msg == WM_APP) {
            // The user presses Escape in the page window.
            if (HWND pages = kit::FindDialog(IDD_PRINT_PAGES)) PostMessageW(pages, WM_KEYDOWN, VK_ESCAPE, 0);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    AbortReceiver() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &Proc;
        wc.lpszClassName = u"QxAbortReceiver";
        // The result is ignored: if the class is already registered this call fails, and
        // CreateWindowExW uses the existing class.
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, u"QxAbortReceiver", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
    }
    ~AbortReceiver() { DestroyWindow(hwnd); }
    HWND hwnd = nullptr;
};

class DecodePrint : public DecoderTest {
protected:
    void SetUp() override {
        // The skip returns from SetUp before the library is loaded or a folder is made. TearDown
        // still runs then, with m_dir empty.
        if (!kit::ProgramInPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing";
        DecoderTest::SetUp();
        m_dir = TempFolder("qxdecprint");
        m_trace = m_dir / "print.qtf";
        std::vector<trace_files::Rec> recs;
        for (int i = 0; i < 3; ++i) {
            // SetupWithDisplay returns a whole record, while a Rec takes the data alone, so the 20
            // header bytes that Record puts in front are cut off. The texts display1 to display3
            // tell the records apart on paper.
            const auto r = SetupWithDisplay("display" + std::to_string(i + 1));
            recs.push_back({STRACE_DCH_TN, std::vector<BYTE>(r.begin() + 20, r.end()), 0, 0x01000100});
        }
        ASSERT_TRUE(trace_files::Write(m_trace, recs));
        m_pdf = (m_dir / "out.pdf").string();
        m_options.mask = 0x10041C | DCAT_L2 | DCAT_L3 | DCAT_IE | DCAT_IE_HEX;
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        DecoderTest::TearDown();
    }
    // Prints the first record alone into m_pdf; the control keeps its text.
    bool PrintFirstRecord(RichEdit& re) {
        FileSource source(m_trace);
        HDC hdc = qx::gdi::CreatePdfPrinterDC(m_pdf.c_str(), 2100, 2970, false);
        if (!hdc) return false;
        // Numbers in the list count from 1: this entry prints the record with "display1", which
        // the footer test looks for. The job keeps only a pointer, so the vector has to live until
        // printing returns.
        const std::vector<DWORD> first = {1};
        DecodePrintJob job;
        job.hdc = hdc;
        job.richEdit = re.Handle();
        job.list = &first;
        job.showProgress = FALSE;
        const BOOL printed = PrintDecodedRecords(job, m_decoder, source, m_options);
        // The result is held in a variable so that the context can be deleted before the callers
        // read the PDF file.
        DeleteDC(hdc);
        return printed;
    }

    fs::path m_dir, m_trace;
    std::string m_pdf;
    DecodeTextOptions m_options;
};

TEST_F(DecodePrint, ThreeRecordsInOrderWithPageNumbers) {
    FileSource source(m_trace);
    RichEdit re;
    HDC hdc = qx::gdi::CreatePdfPrinterDC(m_pdf.c_str(), 2100, 2970, false);
    ASSERT_NE(hdc, nullptr);
    // With job.list left unset the whole source is printed, which is why all three display texts
    // are expected below.
    DecodePrintJob job;
    job.hdc = hdc;
    job.richEdit = re.Handle();
    job.showProgress = FALSE;
    EXPECT_TRUE(PrintDecodedRecords(job, m_decoder, source, m_options));
    DeleteDC(hdc);
    const auto pages = PdfPages(m_pdf);
    ASSERT_GE(pages.size(), 3u) << "each decoding is longer than a page";
    std::string all;
    // The numbers run on through the whole job and do not start again with each record: pages[0]
    // must hold "-1-", pages[3], if there is one, "-4-".
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_NE(pages[i].find("-" + std::to_string(i + 1) + "-"), std::string::npos) << "page " << i + 1;
        EXPECT_NE(pages[i].find("\"print.qtf\""), std::string::npos);
        all += pages[i];
    }
    // Only a and c are checked for being found. A missing b would be npos, the largest size_t, and
    // then fail b < c.
    const size_t a = all.find("display1"), b = all.find("display2"), c = all.find("display3");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(c, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

// A word of a PDF page with its box in points, from pdftotext -bbox.
struct PdfWord {
    std::string text;
    double yMin, yMax;
    double Height() const { return yMax - yMin; }
};
// Scans the output for word elements with plain string searches. Character entities in a word's
// text stay as they are written there.
std::vector<PdfWord> FirstPageWords(const std::string& pdf) {
    std::string html;
    kit::RunProgram({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"}, html);
    std::vector<PdfWord> words;
    for (size_t at = 0; (at = html.find("<word ", at)) != std::string::npos;) {
        // Looks from the current word onward, so it must be called before `at` moves. It skips the
        // name, the equals sign and the opening quote: for yMin="56.8" that is 4 + 2 characters,
        // and stod then reads 56.8 and stops at the closing quote.
        auto attr = [&](const char* name) {
            return std::stod(html.substr(html.find(std::string(name) + "=\"", at) + strlen(name) + 2));
        };
        const size_t gt = html.find('>', at), end = html.find("</word>", at);
        words.push_back({html.substr(gt + 1, end - gt - 1), attr("yMin"), attr("yMax")});
        at = end;
    }
    return words;
}

TEST_F(DecodePrint, FooterIsPrintedInSixPointType) {
    RichEdit re;
    ASSERT_TRUE(PrintFirstRecord(re));
    double footer = 0, body = 0;
    for (const PdfWord& w : FirstPageWords(m_pdf)) {
        // The taller of the two footer words counts. If neither is on the page, footer stays 0 and
        // fails the lower bound below.
        if (w.text == "-1-" || w.text == "Quorix") footer = std::max(footer, w.Height());
        if (w.text.find("display1") != std::string::npos) body = w.Height();
    }
    ASSERT_GT(body, 0) << "the decode text is on the page";
    // A 6-point face comes back about 6 to 7.5 points high, the 8-point
    // decode text a third more.
    EXPECT_GE(footer, 5.5);
    EXPECT_LE(footer, 8.0);
    EXPECT_LT(footer, body);
}

// The lines of a text, without their line ends and trailing blanks.
std::vector<std::string> TrimmedLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    // The comparison includes the size, so a text that ends in a line end yields a last empty
    // line, and an empty text yields one empty line.
    while (at <= text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        // For a line of blanks only, find_last_not_of gives npos; adding 1 wraps to 0 and the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(line);
        // A "\r\n" pair is one line end, a single '\r' or '\n' also. For "a \r\nb" the first end
        // is at 2, so the next line starts at 4; its end is 5, the text's size, and `at` becomes
        // 6, which ends the loop.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

TEST_F(DecodePrint, DecodeColumnsLineUpOnPaperAsInThePane) {
    RichEdit re;
    // One record with the pane's default categories: headings, hex dump and
    // the bit columns of layers 2 and 3.
    ASSERT_TRUE(PrintFirstRecord(re));
    // The control still holds the record's text, as the pane shows it: its
    // lines with a value column (": ").
    std::vector<std::string> shown;
    for (const std::string& line : TrimmedLines(re.Text()))
        if (line.find(": ") != std::string::npos) shown.push_back(line);
    ASSERT_GE(shown.size(), 20u) << re.Text();
    // Read back in columns of the face's advance (8 points x 0.6: 4.8
    // points): a line drawn in a fixed pitch comes back as it was.
    std::string text;
    kit::RunProgram({"pdftotext", "-fixed", "4.8", m_pdf, "-"}, text);
    const std::vector<std::string> printed = TrimmedLines(text);
    std::set<size_t> margins;
    size_t found = 0;
    for (const std::string& line : shown) {
        // The printed line must end in the pane's line, character for character, so one shifted
        // column inside it is enough to miss. What stands before it is the paper's left margin.
        // The first printed line with that ending is taken.
        auto it = std::find_if(printed.begin(), printed.end(), [&](const std::string& p) {
            return p.size() >= line.size() && p.compare(p.size() - line.size(), line.size(), line) == 0;
        });
        if (it == printed.end()) continue;
        ++found;
        // A printed line of 50 characters ending in a pane line of 42 gives a margin of 8. Equal
        // margins collapse in the set, so a size of 1 means one common left edge.
        margins.insert(it->size() - line.size());
    }
    // Up to two lines may be missing: of 20 shown, 18 have to be found.
    EXPECT_GE(found + 2, shown.size()) << "lines of the pane found on paper, columns and all\n" << text;
    EXPECT_EQ(margins.size(), 1u) << "the lines start in one column";
}

TEST_F(DecodePrint, EscapeInThePageWindowLeavesNoFinishedJob) {
    FileSource source(m_trace);
    RichEdit re;
    AbortReceiver receiver;
    AbortReceiver::s_received = 0;
    HDC hdc = qx::gdi::CreatePdfPrinterDC(m_pdf.c_str(), 2100, 2970, false);
    ASSERT_NE(hdc, nullptr);
    DecodePrintJob job;
    job.hdc = hdc;
    job.richEdit = re.Handle();
    job.abortTarget = receiver.hwnd;
    // Posted, not sent: a sent message would run Proc at once, before printing has opened its page
    // window. In the queue it waits until messages are dispatched during the job.
    PostMessageW(receiver.hwnd, WM_APP, 0, 0);
    EXPECT_FALSE(PrintDecodedRecords(job, m_decoder, source, m_options));
    // The program's message loop delivers the abort to the view.
    MSG msg;
    // PeekMessageW ends the loop once the queue is empty, where GetMessageW would wait. The loop
    // has to come before DeleteDC, since the abort message carries hdc, and while the receiver's
    // window still exists.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_EQ(AbortReceiver::s_received, 1);
    EXPECT_EQ(kit::FindDialog(IDD_PRINT_PAGES), nullptr);
    // EndDoc returns a value above 0 when it ends a document, so 0 or less shows that
    // AbortPrintJob had already closed it.
    EXPECT_LE(EndDoc(hdc), 0) << "the document was aborted";
    DeleteDC(hdc);
    EXPECT_FALSE(fs::exists(m_pdf));
}

class PrintPanel : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(kit::TakeProblems().empty()); }
};

TEST_F(PrintPanel, WithoutDecodingStartsInTableModeAndRefusesASecondPanel) {
    CPrintDialog dlg(FALSE);
    CPrnDlgSubclass panel;
    int second = 0;
    // Each result starts with the value its check rejects, so a handler that never ran fails the
    // test.
    bool tableChecked = false, sliderOff = false, decodeOff = false, below = false, groupInside = false;
    kit::OnNextModal([&](HWND print) {
        HWND p = panel.GetSafeHwnd();
        ASSERT_NE(p, nullptr);
        tableChecked = IsDlgButtonChecked(p, IDC_PRINT_TABLE_ONLY) == BST_CHECKED;
        sliderOff = !IsWindowEnabled(GetDlgItem(p, IDC_PRINT_PER_PAGE));
        decodeOff = !IsWindowEnabled(GetDlgItem(p, IDC_PRINT_WITH_DECODE));
        RECT panelRect, cancelRect;
        GetWindowRect(p, &panelRect);
        GetWindowRect(GetDlgItem(print, IDCANCEL), &cancelRect);
        // Both rectangles are in screen coordinates. The panel has to end at least 5 pixels above
        // the Cancel button: a bottom of 300 needs a button top of 305 or more.
        below = panelRect.bottom + 5 <= cancelRect.top;
        // The "Option:" group lies within the dialog, the dialog widened for it.
        RECT group{}, client{};
        GetWindowRect(kit::FindByText(u"Option:", p), &group);
        GetClientRect(print, &client);
        // GetClientRect gives client coordinates and GetWindowRect screen ones, so the client area
        // is mapped to the screen, its RECT taken as two points, before the two are compared.
        MapWindowPoints(print, nullptr, (POINT*)&client, 2);
        // If the group box is not found its rectangle stays all zero, and the width check rejects
        // that.
        groupInside = group.right > group.left && group.left >= client.left && group.right <= client.right;
        CPrintDialog other(FALSE);
        CPrnDlgSubclass again;
        // Called while the first panel is still open; this nested Run must come back with
        // IDCANCEL.
        second = again.Run(other, 0, 0, 0, TRUE, TRUE);
        PostMessageW(print, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(panel.Run(dlg, 2, 4, 9, FALSE, FALSE), IDCANCEL);
    EXPECT_TRUE(tableChecked);
    EXPECT_TRUE(sliderOff);
    EXPECT_TRUE(decodeOff);
    EXPECT_TRUE(below);
    EXPECT_TRUE(groupInside) << "the panel's group box runs past the print dialog";
    EXPECT_EQ(second, IDCANCEL);
    EXPECT_EQ(panel.GetPrintMode(), 0);
    // Only the bits of kFlags are compared, so other flags in the dialog's structure do not
    // matter.
    EXPECT_EQ(dlg.m_pd.Flags & CPrnDlgSubclass::kFlags, CPrnDlgSubclass::kFlags);
}

TEST_F(PrintPanel, ModesSwitchTheSlider) {
    CPrintDialog dlg(FALSE);
    CPrnDlgSubclass panel;
    bool startsWithDecode = false, sliderAfterTable = true, sliderAfterDecode = false;
    kit::OnNextModal([&](HWND print) {
        HWND p = panel.GetSafeHwnd();
        ASSERT_NE(p, nullptr);
        startsWithDecode = IsDlgButtonChecked(p, IDC_PRINT_WITH_DECODE) == BST_CHECKED;
        // The clicks are sent, so the panel has handled each one before the slider's state is
        // read.
        SendMessageW(GetDlgItem(p, IDC_PRINT_TABLE_ONLY), BM_CLICK, 0, 0);
        sliderAfterTable = IsWindowEnabled(GetDlgItem(p, IDC_PRINT_PER_PAGE));
        SendMessageW(GetDlgItem(p, IDC_PRINT_WITH_DECODE), BM_CLICK, 0, 0);
        sliderAfterDecode = IsWindowEnabled(GetDlgItem(p, IDC_PRINT_PER_PAGE));
        PostMessageW(print, WM_COMMAND, IDCANCEL, 0);
    });
    panel.Run(dlg, 0, 0, 0, TRUE, FALSE);
    EXPECT_TRUE(startsWithDecode);
    EXPECT_FALSE(sliderAfterTable);
    EXPECT_TRUE(sliderAfterDecode);
    // Mode and count can still be read after the dialog was cancelled. The last click chose
    // decoding, hence mode 1 where the table mode gives 0; the slider was never moved, so 3 is its
    // starting value.
    EXPECT_EQ(panel.GetPrintMode(), 1);
    EXPECT_EQ(panel.GetRecordsPerPage(), 3);
}

} // namespace
} // namespace decode_print_test
