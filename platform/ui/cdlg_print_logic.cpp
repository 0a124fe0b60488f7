// Printers from CUPS, the DEVMODE/DEVNAMES blocks and the printer DCs.
#include "ui/cdlg_print.h"
#include "ui/dialogs.h"
#include "ui/shell_spawn.h"
#include "ui/window.h"

#include "gdi/gdi_qx.h"
#include "gdi/printer_file.h"
#include "win/codepage.h"
#include "win/errors.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/random_bits.h"
#include "win/system.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qx::cdlg {

namespace {

std::vector<std::string_view> Lines(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (start < s.size()) {
        size_t end = s.find('\n', start);
        if (end == std::string_view::npos) end = s.size();
        out.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The word after a prefix, up to the next space.
std::string_view WordAfter(std::string_view line, std::string_view prefix) {
    if (line.substr(0, prefix.size()) != prefix) return {};
    line.remove_prefix(prefix.size());
    size_t sp = line.find_first_of(" \t");
    return line.substr(0, sp);
}

void PutName(WCHAR* field, size_t cap, const std::u16string& s) {
    size_t n = std::min(s.size(), cap - 1);
    s.copy(field, n);
    field[n] = 0;
}

} // namespace

std::vector<std::u16string> ParseLpstatPrinters(std::string_view out) {
    std::vector<std::u16string> names;
    for (auto line : Lines(out)) {
        std::string_view name = WordAfter(line, "printer ");
        if (name.empty() || line.find(" disabled ") != std::string_view::npos) continue;
        names.push_back(qx::FromUtf8(name));
    }
    return names;
}

std::vector<std::u16string> ParseLpstatAccepting(std::string_view out) {
    std::vector<std::u16string> names;
    for (auto line : Lines(out)) {
        size_t sp = line.find(' ');
        if (sp == 0 || sp == std::string_view::npos) continue;
        if (line.substr(sp, 21) != " accepting requests s" && line.substr(sp, 20) != " accepting requests") continue;
        names.push_back(qx::FromUtf8(line.substr(0, sp)));
    }
    return names;
}

std::u16string ParseLpstatDefault(std::string_view out) {
    for (auto line : Lines(out)) {
        std::string_view name = WordAfter(line, "system default destination: ");
        if (!name.empty()) return qx::FromUtf8(name);
    }
    return {};
}

HGLOBAL MakeDevMode(const PrintTarget& t) {
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODEW));
    auto* dm = (DEVMODEW*)GlobalLock(h);
    if (!dm) return nullptr;
    PutName(dm->dmDeviceName, CCHDEVICENAME, t.printer);
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof(DEVMODEW);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_COLLATE;
    dm->dmOrientation = t.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    dm->dmPaperSize = t.paperSize;
    dm->dmCopies = t.copies;
    dm->dmCollate = t.collate ? 1 : 0;
    GlobalUnlock(h);
    return h;
}

HGLOBAL MakeDevNames(const PrintTarget& t, bool isDefault) {
    std::u16string driver = u"winspool";
    std::u16string output = t.printer == kPdfPrinterName ? t.output : t.printer;
    size_t chars = 4 /* DEVNAMES in characters */ + driver.size() + 1 + t.printer.size() + 1 + output.size() + 1;
    HGLOBAL h = GlobalAlloc(GHND, chars * sizeof(WCHAR));
    auto* dn = (DEVNAMES*)GlobalLock(h);
    if (!dn) return nullptr;
    auto* base = (WCHAR*)dn;
    WORD at = 4;
    dn->wDriverOffset = at;
    driver.copy(base + at, driver.size());
    at += (WORD)(driver.size() + 1);
    dn->wDeviceOffset = at;
    t.printer.copy(base + at, t.printer.size());
    at += (WORD)(t.printer.size() + 1);
    dn->wOutputOffset = at;
    output.copy(base + at, output.size());
    dn->wDefault = isDefault ? DN_DEFAULTPRN : 0;
    GlobalUnlock(h);
    return h;
}

