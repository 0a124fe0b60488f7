// What a PDF printer DC (qx::gdi::CreatePdfPrinterDC) does with its file:
// StartDoc fails when the file could not be saved there; EndDoc saves the
// whole document at once (a temporary file renamed over the file,
// qx::ReplaceFileContents), so that a document that fails or is aborted
// leaves an old file as it was and no new one. A special file (a pipe, a
// device) is written from StartDoc to EndDoc.
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi_defs.h"

#include <functional>
#include <string>

namespace qx::gdi {

// Told, outside the layer's locks, when StartDoc or EndDoc of a PDF printer
// DC could not write its file: the file's path and the Win32 error.
using PrintFailureReport = std::function<void(const std::string& path, DWORD error)>;
// Sets the report of a PDF printer DC; false for another DC.
bool SetPrintFailureReport(HDC hdc, PrintFailureReport report);
// Told, outside the layer's locks, when EndDoc of a PDF printer DC has
// saved its file: the file's path.
using PrintDoneReport = std::function<void(const std::string& path)>;
// Sets that report of a PDF printer DC; false for another DC. With a free
// name, the path told is the one written.
bool SetPrintDoneReport(HDC hdc, PrintDoneReport report);
// The DC's file takes the first free name when it is written; false for
// another DC.
bool SetPrintFreeName(HDC hdc);
// The n-th name for a PDF file: the path itself for 1, else the name with
// " (n)" before ".pdf" (in any case; at the end when the name has none).
std::string NumberedPdfName(const std::string& path, int n);

} // namespace qx::gdi

#pragma GCC visibility pop
