// The print dialog's pieces apart from the window: the printer list from
// CUPS, the DEVMODE and DEVNAMES blocks, and printer DCs that write a PDF
// file or hand the job to `lp`.
#pragma once
#pragma GCC visibility push(default)

#include "ui/commdlg.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::cdlg {

// `lpstat -p` lines "printer NAME is idle.  enabled since ..." (a disabled
// printer is left out); `lpstat -a` lines "NAME accepting requests since
// ..." (a printer "not accepting" is left out); `lpstat -d` "system default
// destination: NAME". Lines of other forms are ignored.
std::vector<std::u16string> ParseLpstatPrinters(std::string_view out);
std::vector<std::u16string> ParseLpstatAccepting(std::string_view out);
std::u16string ParseLpstatDefault(std::string_view out);

// What a print job is sent to, and how.
struct PrintTarget {
    std::u16string printer; // kPdfPrinterName or a CUPS printer
    std::u16string output;  // the PDF file's path for kPdfPrinterName
    short copies = 1;
    bool collate = false;
    bool landscape = false;
    short paperSize = DMPAPER_A4;
    // For kPdfPrinterName: the file takes the first free name when it is
    // written (output, else "name (2).pdf", ...), so that printing without
    // a dialog replaces no file.
    bool freeName = false;
};

// DEVMODE and DEVNAMES in movable memory as PrintDlg hands them back
// (driver "winspool", the printer as device, the PDF path or the printer as
// output); and back again. False when the blocks are missing or damaged.
HGLOBAL MakeDevMode(const PrintTarget& t);
HGLOBAL MakeDevNames(const PrintTarget& t, bool isDefault);
bool ReadDevBlocks(HGLOBAL devMode, HGLOBAL devNames, PrintTarget* t);

// A printer DC for the target: a PDF file written at EndDoc, or for a CUPS
// printer a PDF handed to `lp -d printer -n copies` (argument vector) when
// the document ends. Null with the last error set on failure. A PDF file
// that cannot be written is told to the user in a message box
// (PrintFileFailureText), when the document starts or when it ends; with
// tellWritten, a PDF file written is told too (PrintFileWrittenText): for
// a file the user did not name. A file written under another name than the
// output (freeName) is always told.
HDC CreateTargetDC(const PrintTarget& t, bool tellWritten = false);
// The message for a PDF file written under a name the user did not give.
std::u16string PrintFileWrittenText(const std::string& path);
// The message for a PDF file that cannot be written: its name and why.
std::u16string PrintFileFailureText(const std::string& path, DWORD error);

// The printer the user's settings name as their default, as lp takes it:
// $LPDEST, else $PRINTER (kPdfPrinterName for the PDF file printer); empty
// when neither is set.
std::u16string UserDefaultPrinter();

// The printers CUPS names, and whether it answered: false when an `lpstat`
// ran past kPrinterQueryBound or ended abnormally (no printer system on
// PATH is an answer: no printers).
std::vector<PrinterInfo> AskPrinters(bool* answered);
// How long one `lpstat` may take.
inline constexpr std::chrono::milliseconds kPrinterQueryBound{6000};

// The printers as far as CUPS has told them: the `lpstat` queries run on a
// thread of their own (one query at a time; one is started when none
// runs) and are waited for no longer than `wait`. *fresh tells whether the
// query answered within it; if not, the printers the last query gave are
// returned (none before the first), and `window`, when given, is sent
// `message` once the query answers (see ForgetPrinterWindow).
std::vector<PrinterInfo> KnownPrinters(std::chrono::milliseconds wait, bool* fresh, HWND window = nullptr,
                                       UINT message = 0);
// What the last query that answered gave.
std::vector<PrinterInfo> LastKnownPrinters();
// The window goes: it is told nothing more.
void ForgetPrinterWindow(HWND window);
// How long the print dialog waits for the printers: about a second.
inline constexpr std::chrono::milliseconds kPrinterWait{1000};

// Waits until CUPS has answered a query started now (or the one running),
// at most `bound`, calling `pump` between short waits so that the caller's
// windows keep answering. True with the printers when CUPS answered; false
// when it did not answer in time.
bool AwaitPrinters(std::chrono::milliseconds bound, const std::function<void()>& pump,
                   std::vector<PrinterInfo>* printers);
// How long printing without a dialog waits for CUPS: the queries' own bound
// and a little more.
inline constexpr std::chrono::milliseconds kDirectPrintWait = kPrinterQueryBound + std::chrono::milliseconds(2000);

// The program the CUPS printer jobs go to (tests put a stand-in first on PATH).
inline constexpr const char* kLpProgram = "lp";

} // namespace qx::cdlg

#pragma GCC visibility pop