bool ReadDevBlocks(HGLOBAL devMode, HGLOBAL devNames, PrintTarget* t) {
    if (!devNames) return false;
    SIZE_T size = GlobalSize(devNames);
    auto* dn = (const DEVNAMES*)GlobalLock(devNames);
    if (!dn || size < sizeof(DEVNAMES)) {
        if (dn) GlobalUnlock(devNames);
        return false;
    }
    const auto* base = (const WCHAR*)dn;
    size_t chars = size / sizeof(WCHAR);
    // A name is read only within the block, and must end inside it.
    auto name = [&](WORD off, std::u16string* out) {
        if (off < 4 || off >= chars) return false;
        size_t n = 0;
        while (off + n < chars && base[off + n]) ++n;
        if (off + n >= chars) return false;
        *out = std::u16string(base + off, n);
        return true;
    };
    std::u16string device, output;
    bool ok = name(dn->wDeviceOffset, &device) && name(dn->wOutputOffset, &output);
    GlobalUnlock(devNames);
    if (!ok || device.empty()) return false;
    t->printer = device;
    t->output = device == kPdfPrinterName ? output : std::u16string();
    if (devMode && GlobalSize(devMode) >= sizeof(DEVMODEW)) {
        if (auto* dm = (const DEVMODEW*)GlobalLock(devMode)) {
            if (dm->dmFields & DM_COPIES) t->copies = dm->dmCopies > 0 ? dm->dmCopies : 1;
            if (dm->dmFields & DM_ORIENTATION) t->landscape = dm->dmOrientation == DMORIENT_LANDSCAPE;
            if (dm->dmFields & DM_COLLATE) t->collate = dm->dmCollate != 0;
            if (dm->dmFields & DM_PAPERSIZE) t->paperSize = dm->dmPaperSize;
            GlobalUnlock(devMode);
        }
    }
    return true;
}

namespace {

void PaperOf(short paper, int* w, int* h) {
    switch (paper) {
    case DMPAPER_LETTER: *w = 2159, *h = 2794; break;
    case DMPAPER_LEGAL: *w = 2159, *h = 3556; break;
    case DMPAPER_A3: *w = 2970, *h = 4200; break;
    case DMPAPER_A5: *w = 1480, *h = 2100; break;
    default: *w = 2100, *h = 2970; break;
    }
}

std::string UniqueName(const std::string& folder, const char* stem) {
    char buf[64];
    snprintf(buf, sizeof buf, "/%s-%016llx", stem, static_cast<unsigned long long>(qx::UnpredictableBits()));
    return folder + buf;
}

// Reads the PDF the DC writes into the FIFO; a complete document goes to
// lp. An aborted document is finished too, but the DC then removes its
// output path right after closing it, which is how the two are told apart.
void ForwardToLp(std::string fifo, std::string printer, int copies, bool collate) {
    int in = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        unlink(fifo.c_str());
        return;
    }
    std::string data;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n > 0)
            data.append(buf, (size_t)n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    close(in);
    bool aborted = false;
    for (int i = 0; i < 20 && !aborted; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        aborted = access(fifo.c_str(), F_OK) != 0;
    }
    unlink(fifo.c_str());
    if (aborted) return;
    size_t tail = data.size() > 1024 ? data.size() - 1024 : 0;
    if (data.rfind("%PDF", 0) != 0 || data.find("%%EOF", tail) == std::string::npos) return; // cut short
    std::string file = UniqueName(qx::TempFolder(), "qx-print") + ".pdf";
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return;
    bool ok = write(fd, data.data(), data.size()) == (ssize_t)data.size();
    close(fd);
    if (ok) {
        std::vector<std::string> argv = {kLpProgram, "-d", printer, "-n", std::to_string(copies)};
        if (collate) argv.insert(argv.end(), {"-o", "collate=true"});
        argv.insert(argv.end(), {"--", file});
        int status;
        // A long job to a printer far away may take its time to hand over.
        qx::RunProgramOutput(argv, &status, false, std::chrono::minutes(2));
    }
    unlink(file.c_str());
}

} // namespace

