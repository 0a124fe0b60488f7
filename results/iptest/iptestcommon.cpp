/*
 * Provides the shared steps of the IP result pages: bounded access to record data, value
 * formatting, and rows that can go to a grid or to a CSV file. A page collects its rows in an
 * IpItems made for one of the two outputs, then hands it to FillIpGrid or WriteIpCsv, which walk
 * the items in order. The output has to be chosen before rows are added, because it decides how
 * units are stored and which rows are accepted. Shared result blocks are kept as pointers into the
 * record data and formatted only during that walk.
 */
#include "iptestcommon.h"

#include "csvline.h"
#include "errortexts.h"
#include "formatters.h"
#include "mdlgview.h"
#include "mpstrings.h"
#include "resultblocks.h"
#include "spreadsheet.h"

#include <algorithm>
#include <utility>

namespace {
// Labels of the IP address block's row.
constexpr UINT kIpv4Label = 5197, kIpv6Label = 5198, kNameLabel = 59494;
} // namespace

CString IpText(UINT id) {
    return MpLoadString(id);
}

IpBytes IpRecordBody(const void* record, BYTE version) {
    return IsdnRecordBody(static_cast<const tagMpRecord*>(record), version);
}

IpBytes IpRecordData4(const void* record) {
    // Version 5 keeps the body at record byte 4.
    return IsdnRecordBody(static_cast<const tagMpRecord*>(record), 5);
}

IpBytes IpOldBlock(const CMeasureProtocol* protocol, int type) {
    return IsdnOldTypeData(protocol, type);
}

WORD IpWholeType(const void* record) {
    return IsdnWholeType(static_cast<const tagMpRecord*>(record));
}

// Each division takes off one unit and leaves the remainder for the next smaller one. For 93784005
// ms that is 1 day, rest 7384005, then 2 hours, 3 minutes, 4 seconds and 5 ms, shown as "1 day,
// 02:03:04:005".
CString IpDurationText(DWORD ms) {
    const DWORD days = ms / 86400000u;
    DWORD rest = ms % 86400000u;
    const DWORD hours = rest / 3600000u;
    rest %= 3600000u;
    const DWORD minutes = rest / 60000u;
    rest %= 60000u;
    const DWORD seconds = rest / 1000u;
    const DWORD millis = rest % 1000u;
    CString text;
    if (days >= 2)
        text.Format(u"%u days, %.2u:%.2u:%.2u:%.3u", days, hours, minutes, seconds, millis);
    else if (days == 1)
        text.Format(u"%u day, %.2u:%.2u:%.2u:%.3u", days, hours, minutes, seconds, millis);
    else
        text.Format(u"%.2u:%.2u:%.2u:%.3u", hours, minutes, seconds, millis);
    return text;
}

CString IpDottedAddress(IpBytes b, size_t offset) {
    CString text;
    if (!b.Has(offset, 4)) return text;
    const BYTE* p = b.data + offset;
    text.Format(u"%d.%d.%d.%d", p[3], p[2], p[1], p[0]);
    return text;
}

CString IpGroupsAddress(IpBytes b, size_t offset) {
    WORD groups[8];
    for (size_t g = 0; g < 8; ++g)
        groups[g] = b.Word(offset + 2 * g);
    return FormatIPv6Address(groups);
}

CString IpFixedText(IpBytes b, size_t offset, size_t width) {
    CString text;
    if (!b.Has(offset)) return text;
    // The check above keeps this unsigned subtraction from wrapping around when offset lies past
    // the end.
    const size_t room = std::min(width, b.size - offset);
    size_t n = 0;
    while (n < room && b.data[offset + n] != 0)
        ++n;
    // The length is passed along because a text that fills its whole field has no NUL behind it.
    SetStringFromBytes(text, b.data + offset, int(n));
    return text;
}

CString IpUnsigned(DWORD value) {
    CString text;
    text.Format(u"%u", value);
    return text;
}

CString IpMillisecondsText(DWORD microseconds) {
    CString text;
    text.Format(u"%.3f", double(microseconds) / 1000.0);
    text.Replace(u".", u",");
    return text;
}

CString IpCodeText(int code, std::initializer_list<const char16_t*> texts) {
    // A negative code, as read for a missing byte, must be ruled out before the cast to size_t.
    // With two texts, codes 0 and 1 are found and 2 gives the unknown-value text.
    if (code >= 0 && size_t(code) < texts.size()) return CString(texts.begin()[code]);
    return IpText(IDS_IP_UNKNOWN);
}

