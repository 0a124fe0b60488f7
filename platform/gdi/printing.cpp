// Printer device contexts on Cairo PDF surfaces at 600 dots per inch.
// Device units are printer dots; the PDF is written in points, so the
// context is scaled by 72/600. The printable area is the whole page. A
// document for a file is kept in memory until EndDoc saves it whole
// (gdi/printer_file.h).
#include "gdi/gdi_internal.h"

#include "win/errors.h"
#include "win/file_replace.h"

#include <algorithm>
#include <cairo-pdf.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qx::gdi {

namespace {

constexpr int kDpi = 600;

void CloseJob(PrintJob& j, bool complete) {
    if (j.cr) {
        cairo_destroy(j.cr);
        j.cr = nullptr;
    }
    if (j.surface) {
        cairo_surface_finish(j.surface);
        cairo_surface_destroy(j.surface);
        j.surface = nullptr;
    }
    // The reader of a pipe tells an abandoned document by the pipe's name
    // going away.
    struct stat st;
    if (!complete && j.direct && stat(j.path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) std::remove(j.path.c_str());
    if (!complete) j.document.clear();
    j.inDoc = j.inPage = false;
}

std::shared_ptr<DC> PrinterDC(HDC hdc) {
    auto dc = GetDC_(hdc);
    if (dc && (dc->type != DcType::Printer || !dc->job)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return dc;
}

cairo_status_t KeepPdfBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<PrintJob*>(closure)->document.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

bool IsSpecialFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool NameTaken(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The first name of the numbered row that names nothing yet; empty when
// none is free.
std::string FirstFreeName(const std::string& path) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = NumberedPdfName(path, n);
        if (!NameTaken(candidate)) return candidate;
    }
    return {};
}

// Writes the document under the first free name, created exclusively: a file
// made there meanwhile is passed over, never replaced. A file that could not
// be written whole is removed again. Sets path to the name written (or the
// one that failed); false with the last error set.
bool SaveUnderFreeName(std::string* path, const std::string& document) {
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate = NumberedPdfName(*path, n);
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            qx::NewFileMode());
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            *path = candidate;
            qx::SetLastErrorFromErrno();
            return false;
        }
        size_t done = 0;
        int err = 0;
        while (done < document.size() && !err) {
            const ssize_t w = write(fd, document.data() + done, document.size() - done);
            if (w > 0)
                done += size_t(w);
            else if (w < 0 && errno != EINTR)
                err = errno;
        }
        if (!err && fsync(fd) != 0 && errno != EINVAL) err = errno;
        if (close(fd) != 0 && !err && errno != EINTR) err = errno;
        *path = candidate;
        if (err) {
            unlink(candidate.c_str());
            SetLastError(qx::Win32ErrorFromErrno(err));
            return false;
        }
        return true;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

// A failure to hand to the job's report once the lock is released.
struct Failure {
    PrintFailureReport report;
    std::string path;
    DWORD error = ERROR_SUCCESS;

