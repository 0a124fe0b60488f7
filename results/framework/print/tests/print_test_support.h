// Print tests' helpers: a result-like page of real controls, grids filled
// with numbered rows, and printouts on the PDF printer read back with
// pdftotext.
#pragma once

#include "print/printcapture.h"
#include "print/printrender.h"
#include "spreadsheet.h"

#include "gdi/gdi_qx.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace printtest {

namespace tk = qx::testkit;

// A page: a popup window at the screen origin holding the controls a test
// adds, in pixels.
class TestPage {
public:
    TestPage(int width = 600, int height = 400) {
        EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_POPUP | WS_VISIBLE, 0, 0, width,
                                 height, nullptr, nullptr));
    }
    ~TestPage() {
        grids.clear();
        if (wnd.GetSafeHwnd()) wnd.DestroyWindow();
    }
    CStatic& Text(const char16_t* text, int id, CRect rect, DWORD style = SS_LEFT, bool visible = true) {
        auto s = std::make_unique<CStatic>();
        EXPECT_TRUE(s->Create(text, WS_CHILD | style | (visible ? WS_VISIBLE : 0), rect, &wnd, id));
        statics.push_back(std::move(s));
        return *statics.back();
    }
    void GroupBox(const char16_t* text, int id, CRect rect) {
        auto b = std::make_unique<CButton>();
        EXPECT_TRUE(b->Create(text, WS_CHILD | WS_VISIBLE | BS_GROUPBOX, rect, &wnd, id));
        buttons.push_back(std::move(b));
    }
    // A grid of rows x columns with one fixed row; cell texts "<prefix>r<row>c<col>",
    // the fixed row "<prefix>H<col>".
    CSpreadSheet& Grid(int id, CRect rect, int rows, int columns, const std::string& prefix) {
        auto g = std::make_unique<CSpreadSheet>();
        EXPECT_TRUE(g->Create(rect, &wnd, id));
        g->SetRowCount(rows);
        g->SetColumnCount(columns);
        g->SetFixedRowCount(1);
        g->SetFixedColumnCount(0);
        for (int c = 0; c < columns; ++c) {
            g->SetItemText(0, c, qx::FromUtf8(prefix + "H" + std::to_string(c)).c_str());
            for (int r = 1; r < rows; ++r)
                g->SetItemText(
                    r, c, qx::FromUtf8(prefix + "r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
        }
        grids.push_back(std::move(g));
        return *grids.back();
    }
    CWnd wnd;
    std::vector<std::unique_ptr<CStatic>> statics;
    std::vector<std::unique_ptr<CButton>> buttons;
    std::vector<std::unique_ptr<CSpreadSheet>> grids;
};

inline std::unique_ptr<CPrintList> Capture(CWnd& page, int mode = MP_CAPTURE_PAGE, int titleId = 0,
                                           const char16_t* title = u"") {
    auto list = std::make_unique<CPrintList>();
    list->m_nTitleId = titleId;
    list->m_strTitle = title;
    MpCapturePage(&page, mode, *list);
    return list;
}

// The text of every page of a PDF file (pages apart by form feeds).
inline std::vector<std::string> PdfTextPages(const std::string& path) {
    std::string text;
    tk::RunProgram({"pdftotext", "-layout", path, "-"}, text);
    std::vector<std::string> pages;
    size_t at = 0, ff;
    while ((ff = text.find('\f', at)) != std::string::npos) {
        pages.push_back(text.substr(at, ff - at));
        at = ff + 1;
    }
    return pages;
}

inline std::string JoinPages(const std::vector<std::string>& pages) {
    std::string all;
    for (const std::string& p : pages)
        all += p;
    return all;
}

// A multi-page PDF printout on A4 at 600 dots per inch.
class PdfJob {
public:
    explicit PdfJob(const std::string& name)
        : path_((std::filesystem::temp_directory_path() /
                 ("print_" + std::to_string(::getpid()) + "_" + name + ".pdf"))
                    .string()) {
        hdc_ = qx::gdi::CreatePdfPrinterDC(path_.c_str(), 2100, 2970, false);
        EXPECT_NE(hdc_, nullptr);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = u"protocol";
        EXPECT_GT(::StartDocW(hdc_, &info), 0);
        dc.Attach(hdc_);
    }
    ~PdfJob() {
        Finish();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    void Page(const std::function<void(CDC*)>& draw) {
        ::StartPage(hdc_);
        draw(&dc);
        ::EndPage(hdc_);
    }
    void Finish() {
        if (!hdc_) return;
        dc.Detach();
        ::EndDoc(hdc_);
        ::DeleteDC(hdc_);
        hdc_ = nullptr;
    }
    std::vector<std::string> Pages() {
        Finish();
        return PdfTextPages(path_);
    }
    const std::string& Path() const { return path_; }
    CDC dc;

private:
    std::string path_;
    HDC hdc_ = nullptr;
};

inline int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = 0; (at = text.find(word, at)) != std::string::npos; at += word.size())
        // Whole words only: "g1r1c0" is not "g1r10c0".
        if ((at + word.size() == text.size() ||
             !isalnum(static_cast<unsigned char>(text[at + word.size()]))) &&
            (at == 0 || !isalnum(static_cast<unsigned char>(text[at - 1]))))
            ++n;
    return n;
}

// A printer set up for a job on the DC: the page's drawing area with the
// margins applied.
inline void BeginOn(CMpPrinter& printer, CDC* dc) {
    printer.m_rectDraw = CRect(0, 0, dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    printer.BeginJob(dc);
    printer.AdjustPrintArea(dc, printer.m_rectDraw);
}

inline bool PdfToolsMissing() {
    return !tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdftoppm");
}

} // namespace printtest
