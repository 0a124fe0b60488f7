#include "mpcsvexport.h"

#include "csvline.h"
#include "hmp5.h"
#include "mptitles.h"
#include "mptonetable.h"

#include "win/file_replace.h"

#include <afxdlgs.h>

#include <initializer_list>
#include <vector>

namespace {

constexpr WORD kDroppedTypes[] = {457, 540}; // whole type field, never exported

bool IsDropped(WORD wholeType) {
    for (WORD t : kDroppedTypes)
        if (wholeType == t) return true;
    return false;
}

// A header line: every field followed by ";", empty ones included, so that
// each header field keeps its column (unlike result lines, which close up).
BOOL WriteHeaderLine(HANDLE file, std::initializer_list<CString> fields, int lineFeeds = 1) {
    CString line;
    for (const CString& field : fields)
        line += field + u";";
    for (int i = 0; i < lineFeeds; ++i)
        line += u'\n';
    return WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()));
}

BOOL WriteHeader(HANDLE file, const MpCsvHeader& h) {
    return WriteHeaderLine(file,
                           {h.strDevice, MpLoadTitle(IDS_MP_CSV_SERIAL), h.strSerial,
                            MpLoadTitle(IDS_MP_CSV_FIRMWARE), h.strFirmware, MpLoadTitle(IDS_MP_CSV_DATE),
                            h.strDate, MpLoadTitle(IDS_MP_CSV_TIME), h.strTime}) &&
           WriteHeaderLine(file, {MpLoadTitle(IDS_MP_CSV_CUSTOMER), h.astrCustomer[0], h.astrCustomer[1],
                                  h.astrCustomer[2], h.astrCustomer[3]}) &&
           WriteHeaderLine(file,
                           {MpLoadTitle(IDS_MP_CSV_INSTALLER), h.astrInstaller[0], h.astrInstaller[1],
                            h.astrInstaller[2], h.astrInstaller[3]},
                           2);
}

struct ToneTableRecord {
    tagMpRecord* record;
    const tagMpTypeEntry* entry;
};

} // namespace

bool MpIsToneTableRow(const tagMpTypeEntry& entry) {
    static const UINT kToneTitles[] = {515, 61678, 513, 812, 452, 697, 5338, 5339, 5335, 5336, 5116};
    static const DWORD kLinePairResults[] = {343, 348, 367, 385, 407, 408, 509, 587};
    for (UINT t : kToneTitles)
        if (entry.nTitle == t) return true;
    if (entry.nTitle != MP_TITLE_LINE_PAIR) return false;
    for (DWORD t : kLinePairResults)
        if (entry.dwType == t) return false;
    return true;
}

namespace {

BOOL ExportProtocol(HANDLE file, CHmp5* container, const MpCsvHeader& header,
                    const MpCsvExportOptions& options) {
    if (!container) return TRUE;
    if (!WriteHeader(file, header)) return FALSE;

    // The records of each row in container order; the rows are then taken in
    // table order. Records stay where they are: no filter runs here.
    const BYTE version = container->GetVersion();
    std::vector<std::vector<tagMpRecord*>> byRow(MP_TYPE_TABLE_ROWS);
    bool overviewSeen = false;
    BYTE* record = nullptr;
    for (int i = 0, n = container->GetRecordCount(); i < n; ++i) {
        record = container->NextRecord(record);
        if (!record) break;
        CMpRecordReader reader(record, version);
        WORD wholeType = MpGetWord(record + 2);
        if (reader.GetType() == MP_OVERVIEW_TYPE && !overviewSeen && reader.GetLength() >= 6) {
            overviewSeen = true;
            if (options.setOverview) options.setOverview(record + 6);
        }
        if (IsDropped(wholeType)) continue;
        int row = MpTypeEntryIndex(reader.GetType());
        if (row >= 0) byRow[size_t(row)].push_back(reinterpret_cast<tagMpRecord*>(record));
    }

    const tagMpTypeEntry* table = MpTypeTable();
    // The tone count the records leave is the least the tone section holds.
    int toneCount = 0;
    std::vector<ToneTableRecord> toneTables;
    const MpCsvTarget toFile{file, nullptr};
    for (size_t row = 0; row < MP_TYPE_TABLE_ROWS; ++row) {
        const tagMpTypeEntry& e = table[row];
        // A row whose class is not bound yet takes no records.
        if (!e.pfnCreate || e.nTitle == MP_TITLE_HEADER) continue;
        if (e.dwType == MP_INTEROP_TYPE && !options.bShowInterop) continue;
        for (tagMpRecord* r : byRow[row]) {
            CMpRecordReader reader(reinterpret_cast<const BYTE*>(r), version);
            WORD line = reader.GetLine();
            if (version == 6 && overviewSeen && line != 0 && options.isLineHidden &&
                options.isLineHidden(line))
                continue;
            if (MpIsToneTableRow(e)) {
                toneTables.push_back({r, &e});
            } else if (e.pfnCsv) {
                if (!e.pfnCsv(toFile, r, container, &toneCount)) return FALSE;
            }
        }
    }

    // Every tone a record holds has its line: each tone-table record raises
    // the count to its own tones.
    for (const ToneTableRecord& t : toneTables)
        if (t.entry->pfnCsv) t.entry->pfnCsv(MpCsvTarget{}, t.record, container, &toneCount);
    if (toneCount <= 0) return TRUE;
    CMpToneTable tones(toneCount);
    for (const ToneTableRecord& t : toneTables) {
        // A tone-table export whose column does not fit leaves the table as it
        // was; the rest of the section is still written.
        if (t.entry->pfnCsv) t.entry->pfnCsv(MpCsvTarget{nullptr, &tones}, t.record, container, &toneCount);
    }
    const CString none;
    return WriteCsvLine(0, none, none, none, none, none, file, TRUE) &&
           tones.WriteText(
               [file](const char16_t* text, size_t length) { return WriteUtf16Le(file, text, length); });
}

} // namespace

BOOL MpExportProtocolCsv(HANDLE file, CHmp5* container, const MpCsvHeader& header,
                         const MpCsvExportOptions& options) {
    // The lines are gathered and written in large pieces, not one by one.
    CCsvWriteBuffer buffer(file);
    return ExportProtocol(file, container, header, options) && buffer.Flush();
}

BOOL MpExportProtocolCsvFile(LPCTSTR path, CHmp5* container, const MpCsvHeader& header,
                             const MpCsvExportOptions& options) {
    // Written beside the file and renamed over it once whole: a failed
    // export leaves no half file and an older file as it was. The export
    // can be made again from the protocol, so it does not wait for the disk.
    return qx::ReplaceFileContents(
        path,
        [&](HANDLE file) {
            if (options.onFileCreated) options.onFileCreated();
            return MpExportProtocolCsv(file, container, header, options) != FALSE;
        },
        qx::ReplaceSync::Cached);
}

BOOL MpAskCsvPath(CWnd* parent, const CString& documentPath, const CString& folder, CString& path) {
    CFileDialog dialog(FALSE, u"csv", MpCsvDefaultName(documentPath), OFN_OVERWRITEPROMPT,
                       u"Csv Files (*.csv)|*.csv|All Files (*.*)|*.*||", parent);
    dialog.m_ofn.lpstrInitialDir = folder.IsEmpty() ? nullptr : folder.GetString();
    if (dialog.DoModal() != IDOK) return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}
