// Printing decodings: each record's decode text formatted by a rich edit
// control into the page, one record below the other, with page footers and
// a progress window that can abort the job.
#pragma once

#include "decodeexport.h"

#include <vector>

class CPrnPagesDlg;

// The decode pane's face (fixed pitch), which is also its print font.
inline constexpr const char16_t* kDecodeFaceName = u"SANS SERIF";
inline constexpr BYTE kDecodePitchAndFamily = FIXED_PITCH;

struct DecodePrintJob {
    HDC hdc = nullptr;          // the printer
    HWND richEdit = nullptr;    // the control that holds and formats the text
    HWND abortTarget = nullptr; // gets WM_PRINT_ABORTED from the progress window
    CString faceName = kDecodeFaceName;
    BYTE pitchAndFamily = kDecodePitchAndFamily;
    const std::vector<DWORD>* list = nullptr; // 1-based records; null: all
    BOOL showProgress = TRUE;
};

// Prints the records as one document named after the source's title. FALSE
// when the document cannot be started (it is aborted) or the user aborted
// (the target of WM_PRINT_ABORTED aborts the document).
BOOL PrintDecodedRecords(const DecodePrintJob& job, CDecodeDLL& decoder, CDecodeRecordSource& records,
                         const DecodeTextOptions& options);
