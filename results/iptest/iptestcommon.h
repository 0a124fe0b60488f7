// What every IP test result page shares: its texts, the bounded views of
// record data (by container version, from record byte 4, or an older
// protocol's block), the value texts (durations, dotted IPv4 addresses,
// fixed-width texts), the rows a page builds once as items and shows in its
// grid or writes as CSV lines, and the test exit status block.
#pragma once

#include "../isdn/isdnbytes.h"
#include "afx.h"

#include <initializer_list>
#include <vector>

#pragma GCC visibility push(default)

class CGridCtrl;
class CSpreadSheet;
class CMeasureProtocol;

// The bounded read-only view every decoder of this family reads through.
using IpBytes = IsdnBytes;

// Texts of the library's string table that this family uses by id.
enum : UINT {
    IDS_IP_PARAMETER = 59466,
    IDS_IP_VALUE = 59467,
    IDS_IP_UNKNOWN = 59490,
    IDS_IP_TEST_ERROR = 59561,
    IDS_IP_PPPD_EXIT = 59562,
    IDS_IP_INIT_SCRIPT_EXIT = 59563,
    IDS_IP_HTTP = 59581,
    IDS_IP_FTP = 59582,
    IDS_IP_DOREV = 6319,
    IDS_IP_ENDLESS = 6465,
    IDS_IP_PROBES = 59584,
    IDS_IP_AVG_TIME = 59586,
    IDS_IP_AVG_RATE = 59588,
    IDS_IP_AVG_DOREV_RATE = 6316,
    IDS_IP_SUM_SIZE = 5999,
    IDS_IP_VERSION = 5431,
    IDS_IP_V4 = 5432,
    IDS_IP_V6 = 5433,
};
// Every password shows as this fixed mask, whatever its length.
inline constexpr const char16_t* kIpPasswordMask = u"*****";

CString IpText(UINT id);

// A container record's body by the container version; the data of the
// older types that start at record byte 4 in either version; an older
// protocol's block of a type (type byte first). Empty for none.
IpBytes IpRecordBody(const void* record, BYTE version);
IpBytes IpRecordData4(const void* record);
IpBytes IpOldBlock(const CMeasureProtocol* protocol, int type);
// The whole type word of a record (bit 15 included), 0 for none.
WORD IpWholeType(const void* record);

// A duration of milliseconds, unsigned: "49 days, 17:02:47:295",
// "1 day, 01:01:01:001", "00:00:00:999".
CString IpDurationText(DWORD milliseconds);
// The little-endian u32 at offset, highest byte first ("192.168.0.1");
// empty when the view ends before it.
CString IpDottedAddress(IpBytes bytes, size_t offset);
// Eight little-endian groups at offset as an IPv6 address; a group past the
// block reads as 0.
CString IpGroupsAddress(IpBytes bytes, size_t offset);
// 8-bit text of a field of width bytes at offset, ending at its first NUL,
// the field's end or the view's end.
CString IpFixedText(IpBytes bytes, size_t offset, size_t width);
// "%u" of an unsigned number.
CString IpUnsigned(DWORD value);
// Microseconds as milliseconds with three decimals and a decimal comma:
// 2630 reads "2,630".
CString IpMillisecondsText(DWORD microseconds);
// The text of code in a table of texts, or the unknown-value text.
CString IpCodeText(int code, std::initializer_list<const char16_t*> texts);
// The same with the texts given by string id.
CString IpCodeText(int code, std::initializer_list<UINT> ids);
// The ATM encapsulation of an xDSL link: 0 "LLC", 1 "VC MUX".
CString IpEncapsulationText(int code);

// One row of a page: a label, its value and (CSV only) a unit column; or
// an empty grid row; or a shared result block written where it stands.
struct IpItem {
    enum Kind { Line, EmptyRow, TestError, DnsLookup, IpAddress, ServiceState, Writers } kind = Line;
    CString label, value, unit;
    const BYTE* block = nullptr; // TestError, DnsLookup, IpAddress: the whole block
    BYTE errorKind = 0;          // TestError: the exit-status table
    // Writers: the block's own grid or CSV writer.
    void (*gridWriter)(const BYTE* block, CGridCtrl* grid, int* row) = nullptr;
    BOOL (*csvWriter)(const BYTE* block, HANDLE file) = nullptr;
};

