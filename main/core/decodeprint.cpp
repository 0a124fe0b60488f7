/*
 * Prints decoded records one after another on shared pages, using a rich edit control to lay out
 * the text. Each record is decoded, streamed into the control, set in the print font and drawn
 * from the height where the previous one ended. The position y carries over between records and
 * returns to the top with each new page. The progress window, when there is one, is polled between
 * pages and records so that the user can abort.
 */
#include "decodeprint.h"

#include "decodertf.h"
#include "prnpagesdlg.h"
#include "traceprint.h"

#include <algorithm>
#include <memory>

namespace {

// Converts device units to twips, 1440 to the inch: 4960 units at 600 dpi give 11904. The product
// is formed in 64 bits so that it cannot overflow.
int TwipsOf(int units, int dpi) {
    return dpi > 0 ? int((long long)units * 1440 / dpi) : 0;
}

// The control's text in the print font.
void SetPrintFont(HWND richEdit, const CString& face, BYTE pitchAndFamily) {
    CHARFORMATW cf{};
    cf.cbSize = sizeof cf;
    // Only face and size are in the mask, so colours and bold text from the RTF survive.
    cf.dwMask = CFM_FACE | CFM_SIZE;
    cf.yHeight = 160; // 8 points
    cf.bPitchAndFamily = pitchAndFamily;
    // Leaves the last element of the zeroed name as its terminator.
    const int n = std::min(face.GetLength(), int(LF_FACESIZE) - 1);
    for (int i = 0; i < n; ++i)
        cf.szFaceName[i] = face[i];
    ::SendMessageW(richEdit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
}

} // namespace

BOOL PrintDecodedRecords(const DecodePrintJob& job, CDecodeDLL& decoder, CDecodeRecordSource& records,
                         const DecodeTextOptions& options) {
    HDC hdc = job.hdc;
    if (!hdc || !job.richEdit) return FALSE;
    const CString title = records.Title();
    if (!BeginPrintDocument(hdc, title)) return FALSE;
    const int saved = SaveDC(hdc);
    const int paperWidth = TwipsOf(GetDeviceCaps(hdc, PHYSICALWIDTH), GetDeviceCaps(hdc, LOGPIXELSX));
    const int paperHeight = TwipsOf(GetDeviceCaps(hdc, PHYSICALHEIGHT), GetDeviceCaps(hdc, LOGPIXELSY));
    const RECT page{1000, 720, paperWidth - 1720, paperHeight - 720};

    // The page window, kept only once its window exists.
    std::unique_ptr<CPrnPagesDlg> progress;
    if (job.showProgress) {
        auto window = std::make_unique<CPrnPagesDlg>(job.abortTarget, hdc, saved);
        if (window->Create(nullptr) && qx::SafeHwnd(window.get())) progress = std::move(window);
    }
    int pageNumber = 1;
    if (progress) progress->SetPage(pageNumber);
    auto footer = [&]() {
        DrawPrintFooter(hdc, page.left, page.right, page.bottom, page.bottom + 720, pageNumber, title);
    };
    auto newPage = [&]() {
        // The footer comes before the increment, because it belongs to the page being closed and
        // reads pageNumber by reference.
        footer();
        EndPage(hdc);
        ++pageNumber;
        if (progress) progress->SetPage(pageNumber);
        StartPage(hdc);
    };

    CDecodeBuffer buffer;
    buffer.Reserve(4096);
    const DWORD count = job.list ? DWORD(job.list->size()) : records.RecordCount();
    StartPage(hdc);
    int y = page.top;
    bool aborted = false;
    for (DWORD i = 0; i < count && !aborted; ++i) {
        const DWORD n = job.list ? (*job.list)[i] : i + 1;
        alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
        if (n == 0) break;
        const SourceDecode decoded = DecodeSourceRecord(decoder, records, options, n - 1, raw, buffer);
        // Ends the loop but not the job: the pages printed so far are completed and the result is
        // TRUE.
        if (decoded == SourceDecode::Unreadable) break;
        if (decoded == SourceDecode::NotShown) continue;
        StreamDecodeRtf(job.richEdit, buffer.m_pData, buffer.m_dwUsed);
        // Must follow the streaming, which replaces the text along with its formatting.
        SetPrintFont(job.richEdit, job.faceName, job.pitchAndFamily);
        // Code page 1200 counts UTF-16 units, which match the character positions used below.
        GETTEXTLENGTHEX len{GTL_DEFAULT, 1200};
        const LONG textLength = LONG(::SendMessageW(job.richEdit, EM_GETTEXTLENGTHEX, (WPARAM)&len, 0));
        FORMATRANGE fr{};
        fr.hdc = fr.hdcTarget = hdc;
        fr.rcPage = RECT{0, 0, paperWidth, paperHeight};
        fr.chrg = CHARRANGE{0, -1};
        while (fr.chrg.cpMin < textLength) {
            // Rebuilt for each pass, since EM_FORMATRANGE changes its bottom to where the output
            // ended.
            fr.rc = RECT{page.left, y, page.right, page.bottom};
            const LONG next = LONG(::SendMessageW(job.richEdit, EM_FORMATRANGE, TRUE, (LPARAM)&fr));
            y = fr.rc.bottom;
            if (next >= textLength) break;
            // If nothing fitted lower down on a page, the same text is tried again on a new one;
            // at the top of a page that would loop forever.
            if (next <= fr.chrg.cpMin && y == page.top) break; // nothing fits even an empty page
            fr.chrg.cpMin = next;
            newPage();
            y = page.top;
            if (progress && progress->PumpAndCheckAbort()) {
                aborted = true;
                break;
            }
        }
        ::SendMessageW(job.richEdit, EM_FORMATRANGE, FALSE, 0);
        // A strip of 10 twips or less is too low for a line, so the next record starts on a new
        // page.
        if (!aborted && page.bottom - y <= 10) {
            newPage();
            y = page.top;
        }
        if (progress && progress->PumpAndCheckAbort()) aborted = true;
    }
    if (aborted) {
        // The receiver of the abort message ends the job; without one it ends here.
        if (!job.abortTarget) AbortPrintJob(hdc, saved);
        return FALSE;
    }
    // newPage closes only the pages before a break, so the last one gets its footer here.
    footer();
    if (progress) progress->DestroyWindow();
    EndPage(hdc);
    RestoreDC(hdc, saved);
    EndDoc(hdc);
    return TRUE;
}
