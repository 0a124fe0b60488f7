// The print dialog's pieces apart from the window: the printer list from
// CUPS, the DEVMODE and DEVNAMES blocks, and printer DCs that write a PDF
// file or hand the job to `lp`.
#pragma once
#pragma GCC visibility push(default)

#include "ui/commdlg.h"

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
// (PrintFileFailureText), when the document starts or when it ends.
HDC CreateTargetDC(const PrintTarget& t);
// The message for a PDF file that cannot be written: its name and why.
std::u16string PrintFileFailureText(const std::string& path, DWORD error);

// The program the CUPS printer jobs go to (tests put a stand-in first on PATH).
inline constexpr const char* kLpProgram = "lp";

} // namespace qx::cdlg

#pragma GCC visibility pop