std::u16string PrintFileWrittenText(const std::string& path) {
    return u"The document was printed to the file \"" + qx::FromUtf8(path) + u"\".";
}

std::u16string PrintFileFailureText(const std::string& path, DWORD error) {
    std::u16string text = u"The document could not be printed to the file \"" + qx::FromUtf8(path) + u"\".";
    const char* reason = qx::Win32ErrorText(error);
    if (reason && *reason) text += u"\n\n" + qx::FromUtf8(reason);
    return text;
}

HDC CreateTargetDC(const PrintTarget& t, bool tellWritten) {
    int w, h;
    PaperOf(t.paperSize, &w, &h);
    if (t.printer == kPdfPrinterName) {
        std::string path = qx::LinuxPath(t.output.c_str());
        if (path.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        HDC dc = qx::gdi::CreatePdfPrinterDC(path.c_str(), w, h, t.landscape);
        if (!dc) return nullptr;
        qx::gdi::SetPrintFailureReport(dc, [](const std::string& file, DWORD error) {
            MessageBoxW(GetActiveWindow(), PrintFileFailureText(file, error).c_str(), u"Print",
                        MB_OK | MB_ICONEXCLAMATION);
        });
        if (t.freeName) qx::gdi::SetPrintFreeName(dc);
        if (tellWritten || t.freeName)
            qx::gdi::SetPrintDoneReport(dc, [tellWritten, path](const std::string& file) {
                if (!tellWritten && file == path) return;
                MessageBoxW(GetActiveWindow(), PrintFileWrittenText(file).c_str(), u"Print",
                            MB_OK | MB_ICONINFORMATION);
            });
        return dc;
    }
    // The DC writes into a FIFO that a thread of ours reads, so that the job
    // reaches lp exactly when the document has been written.
    std::string fifo = UniqueName(qx::TempFolder(), "qx-job");
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        qx::SetLastErrorFromErrno();
        return nullptr;
    }
    HDC dc = qx::gdi::CreatePdfPrinterDC(fifo.c_str(), w, h, t.landscape);
    if (!dc) {
        unlink(fifo.c_str());
        return nullptr;
    }
    std::thread(ForwardToLp, fifo, qx::ToUtf8(t.printer), (int)t.copies, t.collate).detach();
    return dc;
}

namespace {

// The one printer query of the process and what the last one gave. Never
// destroyed: a query's thread may outlive everything else.
struct PrinterQuery {
    std::mutex lock;
    std::condition_variable answered;
    bool running = false;
    unsigned long long answers = 0; // queries that ended so far
    bool lastAnswered = false;      // the last one that ended had CUPS's answer
    std::vector<PrinterInfo> last;  // what the last answer named
    std::vector<std::pair<HWND, UINT>> waiting; // told when the running query answers
};

PrinterQuery& Query() {
    static PrinterQuery* q = new PrinterQuery;
    return *q;
}

// Starts a query unless one runs; the number of ended queries that means
// it has ended. Called with the lock held.
unsigned long long StartQuery(PrinterQuery& q) {
    const unsigned long long awaited = q.answers + 1;
    if (q.running) return awaited;
    q.running = true;
    std::thread([] {
        bool answered = false;
        std::vector<PrinterInfo> printers = AskPrinters(&answered);
        PrinterQuery& q = Query();
        std::vector<std::pair<HWND, UINT>> tell;
        {
            std::lock_guard<std::mutex> g(q.lock);
            // A CUPS that did not answer takes no printer away.
            if (answered) q.last = std::move(printers);
            q.lastAnswered = answered;
            q.running = false;
            ++q.answers;
            tell.swap(q.waiting);
        }
        q.answered.notify_all();
        for (const auto& [hwnd, msg] : tell)
            PostMessageW(hwnd, msg, 0, 0);
    }).detach();
    return awaited;
}

} // namespace