CString IpCodeText(int code, std::initializer_list<UINT> ids) {
    if (code >= 0 && size_t(code) < ids.size()) return IpText(ids.begin()[code]);
    return IpText(IDS_IP_UNKNOWN);
}

CString IpEncapsulationText(int code) {
    return IpCodeText(code, {u"LLC", u"VC MUX"});
}

void IpItems::Add(const CString& label, const CString& value, const CString& unit) {
    IpItem item;
    item.label = label;
    // A grid has no unit column, so the unit joins the value, "5" and "ms" becoming "5 ms". The
    // empty test avoids a trailing blank.
    if (IsGrid()) {
        item.value = unit.IsEmpty() ? value : value + u" " + unit;
    } else {
        item.value = value;
        item.unit = unit;
    }
    m_items.push_back(std::move(item));
}

void IpItems::AddEmptyRow() {
    if (!IsGrid()) return;
    IpItem item;
    item.kind = IpItem::EmptyRow;
    m_items.push_back(item);
}

void IpItems::AddBlock(int kind, IpBytes b, size_t offset, size_t size, BYTE errorKind) {
    // The size is checked here once, since the later writers receive a bare pointer without a
    // length.
    if (!b.Has(offset, size)) return;
    IpItem item;
    item.kind = IpItem::Kind(kind);
    // Points into the record data without copying it, so that data has to outlive the items.
    item.block = b.data + offset;
    item.errorKind = errorKind;
    m_items.push_back(item);
}

void IpItems::AddTestError(IpBytes b, size_t offset, BYTE kind) {
    AddBlock(IpItem::TestError, b, offset, MP_TEST_STATUS_HEADER, kind);
}

void IpItems::AddDnsLookup(IpBytes b, size_t offset) {
    AddBlock(IpItem::DnsLookup, b, offset, MP_DNS_LOOKUP_BLOCK, 0);
}

void IpItems::AddIpAddress(IpBytes b, size_t offset) {
    AddBlock(IpItem::IpAddress, b, offset, MP_IP_ADDRESS_BLOCK, 0);
}

void IpItems::AddServiceState(IpBytes b, size_t offset) {
    AddBlock(IpItem::ServiceState, b, offset, MP_SERVICE_STATE_BLOCK, 0);
}

void IpItems::AddBlockWriters(IpBytes b, size_t offset, size_t size,
                              void (*gridWriter)(const BYTE* block, CGridCtrl* grid, int* row),
                              BOOL (*csvWriter)(const BYTE* block, HANDLE file)) {
    // Only the writer for the current output has to be given; the other one may be null.
    if (!b.Has(offset, size) || !(IsGrid() ? gridWriter != nullptr : csvWriter != nullptr)) return;
    IpItem item;
    item.kind = IpItem::Writers;
    item.block = b.data + offset;
    item.gridWriter = gridWriter;
    item.csvWriter = csvWriter;
    m_items.push_back(item);
}

// Appends below whatever the grid already holds. Lines, addresses and empty rows get their row
// added here, while the other blocks receive the grid and the row index and add their own.
void FillIpGrid(CGridCtrl* grid, const IpItems& items, int firstColumn) {
    if (!grid) return;
    for (const IpItem& item : items.Items()) {
        // Read anew for each item, because a block may have added any number of rows.
        int row = grid->GetRowCount();
        switch (item.kind) {
        case IpItem::Line:
            grid->SetRowCount(row + 1);
            grid->SetItemText(row, firstColumn, item.label);
            grid->SetItemText(row, firstColumn + 1, item.value);
            break;
        case IpItem::IpAddress:
            grid->SetRowCount(row + 1);
            FillGridIpAddress(item.block, kIpv4Label, kIpv6Label, kNameLabel, grid, &row);
            break;
        case IpItem::EmptyRow:
            grid->SetRowCount(row + 1);
            break;
        case IpItem::TestError:
            FillGridTestError(item.block, grid, &row, item.errorKind);
            break;
        case IpItem::DnsLookup:
            FillGridDnsLookup(item.block, grid, &row);
            break;
        case IpItem::ServiceState:
            CMDlgView::FillGridServiceState(item.block, grid, &row, FALSE);
            break;
        case IpItem::Writers:
            if (item.gridWriter) item.gridWriter(item.block, grid, &row);
            break;
        }
    }
}