    void Set(const PrintJob& j, DWORD e) {
        report = j.report;
        path = j.path;
        error = e;
    }
    // A file saved whole, for the job's report of it.
    PrintDoneReport done;
    void Saved(const PrintJob& j) {
        done = j.done;
        path = j.path;
    }
    // Tells the report, and leaves the error as the thread's last error.
    void Tell() const {
        if (error == ERROR_SUCCESS) {
            if (done) done(path);
            return;
        }
        if (report) report(path, error);
        SetLastError(error);
    }
};

int StartDocLocked(HDC hdc, const DOCINFOW* info, Failure& failure) {
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    PrintJob& j = *dc->job;
    if (j.inDoc) {
        SetLastError(ERROR_BUSY);
        return SP_ERROR;
    }
    if (info && info->lpszOutput && *info->lpszOutput) {
        size_t n = 0;
        while (info->lpszOutput[n])
            ++n;
        j.path = Utf16ToUtf8(info->lpszOutput, n);
    }
    j.direct = IsSpecialFile(j.path);
    j.document.clear();
    if (j.direct) {
        j.surface = cairo_pdf_surface_create(j.path.c_str(), j.widthPt, j.heightPt);
    } else {
        // A free name is checked where the file would go now; the name
        // itself is taken when the document is written.
        const std::string target = j.freeName ? FirstFreeName(j.path) : j.path;
        if (target.empty()) {
            failure.Set(j, ERROR_FILE_EXISTS);
            return SP_ERROR;
        }
        if (!qx::CanReplaceFileAt(target)) {
            const DWORD error = GetLastError();
            failure.Set(j, error);
            failure.path = target;
            return SP_ERROR;
        }
        j.surface = cairo_pdf_surface_create_for_stream(KeepPdfBytes, &j, j.widthPt, j.heightPt);
    }
    if (cairo_surface_status(j.surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(j.surface);
        j.surface = nullptr;
        failure.Set(j, ERROR_CANNOT_MAKE);
        return SP_ERROR;
    }
    if (info && info->lpszDocName) {
        size_t n = 0;
        while (info->lpszDocName[n])
            ++n;
        cairo_pdf_surface_set_metadata(j.surface, CAIRO_PDF_METADATA_TITLE,
                                       Utf16ToUtf8(info->lpszDocName, n).c_str());
    }
    j.cr = cairo_create(j.surface);
    cairo_scale(j.cr, 72.0 / dc->caps.logX, 72.0 / dc->caps.logY);
    j.inDoc = true;
    j.pages = 0;
    static int jobs = 0;
    return ++jobs;
}

int EndDocLocked(HDC hdc, Failure& failure) {
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    PrintJob& j = *dc->job;
    if (!j.inDoc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (j.inPage) EndPage(hdc);
    if (!j.inDoc) return SP_APPABORT; // the abort procedure ended it
    cairo_surface_finish(j.surface);
    const bool rendered = cairo_surface_status(j.surface) == CAIRO_STATUS_SUCCESS;
    CloseJob(j, rendered);
    if (!rendered) {
        failure.Set(j, ERROR_WRITE_FAULT);
        return SP_ERROR;
    }
    if (j.direct) return 1;
    const std::string document = std::move(j.document);
    j.document.clear();
    if (j.freeName) {
        std::string written = j.path;
        const bool saved = SaveUnderFreeName(&written, document);
        const DWORD error = GetLastError();
        if (!saved) failure.Set(j, error);
        else failure.Saved(j);
        failure.path = written;
        return saved ? 1 : SP_ERROR;
    }
    if (!qx::ReplaceFileContentsAt(j.path, document.data(), document.size())) {
        failure.Set(j, GetLastError());
        return SP_ERROR;
    }
    failure.Saved(j);
    return 1;
}

} // namespace

PrintJob::~PrintJob() {
    if (inDoc) CloseJob(*this, false);
}

HDC CreatePdfPrinterDC(const char* path, int paperWidth, int paperHeight, bool landscape) {
    if (!path || !*path || paperWidth <= 0 || paperHeight <= 0 || paperWidth > 50000 || paperHeight > 50000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (landscape) std::swap(paperWidth, paperHeight);
    QX_GDI_LOCK();
    auto dc = std::make_shared<DC>();
    dc->type = DcType::Printer;
    DeviceCaps& c = dc->caps;
    c.logX = c.logY = kDpi;
    c.physW = c.horzRes = (int)std::lround(paperWidth / 254.0 * kDpi);
    c.physH = c.vertRes = (int)std::lround(paperHeight / 254.0 * kDpi);
    c.horzSize = (int)std::lround(paperWidth / 10.0);
    c.vertSize = (int)std::lround(paperHeight / 10.0);
    c.offX = c.offY = 0;
    c.bitsPixel = 24;
    c.technology = DT_RASPRINTER;
    dc->job = std::make_unique<PrintJob>();
    dc->job->path = path;
    dc->job->widthPt = paperWidth / 254.0 * 72.0;
    dc->job->heightPt = paperHeight / 254.0 * 72.0;
    InitState(dc->st);
    return (HDC)Register(dc);
}

bool SetPrintFailureReport(HDC hdc, PrintFailureReport report) {
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return false;
    dc->job->report = std::move(report);
    return true;
}

bool SetPrintFreeName(HDC hdc) {
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return false;
    dc->job->freeName = true;
    return true;
}

std::string NumberedPdfName(const std::string& path, int n) {
    if (n <= 1) return path;
    // The name without ".pdf" (in any case), and the extension as it was.
    size_t dot = path.size() >= 4 ? path.size() - 4 : std::string::npos;
    if (dot != std::string::npos) {
        const std::string ext = path.substr(dot);
        bool pdf = ext[0] == '.';
        for (size_t i = 1; pdf && i < 4; ++i) pdf = (ext[i] | 0x20) == ".pdf"[i];
        if (!pdf) dot = std::string::npos;
    }
    if (dot == std::string::npos) dot = path.size();
    return path.substr(0, dot) + " (" + std::to_string(n) + ")" + path.substr(dot);
}

bool SetPrintDoneReport(HDC hdc, PrintDoneReport report) {
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return false;
    dc->job->done = std::move(report);
    return true;
}

} // namespace qx::gdi

extern "C" {

int WINAPI StartDocW(HDC hdc, const DOCINFOW* info) {
    using namespace qx::gdi;
    Failure failure;
    const int result = StartDocLocked(hdc, info, failure);
    failure.Tell();
    return result;
}

int WINAPI StartPage(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    if (!dc->job->inDoc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    dc->job->inPage = true;
    return 1;
}

int WINAPI EndPage(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    PrintJob& j = *dc->job;
    if (!j.inDoc || !j.inPage) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    cairo_show_page(j.cr);
    ++j.pages;
    j.inPage = false;
    if (j.abortProc && !j.abortProc(hdc, 0)) {
        CloseJob(j, false);
        return SP_APPABORT;
    }
    return 1;
}

int WINAPI EndDoc(HDC hdc) {
    using namespace qx::gdi;
    Failure failure;
    const int result = EndDocLocked(hdc, failure);
    failure.Tell();
    return result;
}

int WINAPI AbortDoc(HDC hdc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    if (dc->job->inDoc) CloseJob(*dc->job, false);
    return 1;
}

int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    auto dc = PrinterDC(hdc);
    if (!dc) return SP_ERROR;
    dc->job->abortProc = proc;
    return 1;
}

} // extern "C"