std::vector<PrinterInfo> KnownPrinters(std::chrono::milliseconds wait, bool* fresh, HWND window, UINT message) {
    PrinterQuery& q = Query();
    std::unique_lock<std::mutex> guard(q.lock);
    const unsigned long long awaited = StartQuery(q);
    const bool ended = q.answered.wait_for(guard, wait, [&] { return q.answers >= awaited; });
    if (fresh) *fresh = ended && q.lastAnswered;
    if (!ended && window) q.waiting.emplace_back(window, message);
    return q.last;
}

bool AwaitPrinters(std::chrono::milliseconds bound, const std::function<void()>& pump,
                   std::vector<PrinterInfo>* printers) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + bound;
    PrinterQuery& q = Query();
    std::unique_lock<std::mutex> guard(q.lock);
    const unsigned long long awaited = StartQuery(q);
    for (;;) {
        const Clock::time_point now = Clock::now();
        const auto slice = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(20));
        if (q.answered.wait_for(guard, std::max<Clock::duration>(slice, Clock::duration::zero()),
                                [&] { return q.answers >= awaited; }))
            break;
        if (Clock::now() >= deadline) return false;
        if (pump) {
            guard.unlock();
            pump();
            guard.lock();
        }
    }
    if (!q.lastAnswered) return false;
    if (printers) *printers = q.last;
    return true;
}

std::vector<PrinterInfo> LastKnownPrinters() {
    PrinterQuery& q = Query();
    std::lock_guard<std::mutex> g(q.lock);
    return q.last;
}

void ForgetPrinterWindow(HWND window) {
    PrinterQuery& q = Query();
    std::lock_guard<std::mutex> g(q.lock);
    std::erase_if(q.waiting, [window](const auto& w) { return w.first == window; });
}

} // namespace qx::cdlg

namespace qx::cdlg {

namespace {

// Whether a program of that name is on PATH (as the spawn looks for it).
bool OnPath(const char* program) {
    const char* path = getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        if (folder.empty()) folder = ".";
        if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

} // namespace

std::u16string UserDefaultPrinter() {
    for (const char* name : {"LPDEST", "PRINTER"})
        if (const char* value = getenv(name); value && *value) return qx::FromUtf8(value);
    return {};
}

std::vector<PrinterInfo> AskPrinters(bool* answered) {
    // No printer system at all is an answer: no printers.
    if (!OnPath("lpstat")) {
        *answered = true;
        return {};
    }
    // The three questions at once: a CUPS that does not answer costs one
    // bound, not three. An lpstat that ran out of time or ended by a signal
    // gives no answer; one that ends with an error status says CUPS has no
    // printers for us.
    struct Reply {
        std::string out;
        int status = -1;
    };
    auto ask = [](const char* what) {
        return std::async(std::launch::async, [what] {
            Reply r;
            r.out = qx::RunProgramOutput({"lpstat", what}, &r.status, true, kPrinterQueryBound);
            return r;
        });
    };
    auto p = ask("-p"), a = ask("-a"), d = ask("-d");
    const Reply rp = p.get(), ra = a.get(), rd = d.get();
    *answered = rp.status >= 0 && ra.status >= 0 && rd.status >= 0;
    if (!*answered) return {};
    std::vector<std::u16string> names = ParseLpstatPrinters(rp.out);
    std::vector<std::u16string> accepting = ParseLpstatAccepting(ra.out);
    std::u16string def = ParseLpstatDefault(rd.out);
    std::vector<PrinterInfo> out;
    // Enabled printers that accept jobs; when -p gave nothing, what -a gave.
    for (auto& n : names.empty() ? accepting : names) {
        if (!names.empty() && !accepting.empty() && std::find(accepting.begin(), accepting.end(), n) == accepting.end())
            continue;
        out.push_back({n, n == def});
    }
    return out;
}

} // namespace qx::cdlg

namespace qx {

std::vector<PrinterInfo> ListPrinters() {
    bool answered = false;
    return cdlg::AskPrinters(&answered);
}

} // namespace qx