// Stops at the first failed write and leaves the lines already written in the file. Empty rows are
// skipped, as they are only spacing in a grid.
BOOL WriteIpCsv(HANDLE file, const IpItems& items) {
    const CString none;
    for (const IpItem& item : items.Items()) {
        BOOL ok = TRUE;
        switch (item.kind) {
        case IpItem::Line:
            ok = WriteCsvLine(1, item.label, item.value, item.unit, none, none, file, TRUE);
            break;
        case IpItem::EmptyRow:
            break;
        case IpItem::TestError:
            ok = WriteCsvTestError(item.block, file, item.errorKind);
            break;
        case IpItem::DnsLookup:
            ok = WriteCsvDnsLookup(item.block, file);
            break;
        case IpItem::IpAddress:
            ok = WriteCsvIpAddress(item.block, kIpv4Label, kIpv6Label, kNameLabel, file);
            break;
        case IpItem::ServiceState:
            ok = WriteCsvServiceState(item.block, file, TRUE);
            break;
        case IpItem::Writers:
            ok = item.csvWriter ? item.csvWriter(item.block, file) : TRUE;
            break;
        }
        if (!ok) return FALSE;
    }
    return TRUE;
}

BOOL WriteIpCsvTitle(HANDLE file, UINT titleId) {
    return WriteIpCsvTitle(file, IpText(titleId).GetString());
}

BOOL WriteIpCsvTitle(HANDLE file, const char16_t* title) {
    const CString none;
    return WriteCsvLine(0, CString(title), none, none, none, none, file, TRUE);
}

BOOL WriteIpCsvColumns(HANDLE file, const std::vector<CString>& columns) {
    // The leading semicolon is the empty first column that makes up indent 1. Since empty columns
    // are skipped, "a", "", "b" gives ";a;b;".
    CString line = u";";
    for (const CString& column : columns)
        if (!column.IsEmpty()) line += column + u";";
    line += u"\n";
    return WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()));
}

void SetupIpGrid(CSpreadSheet& grid, const std::vector<CString>& headings) {
    grid.SetListMode(TRUE);
    grid.SetColumnCount(int(headings.size()));
    // Row 0 has to exist before it is fixed and given its headings. Pages then append from row 1.
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    for (size_t c = 0; c < headings.size(); ++c)
        grid.SetItemText(0, int(c), headings[c]);
}

void FinishIpGrid(CSpreadSheet& grid, int column0Width, int column1Width) {
    grid.SetRowHeights(18);
    grid.SetColWidth(0, column0Width);
    grid.SetColWidth(1, column1Width);
}

void AddIpVersionItem(IpItems& items, IpBytes b, size_t offset) {
    const int version = b.Byte(offset);
    // A missing byte reads as negative and adds no row, whereas an unlisted version such as 2 adds
    // one with the unknown-value text.
    if (version < 0 || version == 251) return;
    items.Add(IDS_IP_VERSION, IpText(version == 0 ? IDS_IP_V4 : version == 1 ? IDS_IP_V6 : IDS_IP_UNKNOWN));
}

// Byte 0 is the test error, bytes 1 and 3 are flags, and bytes 2 and 4 are the exit codes they
// announce. The bytes 0, 1, 5, 0, 0 give the test error row for code 0 and the PPPd row for code
// 5, but no init script row.
void AddExitStatusItems(IpItems& items, IpBytes b, size_t offset, bool traceroute) {
    CErrors errors;
    if (b.Has(offset)) items.Add(IDS_IP_TEST_ERROR, errors.GetIpTestErrorText(b.data[offset]));
    // Checks flag and code together, so a view that ends between them drops the row.
    if (b.Has(offset + 1, 2) && b.data[offset + 1])
        items.Add(IDS_IP_PPPD_EXIT, traceroute ? errors.GetTracerouteErrorText(b.data[offset + 2])
                                               : errors.GetPppExitText(b.data[offset + 2]));
    if (b.Has(offset + 3, 2) && b.data[offset + 3])
        items.Add(IDS_IP_INIT_SCRIPT_EXIT, IpUnsigned(b.data[offset + 4]));
}

// Builds temporary items, so the grid shows the same rows as the CSV below. The traceroute
// argument keeps its default, which selects the PPP exit texts.
void FillGridExitStatus(CGridCtrl* grid, IpBytes block) {
    IpItems items(IpOut::Grid);
    AddExitStatusItems(items, block, 0);
    FillIpGrid(grid, items);
}

BOOL WriteCsvExitStatus(IpBytes block, HANDLE file) {
    IpItems items(IpOut::Csv);
    AddExitStatusItems(items, block, 0);
    return WriteIpCsv(file, items);
}
