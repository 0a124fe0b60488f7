// The transfer test pages, and the creators of their classes.
#include "downloadpages.h"

#include "rubricpagecreator.h"
#include "serverprofilelookup.h"

#include <algorithm>

namespace {

constexpr WORD kHttpTable = 0xA8;
constexpr WORD kFtpTable = 0xA9;
constexpr WORD kLanguageBlock = 0xC1; // the tester's language: the end of the profiles

// The three 80-byte addresses of an HTTP or FTP table, as far as the block holds them.
std::vector<CString> Addresses(const BYTE* record, int length) {
    std::vector<CString> texts;
    // An address counts only if all 80 bytes lie in the block: the first needs a length of 85, the
    // second 165, the third 245. A block of 200 bytes thus gives two.
    for (int i = 0; i < 3 && 5 + 80 * (i + 1) <= length; ++i)
        texts.push_back(HcfgFromAnsi(record + 5 + 80 * i, 80));
    return texts;
}

// Limits go by grid row, and the entry rows come first: the number of downloads is row 3 behind
// two entries, but row 2 on the HTTP page with its single entry.
const HcfgLimit kDownloadsLimit[] = {{HcfgLimitMatch::Row, 3, nullptr, 1, 1000}};
const HcfgLimit kHttpDownloadsLimit[] = {{HcfgLimitMatch::Row, 2, nullptr, 1, 1000}};

// The order must match the lists that CAdslDownload::EntryLists returns, HTTP before FTP, because
// row and list are paired by index.
const DownloadEntryRow kDownloadEntries[] = {{u"HTTP table entry:", 7}, {u"FTP table entry:", 8}};
const HcfgOption kServices[] = {{u"HTTP", 0}, {u"FTP", 1}};
const HcfgRow kDownloadRows[] = {
    HcfgRowAt(HcfgRowKind::Number, u"Number of downloads:", 9, 2),
    HcfgChoiceAt(u"Download service:", 11, kServices),
};

const DownloadEntryRow kHttpEntry[] = {{u"HTTP table entry:", 7}};
const HcfgRow kHttpDownloadRows[] = {HcfgRowAt(HcfgRowKind::Number, u"Number of downloads:", 8, 2)};

const DownloadEntryRow kServerProfileEntry[] = {{u"Serverprofile table entry:", 7}};

// Where each table kind keeps its profile names.
#define LATER_TABLES                                                                                         \
    {0xB9, 281, 291, 15}, {0xF4, 282, 292, 15}, {0xF7, 282, 292, 15}, {0x103, 288, 298, 15},                 \
        {0x108, 288, 308, 24}, {0x10E, 288, 308, 24}, {                                                      \
        0x112, 303, 323, 24                                                                                  \
    }
// The three pages accept different sets of table kinds: upload takes all of them, FTP download
// leaves out 0xAA, and HTTP download also leaves out 0xAB.
const ServerProfileTableKind kUploadTables[] = {
    {0xAA, 222, 232, 15, 3}, {0xAB, 281, 291, 15, 6}, LATER_TABLES};
const ServerProfileTableKind kFtpDownloadTables[] = {{0xAB, 281, 291, 15, 6}, LATER_TABLES};
const ServerProfileTableKind kHttpDownloadTables[] = {LATER_TABLES};
#undef LATER_TABLES

} // namespace

// The spans are only views, so the tables behind them must outlive the page, as the constants of
// this file do.
CDownloadEntryPage::CDownloadEntryPage(CWnd* pParent, std::span<const DownloadEntryRow> entries,
                                       std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits)
    : CHcfgFillSavePage(pParent), m_Entries(entries), m_Rows(rows), m_Limits(limits) {}

