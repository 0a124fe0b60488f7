// Export and import of one window set (CRegStorage::SaveSetFile and
// LoadSetFile). An import reads and checks the whole file before it writes
// a single value, so that a damaged file leaves the set as it was.
#include "winsetfile.h"

#include "programversion.h"
#include "regstorage.h"

#include "win/file_replace.h"
#include "win/version.h"

#include <cstring>
#include <vector>

namespace winset {

const ValueRow kWinSetValues[kRecordCount] = {
    {u"FrameRC", kBinary},
    {u"RegTB", kBinary},
    {u"ToolTB", kBinary},
    {u"DlgTB", kBinary},
    {u"ProtTB", kBinary},
    {u"DevTB", kBinary},
    {u"ProtTBVis", kDword},
    {u"DevTBVis", kDword},
    {u"FSplitDecodeVertiPos", kBinary},
    {u"FSplitGraphPos", kBinary},
    {u"FSplitGraphFormPos", kBinary},
    {u"TCFstate", kBinary},
    {u"TREV_DecodeMask", kDword},
    {u"TREV_DCDOutSize", kDword},
    {u"TREV_DCDStrOutSize", kDword},
    {u"ColCount", kDword},
    {u"ColArray", kBinary},
    {u"TMDV_StopAutoscrollBy(Trace)", kDword},
    {u"TMDV_StopSlectLastBy(Trace)", kDword},
    {u"TMDV_DefaultWidth(Pixel)", kDword},
    {u"TMDV_MinDefaultWidth(Pixel)", kDword},
    {u"TMDV_CasheRowSize(Trace)", kDword},
    {u"TMDV_OnPaintDelay(ms)", kDword},
    {u"TMDV_AutoScroll(BOOL)", kDword},
    {u"TMDV_AutoSelectLast(BOOL)", kDword},
    {u"TMDV_DP_RowCntSelected(Trace)", kDword},
};

} // namespace winset

namespace {

DWORD GetU32(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

void PutU32(BYTE* p, DWORD v) {
    memcpy(p, &v, 4);
}

// Writes text into a field of maxUnits UTF-16 units, NUL-terminated.
void PutText(BYTE* field, UINT maxUnits, LPCWSTR text) {
    UINT n = 0;
    for (; text[n] && n + 1 < maxUnits; ++n)
        memcpy(field + 2 * n, &text[n], 2);
    memset(field + 2 * n, 0, 2);
}

// The program's own file version (major, minor, build).
void ProgramVersion(int& major, int& minor, int& build) {
    major = minor = build = 0;
    std::vector<BYTE> block = ReadProgramVersionBlock();
    if (block.empty()) return;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT len = 0;
    if (!::VerQueryValueW(block.data(), u"\\", (LPVOID*)&info, &len) || !info || len < sizeof *info) return;
    major = HIWORD(info->dwFileVersionMS);
    minor = LOWORD(info->dwFileVersionMS);
    build = HIWORD(info->dwFileVersionLS);
}

// Reads exactly size bytes; false on a short read.
bool ReadExactly(HANDLE file, void* buffer, DWORD size) {
    DWORD got = 0;
    return ::ReadFile(file, buffer, size, &got, nullptr) && got == size;
}

bool Seek(HANDLE file, DWORD offset) {
    LARGE_INTEGER to;
    to.QuadPart = offset;
    return ::SetFilePointerEx(file, to, nullptr, FILE_BEGIN);
}

} // namespace

BOOL CRegStorage::SaveSetFile(LPCWSTR pszPath) {
    using namespace winset;
    if (!pszPath || !*pszPath) return FALSE;
    std::vector<BYTE> file(kFileSize, 0);
    BYTE* header = file.data();
    PutText(header + kTitleOffset, 128, u"Zodov Registry Settings \r\n");
    PutU32(header + kVersionOffset, kVersion);
    int major, minor, build;
    ProgramVersion(major, minor, build);
    CString program;
    program.Format(u"Quorix Version: %d.%.2d.%.6d\r\n", major, minor, build);
    PutText(header + kProgramOffset, 64, program);
    PutText(header + kCommentOffset, 128, u"");
    PutU32(header + kSizeOffset, kHeaderSize);

    for (int i = 0; i < kRecordCount; ++i) {
        const ValueRow& row = kWinSetValues[i];
        // Every record starts cleared: a missing value is written as zeros.
        BYTE* record = header + kHeaderSize + i * kRecordSize;
        PutText(record + kNameOffset, 128, row.name);
        PutU32(record + kTypeOffset, row.type);
        BYTE* value = record + kValueOffset;
        switch (row.type) {
        case kDword: {
            DWORD v = 0;
            if (ReadDword(row.name, v, TRUE)) PutU32(value, v);
            break;
        }
        case kBinary:
            // A value longer than the field counts as missing (count 0).
            PutU32(record + kCountOffset, ReadBinary(row.name, value, kValueBytes, TRUE));
            break;
        case kString: {
            CString s;
            if (ReadString(row.name, s, TRUE)) PutText(value, kValueBytes / 2, s);
            break;
        }
        }
    }
    // Written beside the target and renamed over it: a failed export leaves
    // an older file whole.
    return qx::ReplaceFileContents(pszPath, file.data(), file.size());
}

BOOL CRegStorage::LoadSetFile(LPCWSTR pszPath, LPCWSTR pszSetName) {
    using namespace winset;
    if (!pszPath || !*pszPath) return FALSE;
    HANDLE file =
        ::CreateFileW(pszPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    BYTE header[kHeaderSize];
    std::vector<BYTE> records(kRecordCount * kRecordSize);
    bool ok = ReadExactly(file, header, kHeaderSize) && GetU32(header + kVersionOffset) == kVersion &&
              GetU32(header + kSizeOffset) >= kHeaderSize && Seek(file, GetU32(header + kSizeOffset)) &&
              ReadExactly(file, records.data(), (DWORD)records.size());
    ::CloseHandle(file);
    if (!ok) return FALSE;

    // The whole file is checked before anything is written.
    for (int i = 0; i < kRecordCount; ++i) {
        const BYTE* record = records.data() + i * kRecordSize;
        if (GetU32(record + kTypeOffset) == kBinary && GetU32(record + kCountOffset) > kValueBytes)
            return FALSE;
    }
    // Written in one go: the hive file once, and a program that reads the
    // set meanwhile sees the old set or the new one, not a mix.
    qx::RegistryWriteBatch batch;
    BOOL written = TRUE;
    for (int i = 0; i < kRecordCount; ++i) {
        const ValueRow& row = kWinSetValues[i];
        const BYTE* record = records.data() + i * kRecordSize;
        const BYTE* value = record + kValueOffset;
        // Only a record of the table's type is taken.
        if (GetU32(record + kTypeOffset) != row.type) continue;
        switch (row.type) {
        case kDword:
            written &= WriteDword(row.name, GetU32(value));
            break;
        case kBinary: {
            // A count of 0 is a value that was missing at export: the set
            // keeps its own.
            DWORD count = GetU32(record + kCountOffset);
            if (count) written &= WriteBinary(row.name, value, count);
            break;
        }
        case kString: {
            WCHAR text[kMaxStringUnits + 1] = {};
            for (UINT n = 0; n < kMaxStringUnits; ++n) {
                memcpy(&text[n], value + 2 * n, 2);
                if (!text[n]) break;
            }
            written &= WriteString(row.name, text);
            break;
        }
        }
    }
    if (pszSetName && *pszSetName) written &= WriteString(u"SetName", pszSetName);
    if (batch.Close() != ERROR_SUCCESS) written = FALSE;
    return written;
}