// Whether rows are built for a grid (values carry their units) or for CSV
// lines (a unit goes to its own column).
enum class IpOut { Grid, Csv };

class IpItems {
public:
    explicit IpItems(IpOut out = IpOut::Grid) : m_out(out) {}
    bool IsGrid() const { return m_out == IpOut::Grid; }
    IpOut Out() const { return m_out; }

    // value with its unit: "value unit" in a grid, two columns in CSV.
    void Add(const CString& label, const CString& value, const CString& unit = CString());
    void Add(UINT label, const CString& value, const CString& unit = CString()) {
        Add(IpText(label), value, unit);
    }
    // An empty row (grid only).
    void AddEmptyRow();
    // The test status header / DNS lookup block at offset, when the view
    // holds all of it.
    void AddTestError(IpBytes bytes, size_t offset, BYTE kind);
    void AddDnsLookup(IpBytes bytes, size_t offset);
    // The IP address block (type, then IPv4, IPv6 or a name of 80 bytes) as
    // one row labelled "IPv4 address:", "IPv6 address:" or "Name".
    void AddIpAddress(IpBytes bytes, size_t offset);
    // The service state block at offset: without its "Name:" row in a grid,
    // with its "Name:" line in CSV.
    void AddServiceState(IpBytes bytes, size_t offset);
    // A block of size bytes at offset that its own writers show: gridWriter
    // appends its rows to a grid, csvWriter writes its lines. A null writer
    // for the items' output, or a view without the whole block, adds nothing.
    void AddBlockWriters(IpBytes bytes, size_t offset, size_t size,
                         void (*gridWriter)(const BYTE* block, CGridCtrl* grid, int* row),
                         BOOL (*csvWriter)(const BYTE* block, HANDLE file));

    const std::vector<IpItem>& Items() const { return m_items; }
    std::vector<IpItem>& Items() { return m_items; }

private:
    // A shared block's item when the view holds all of it.
    void AddBlock(int kind, IpBytes bytes, size_t offset, size_t size, BYTE errorKind);
    IpOut m_out;
    std::vector<IpItem> m_items;
};

// Appends the items as grid rows: label and value in columns firstColumn
// and firstColumn + 1.
void FillIpGrid(CGridCtrl* grid, const IpItems& items, int firstColumn = 0);
// Writes the items as CSV lines at indent 1; TRUE when every write worked.
BOOL WriteIpCsv(HANDLE file, const IpItems& items);
// The title line of a record's CSV: "title;" and a line feed.
BOOL WriteIpCsvTitle(HANDLE file, UINT titleId);
BOOL WriteIpCsvTitle(HANDLE file, const char16_t* title);
// One CSV line of any number of columns at indent 1: every non-empty column
// followed by ";", then a line feed.
BOOL WriteIpCsvColumns(HANDLE file, const std::vector<CString>& columns);

// Grid set-up of the pages: list mode, one fixed row, the columns with the
// headings given; and the look after filling: 18-pixel rows, column widths.
void SetupIpGrid(CSpreadSheet& grid, const std::vector<CString>& headings);
void FinishIpGrid(CSpreadSheet& grid, int column0Width, int column1Width);

// The "IP version:" row of the byte at offset: none for 251 or a missing
// byte.
void AddIpVersionItem(IpItems& items, IpBytes bytes, size_t offset);

// The 5-byte test exit status block of the older ping, IPTV, MDI and trace
// route records: "Test Error:", "PPPd Exit Status:" (when byte 1 is set;
// the trace route's error texts when traceroute is true), "Init-Script Exit
// Status:" (when byte 3 is set). Rows of bytes the view lacks are left out.
void AddExitStatusItems(IpItems& items, IpBytes bytes, size_t offset, bool traceroute = false);
// The same written into a page's result grid and as CSV lines.
void FillGridExitStatus(CGridCtrl* grid, IpBytes block);
BOOL WriteCsvExitStatus(IpBytes block, HANDLE file);

#pragma GCC visibility pop
