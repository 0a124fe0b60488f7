// The CSV export of a measurement protocol: a header from the view's header
// fields, then every record's lines through the CSV functions of the factory
// table in table order, then the tone section merged from the tone-table
// records (mptonetable.h). The file is UTF-16LE without a byte-order mark;
// lines end with LF. The tone section has as many lines as the tone count
// the records' exports leave, or as the tone-table record that holds the
// most tones, whichever is more: no column is cut.
//
// The view's export command chooses the path (MpAskCsvPath for mode 0) and
// calls MpExportProtocolCsvFile; MpExportProtocolCsv writes to a file that
// is already open, in pieces of 64 KB (CCsvWriteBuffer). Both stop at the
// first failed write and return FALSE.
#pragma once

#include "afx.h"
#include "mpcsvname.h" // MpCsvDefaultName, MpCsvPathOf
#include "mptypes.h"

#include <functional>

#pragma GCC visibility push(default)

class CHmp5;

struct MpCsvHeader {
    CString strDevice, strSerial, strFirmware, strDate, strTime;
    CString astrCustomer[4];
    CString astrInstaller[4];
};

struct MpCsvExportOptions {
    // Type 151 ("Interop") is exported only while the library's option is on.
    bool bShowInterop = false;
    // Called with the overview record's body (record byte 6) when the
    // protocol has one.
    std::function<void(BYTE* overviewBody)> setOverview;
    // Whether the overview hides a line (version-6 protocols with an
    // overview; asked only for lines other than 0).
    std::function<bool(WORD line)> isLineHidden;
    // Called once the file's writing begins, before anything is written.
    std::function<void()> onFileCreated;
};

// Whether a row's records are tone tables, whose export appends a column to
// the tone section instead of writing lines.
bool MpIsToneTableRow(const tagMpTypeEntry& entry);

BOOL MpExportProtocolCsv(HANDLE file, CHmp5* container, const MpCsvHeader& header,
                         const MpCsvExportOptions& options);
// Exports into the file, written whole beside it and renamed over it. FALSE,
// with the last error set and an older file as it was, when it cannot be
// written; a missing container leaves the file empty and succeeds.
BOOL MpExportProtocolCsvFile(LPCTSTR path, CHmp5* container, const MpCsvHeader& header,
                             const MpCsvExportOptions& options);

// Asks for the export file (save dialog in the protocol folder); FALSE when
// the user cancels.
BOOL MpAskCsvPath(CWnd* parent, const CString& documentPath, const CString& folder, CString& path);

#pragma GCC visibility pop