void CDownloadEntryPage::FillGrid() {
    const HcfgRowContext ctx{m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
    // The extra row is the heading.
    HcfgSetRowCount(m_Grid, 1 + int(m_Entries.size() + m_Rows.size()));
    // EntryLists must return at least as many elements as there are entry rows, since lists[i] is
    // read without a check. An element may be empty, and the row then gets a null list and works
    // as a number.
    const auto lists = EntryLists();
    int row = 1;
    for (size_t i = 0; i < m_Entries.size(); ++i, ++row) {
        HcfgSetLabel(m_Grid, row, m_Entries[i].pszLabel);
        HcfgFillListChoiceRow(m_Grid, row, ctx.bytes, m_Entries[i].nOffset, 1,
                              lists[i] ? &*lists[i] : nullptr);
    }
    // The counter goes on from the entry rows, so the table rows land directly below them.
    HcfgFillRows(ctx, m_Rows, &row);
}

void CDownloadEntryPage::SaveGrid() {
    const HcfgRowContext ctx{m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
    // The lists are built the same way as for filling, so that a chosen text is looked up among
    // the entries it came from.
    const auto lists = EntryLists();
    int row = 1;
    for (size_t i = 0; i < m_Entries.size(); ++i, ++row)
        HcfgSaveListChoiceRow(m_Grid, row, ctx.bytes, m_Entries[i].nOffset, 1,
                              lists[i] ? &*lists[i] : nullptr);
    HcfgSaveRows(ctx, m_Rows, &row);
}

// Limits are applied to the grid before saving, so the block receives the corrected number. The
// grid is not filled again.
void CDownloadEntryPage::OnEndEditCell(int, int) {
    HcfgApplyLimits(m_Grid, m_Limits);
    SaveGrid();
}

CAdslDownload::CAdslDownload(CWnd* pParent)
    : CDownloadEntryPage(pParent, kDownloadEntries, kDownloadRows, kDownloadsLimit) {}

// Every table block met names the table of its kind, until both are known.
std::vector<std::optional<std::vector<CString>>> CAdslDownload::EntryLists() const {
    // An unset optional means no table was met; a table too short for one address gives a set but
    // empty list, which still counts as found.
    std::optional<std::vector<CString>> http, ftp;
    HcfgForEachRecord(m_pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        // Until both kinds are known, a later table replaces an earlier one of its kind: with
        // HTTP, HTTP, FTP in that order, the second HTTP table is used.
        if (id == kHttpTable) http = Addresses(record, length);
        if (id == kFtpTable) ftp = Addresses(record, length);
        // Returning false ends the walk, so tables behind the point where both are known are not
        // looked at.
        return !(http && ftp);
    });
    return {http, ftp};
}

CAdslHttpDownload::CAdslHttpDownload(CWnd* pParent)
    : CDownloadEntryPage(pParent, kHttpEntry, kHttpDownloadRows, kHttpDownloadsLimit) {}

// The blocks behind the page's own, up to a record of id 0 or the
// language block.
std::vector<std::optional<std::vector<CString>>> CAdslHttpDownload::EntryLists() const {
    std::optional<std::vector<CString>> http;
    bool behind = false;
    // The page's block is recognised by its address in the list, not by its id, so another block
    // of the same kind does not start the search. If it is never met, no list is returned and the
    // row stays a number.
    const BYTE* own = reinterpret_cast<const BYTE*>(m_pBlock);
    HcfgForEachRecord(m_pConfig, [&](const BYTE* record, int length) {
        if (!behind) {
            behind = record == own;
            return true;
        }
        const WORD id = HcfgRecordId(record, length);
        // The end is tested before the table id, so an HTTP table behind the end marks is not
        // found.
        if (id == 0 || id == kLanguageBlock) return false;
        if (id == kHttpTable) http = Addresses(record, length);
        // Unlike in CAdslDownload, the first table met ends the walk.
        return !http;
    });
    return {http};
}

// These pages consist of the entry row alone, hence no further rows and no limits.
CServerProfileChoicePage::CServerProfileChoicePage(CWnd* pParent,
                                                   std::span<const ServerProfileTableKind> tables)
    : CDownloadEntryPage(pParent, kServerProfileEntry, {}, {}), m_Tables(tables) {}

std::vector<std::optional<std::vector<CString>>> CServerProfileChoicePage::EntryLists() const {
    // A table block takes precedence; the places of the single profiles are listed only when no
    // table of the accepted kinds was found. Either way one list comes back, for the one entry
    // row.
    const ServerProfilesFound found = HcfgFindServerProfiles(m_pConfig, m_Tables);
    return {found.bTable ? found.tableNames : HcfgServerProfilePlaces(found)};
}

CAdslFtpUpload::CAdslFtpUpload(CWnd* pParent) : CServerProfileChoicePage(pParent, kUploadTables) {}
CAdslFtpDownload::CAdslFtpDownload(CWnd* pParent) : CServerProfileChoicePage(pParent, kFtpDownloadTables) {}
CAdslHttpDownload02::CAdslHttpDownload02(CWnd* pParent)
    : CServerProfileChoicePage(pParent, kHttpDownloadTables) {}

// As with the auto test pages, the list is expanded with this macro to make one creator for each
// class it names.
#define DOWNLOAD_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "downloadpagelist.inc"
#undef DOWNLOAD_PAGE
