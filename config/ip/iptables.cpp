// The address table pages, and the creators of their classes.
#include "iptables.h"

#include "rubricpagecreator.h"

namespace {

// The name choice is stored as 1 here but as 2 in the IPv6 list, so the two option lists cannot be
// swapped.
const HcfgOption kIpTypes[] = {{u"Number", 0}, {u"Name", 1}};
const HcfgOption kIpv6Types[] = {{u"IPv4 number", 0}, {u"IPv6 number", 1}, {u"Name", 2}};

// Whichever type an entry has, all its rows are shown.
const HcfgRow kIpRows[] = {
    HcfgChoiceAt(u"IP%d type:", 0, kIpTypes),
    HcfgRowAt(HcfgRowKind::Ipv4, u"IP%d number:", 1),
    HcfgTextAt(u"IP%d name:", 5, 50, 49),
};
// The fields fill the 71-byte record without gaps: type at 0, IPv4 at 1 to 4, IPv6 at 5 to 20,
// name at 21 to 70.
const HcfgRow kIpv6TableRows[] = {
    HcfgChoiceAt(u"%d. IP type:", 0, kIpv6Types),
    HcfgRowAt(HcfgRowKind::Ipv4, u"%d. IPv4 number:", 1),
    HcfgRowAt(HcfgRowKind::Ipv6, u"%d. IPv6 number:", 5),
    HcfgTextAt(u"%d. IP name:", 21, 50, 49),
};

// The older tables carry the number of their last entry in byte 4; the
// fixed-size ones start their entries there.
const HcfgRecordTableOf kIpTables[] = {
    {0x124, {.nFirst = 4, .nRecordSize = 55, .nCount = 10}},
    {0, {.nFirst = 5, .nRecordSize = 55, .nCountOffset = 4, .nCountAdd = 1}},
};
// The first match wins and id 0 matches any block, so the 0 entry must stay last. There a byte 4
// of 9 means ten entries, from byte 5 on.
const HcfgRecordTableOf kIpv6Tables[] = {
    {0x123, {.nFirst = 4, .nRecordSize = 71, .nCount = 10}},
    {0x14D, {.nFirst = 4, .nRecordSize = 71, .nCount = 15}},
    {0, {.nFirst = 5, .nRecordSize = 71, .nCountOffset = 4, .nCountAdd = 1}},
};

// One less than the 80-byte field; the row tables and the cut after an edit share it.
constexpr int kAddressChars = 79;
const HcfgRow kHttpRows[] = {HcfgTextAt(u"HTTP address %d:", 0, 80, kAddressChars)};
const HcfgRow kFtpRows[] = {HcfgTextAt(u"FTP address %d:", 0, 80, kAddressChars)};
const HcfgRow kUrlRows[] = {HcfgTextAt(u"URL %d:", 0, 80, kAddressChars)};
// Entries start at 5, 85 and 165, so a block must have 245 bytes to show all three.
const HcfgRecordTableOf kThreeAddresses[] = {{0, {.nFirst = 5, .nRecordSize = 80, .nCount = 3}}};
// Twenty entries from byte 4 end at 1604; a shorter block shows only those it holds whole.
const HcfgRecordTableOf kTwentyUrls[] = {{0, {.nFirst = 4, .nRecordSize = 80, .nCount = 20}}};

} // namespace

CAdslIPTable::CAdslIPTable(CWnd* pParent) : CHcfgRecordTablePage(pParent, kIpTables, kIpRows, true) {}

CAdslIPv6Table::CAdslIPv6Table(CWnd* pParent)
    : CHcfgRecordTablePage(pParent, kIpv6Tables, kIpv6TableRows, true) {}

CAddressTextTablePage::CAddressTextTablePage(CWnd* pParent, std::span<const HcfgRecordTableOf> table,
                                             std::span<const HcfgRow> rows)
    : CHcfgRecordTablePage(pParent, table, rows, false) {}

// Checks every shown record, whichever cell was edited. With one row per record, RowOf(k, 0) is
// simply k.
void CAddressTextTablePage::OnEndEditCell(int, int) {
    for (int k = 1, records = ShownRecords(); k <= records; ++k)
        KeepCellLength(RowOf(k, 0), 1, 0, kAddressChars);
    // Saving comes after the cuts, so the shortened texts are the ones written.
    SaveGrid();
}

CAdslHttpTable::CAdslHttpTable(CWnd* pParent) : CAddressTextTablePage(pParent, kThreeAddresses, kHttpRows) {}
CAdslFtpTable::CAdslFtpTable(CWnd* pParent) : CAddressTextTablePage(pParent, kThreeAddresses, kFtpRows) {}
CUrlTable01::CUrlTable01(CWnd* pParent) : CAddressTextTablePage(pParent, kTwentyUrls, kUrlRows) {}

// The macro must be defined before the list is included, as it turns each entry naming a class
// into its page creator.
#define IP_TABLE_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "iptablespagelist.inc"
#undef IP_TABLE_PAGE
