// The text export of decodings: a header, then for each record the text
// the decode pane shows for it, each followed by two empty lines. The text
// is built from the decoder's entries directly (what the pane's control
// would give, byte for byte) and written to a temporary file that replaces
// the target only when complete.
#pragma once

#include "decodedisplay.h"

#include <string>
#include <vector>

// The header lines (ANSI, CR LF each, three empty lines after).
std::string DecodeExportHeader(int major, int minor, int build, const SYSTEMTIME& now, const CString& title);

// The records an export covers (1-based): the list as given, or when the
// options dialog returned another range than the list's, the records from
// max(first, 1) to min(last, count); 0 and 0 mean the whole trace.
std::vector<DWORD> DecodeExportRecords(const std::vector<DWORD>& list, int first, int last, DWORD count);

// Appends the pane's text of one record (0-based) and CR LF CR LF; FALSE
// when the record cannot be read (nothing appended). A record that cannot
// be decoded (device unknown, decoder failure) adds nothing.
BOOL AppendDecodedRecordText(std::string& out, CDecodeDLL& decoder, CDecodeRecordSource& records,
                             const DecodeTextOptions& options, DWORD nRecord, CDecodeBuffer& buffer);

// Writes the export file: the header, then the records (1-based) until the
// first that cannot be read. Result: IDS_EXPORT_DONE, or IDS_EXPORT_FAILED
// or IDS_FILE_NOT_WRITABLE with the last error set (the file that was there
// stays as it was).
UINT WriteDecodeExport(LPCWSTR path, CDecodeDLL& decoder, CDecodeRecordSource& records,
                       const DecodeTextOptions& options, const std::vector<DWORD>& recordNumbers);

// The whole export as the user runs it: save-file dialog (opened in
// `folder` when one is given), export options (first and last of the list,
// whether it holds more than one record), the file and the closing
// message. FALSE when cancelled.
BOOL RunDecodeExport(CWnd* pOwner, CDecodeDLL& decoder, CDecodeRecordSource& records,
                     const DecodeTextOptions& options, const std::vector<DWORD>* list,
                     LPCWSTR folder = nullptr);
