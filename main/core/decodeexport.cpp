/*
 * Writes the decodings of chosen records to a text file. The user picks the target and a range,
 * the range becomes a list of 1-based record numbers, and the text of each record is collected in
 * memory and written out in blocks. A record that cannot be shown is left out, while one that
 * cannot be read ends the list early without failing the export. The outcome travels back as a
 * string resource id, with the reason in the thread's last error.
 */
#include "decodeexport.h"

#include "decoderesource.h"
#include "decodertf.h"
#include "exportsubdlg.h"
#include "sharedstrings.h"
#include "utilities.h"

#include "mfc/file_failure.h"
#include "mfc/message_box_for.h"
#include "win/codepage.h"
#include "win/file_replace.h"

#include <afxdlgs.h>

#include <algorithm>
#include <cstdio>

// Minor and build are zero-padded: 3, 1 and 42 give "3.01.000042". The title is appended to the
// string directly, so its length is not bound by the line buffer.
std::string DecodeExportHeader(int major, int minor, int build, const SYSTEMTIME& now, const CString& title) {
    char line[512];
    std::string out = "This file was created from the following program:\r\n";
    snprintf(line, sizeof line, "Quorix Version: %d.%.2d.%.6d\r\n", major, minor, build);
    out += line;
    snprintf(line, sizeof line, "Date: %d.%.2d.%d  %d:%.2d \r\n", now.wDay, now.wMonth, now.wYear, now.wHour,
             now.wMinute);
    out += line;
    out += "Tracefile: " + qx::ToAnsi((LPCWSTR)title) + " \r\n";
    out += std::string(49, '-') + "\r\n";
    out += "\r\n\r\n\r\n";
    return out;
}

// For the list 3, 7, 9 the range 3 to 9 returns just those three, but 3 to 8 returns all six
// numbers from 3 to 8, listed or not. The test for 0 and 0 comes first, so it means the whole
// trace even when a list is given.
std::vector<DWORD> DecodeExportRecords(const std::vector<DWORD>& list, int first, int last, DWORD count) {
    if (first == 0 && last == 0) {
        std::vector<DWORD> all(count);
        for (DWORD i = 0; i < count; ++i)
            all[i] = i + 1;
        return all;
    }
    const int listFirst = list.empty() ? 0 : (int)list.front();
    const int listLast = list.empty() ? 0 : (int)list.back();
    if (first == listFirst && last == listLast) return list;
    std::vector<DWORD> range;
    // The wider type holds both int and DWORD values, so a large count does not turn negative.
    // When the start lies past the end, the result is empty.
    const long long from = std::max(first, 1);
    const long long to = std::min<long long>(last, count);
    for (long long n = from; n <= to; ++n)
        range.push_back(DWORD(n));
    return range;
}

BOOL AppendDecodedRecordText(std::string& out, CDecodeDLL& decoder, CDecodeRecordSource& records,
                             const DecodeTextOptions& options, DWORD nRecord, CDecodeBuffer& buffer) {
    alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
    const SourceDecode decoded = DecodeSourceRecord(decoder, records, options, nRecord, raw, buffer);
    if (decoded == SourceDecode::Unreadable) return FALSE;
    // TRUE keeps the caller's loop going, since only an unreadable record should stop it.
    if (decoded == SourceDecode::NotShown) return TRUE;
    AppendDecodeEntriesText(out, buffer.m_pData, buffer.m_dwUsed);
    out += "\r\n\r\n";
    return TRUE;
}

UINT WriteDecodeExport(LPCWSTR path, CDecodeDLL& decoder, CDecodeRecordSource& records,
                       const DecodeTextOptions& options, const std::vector<DWORD>& recordNumbers) {
    CDecodeBuffer buffer;
    if (!buffer.Reserve(4096)) {
        ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return IDS_EXPORT_FAILED;
    }
    bool created = false;
    bool written = true;
    const BOOL ok = qx::ReplaceFileContents(path, [&](HANDLE file) {
        // Reaching this callback shows that there was a file to write to, which later separates a
        // failed export from a target that cannot be written.
        created = true;
        std::string text;
        int major = 0, minor = 0, build = 0;
        GetModuleFileVersion(&major, &minor, &build);
        SYSTEMTIME now{};
        GetLocalTime(&now);
        text = DecodeExportHeader(major, minor, build, now, records.Title());
        // A short write counts as a failure too. Once written is false it stays false, so later
        // calls report the failure as well.
        auto flush = [&]() {
            DWORD done = 0;
            if (!text.empty() &&
                (!::WriteFile(file, text.data(), DWORD(text.size()), &done, nullptr) || done != text.size()))
                written = false;
            text.clear();
            return written;
        };
        for (DWORD n : recordNumbers) {
            // Number 0 has no record, and n - 1 would wrap to the largest DWORD.
            if (n == 0 || !AppendDecodedRecordText(text, decoder, records, options, n - 1, buffer)) break;
            // Writing whenever a mebibyte has gathered keeps memory use low on long traces.
            if (text.size() >= (1u << 20) && !flush()) return false;
        }
        return flush();
    });
    if (ok) return IDS_EXPORT_DONE;
    return created ? IDS_EXPORT_FAILED : IDS_FILE_NOT_WRITABLE;
}

BOOL RunDecodeExport(CWnd* pOwner, CDecodeDLL& decoder, CDecodeRecordSource& records,
                     const DecodeTextOptions& options, const std::vector<DWORD>* list, LPCWSTR folder) {
    CFileDialog save(FALSE, u"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", pOwner);
    if (folder && *folder) save.m_ofn.lpstrInitialDir = folder;
    if (save.DoModal() != IDOK) return FALSE;
    // Without a list the range starts as 0 and 0, which stands for the whole trace.
    const std::vector<DWORD> given = list ? *list : std::vector<DWORD>();
    int first = given.empty() ? 0 : (int)given.front();
    int last = given.empty() ? 0 : (int)given.back();
    CExportSubDlg range(pOwner);
    if (range.Run(first, last, given.size() > 1) != IDOK) return FALSE;
    const std::vector<DWORD> numbers = DecodeExportRecords(given, first, last, records.RecordCount());
    const CString path = save.GetPathName();
    UINT message;
    LONG error = 0;
    {
        CWaitCursor wait;
        message = WriteDecodeExport(path, decoder, records, options, numbers);
        // Read at once, before the cursor is restored or a message box opens, as either could
        // change the last error.
        if (message != IDS_EXPORT_DONE) error = LONG(::GetLastError());
    }
    if (message == IDS_EXPORT_DONE) {
        CString done;
        done.LoadString(message);
        qx::MessageBoxFor(pOwner, done, MB_OK | MB_ICONINFORMATION);
    } else {
        ShowFileFailure(pOwner, error, path); // the file and the reason; an old file stays
    }
    // TRUE also after a failed write, which the user has already been told about; FALSE is kept
    // for a cancelled dialog.
    return TRUE;
}
