// Result printing: a page holding a 5,000-row grid captured, paginated and
// printed to a PDF file, side by side with the same page holding 500 rows.
// Targets: linear in rows (ten times the rows at most 11 times the time,
// that is 2.2 times per doubling) and at most 200 ms per printed page.
#include "bench_args.h"
#include "print/printcapture.h"
#include "print/printrender.h"
#include "spreadsheet.h"

#include "gdi/gdi_qx.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Milliseconds from the start of the capture to the deletion of the printer DC, and the page count
// that pagination returned. Filling the grid is not in the time.
struct Run {
    double ms = 0;
    int pages = 0;
};

// Builds a popup page with a grid of the given rows and four columns, then runs the whole print
// path on it once. The result is a single run, not a median.
Run PrintGridPage(int rows) {
    CWnd page;
    page.CreateEx(0, AfxRegisterWndClass(0), u"page", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr,
                  nullptr);
    CSpreadSheet grid;
    grid.Create(CRect(10, 10, 590, 390), &page, 1000);
    grid.SetRowCount(rows);
    grid.SetColumnCount(4);
    // The fixed row is one of the rows counted above, so 500 rows means row 0 plus 499 others.
    grid.SetFixedRowCount(1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            grid.SetItemText(r, c,
                             qx::FromUtf8("cell " + std::to_string(r) + "/" + std::to_string(c)).c_str());
    // The process id keeps two benchmarks running at once from writing to the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("result_print_bench_" + std::to_string(::getpid()) + ".pdf"))
                                 .string();
    // The clock starts only now, so window creation and cell filling don't distort the growth in
    // rows.
    const auto t0 = std::chrono::steady_clock::now();
    CListOfPrintList lists;
    auto list = std::make_unique<CPrintList>();
    MpCapturePage(&page, MP_CAPTURE_PAGE, *list);
    lists.AddTail(std::move(list));
    HDC hdc = qx::gdi::CreatePdfPrinterDC(path.c_str(), 2100, 2970, false);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = u"bench";
    ::StartDocW(hdc, &info);
    CDC dc;
    // The CDC only borrows the handle. It must be detached before DeleteDC below, or its
    // destructor would delete the same DC again.
    dc.Attach(hdc);
    CMpPrinter printer;
    printer.m_rectDraw = CRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    printer.BeginJob(&dc);
    printer.AdjustPrintArea(&dc, printer.m_rectDraw);
    Run run;
    run.pages = printer.Paginate(&dc, lists);
    // Pages are numbered from 1, so the last one equals the count from Paginate.
    for (int p = 1; p <= run.pages; ++p) {
        ::StartPage(hdc);
        printer.PrintPage(&dc, lists, p);
        ::EndPage(hdc);
    }
    printer.EndJob();
    dc.Detach();
    ::EndDoc(hdc);
    ::DeleteDC(hdc);
    // Read after EndDoc and DeleteDC, so ending the document counts towards the time.
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::filesystem::remove(path);
    grid.DestroyWindow();
    page.DestroyWindow();
    return run;
}

} // namespace

const char kUsage[] = "usage: result_print_bench\n"
                      "A result page with a 5,000-row grid printed to a PDF file, beside the same page with\n"
                      "500 rows; status 1 when a target is missed.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    const Run small = PrintGridPage(500);
    const Run large = PrintGridPage(5000);
    // With 20 ms for 500 rows and 180 ms for 5,000, the ratio is 9.0 and within the target.
    const double ratio = small.ms > 0 ? large.ms / small.ms : 0;
    const double perPage = large.pages ? large.ms / large.pages : 0;
    std::printf("500 rows: %.1f ms, %d pages\n", small.ms, small.pages);
    std::printf("5000 rows: %.1f ms, %d pages (%.1f ms per page)\n", large.ms, large.pages, perPage);
    std::printf("time ratio %.2f for 10x the rows (target <= 11); per page target <= 200 ms\n", ratio);
    // Only the large run is held to the page limit; the small one serves as the base of the ratio.
    const bool ok = ratio <= 11.0 && perPage <= 200.0;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
