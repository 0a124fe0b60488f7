// The iPerf pages, and the creators of their classes.
#include "iperfpages.h"

#include "rubricpagecreator.h"

namespace {

// Version 2 tests offer no "Receive", version 3 tests no "Send/Receive".
const HcfgOption kDirectionsV2[] = {{u"Send", 0}, {u"Send/Receive", 2}, {u"Bidirectional", 3}};
// The stored value is the number beside the text, not the position in the list: "Bidirectional" is
// third here but stores 3, as in the version 2 list, and 2 is left out.
const HcfgOption kDirectionsV3[] = {{u"Send", 0}, {u"Receive", 1}, {u"Bidirectional", 3}};
const HcfgOption kProtocols[] = {{u"TCP", 0}, {u"UDP", 1}};
const HcfgOption kWindowSizeTypes[] = {{u"Standard", 0}, {u"User defined", 1}};

// A number row with its unit in the format; the width is the field's size in bytes, 2 for a test
// duration and 4 for the server time difference.
constexpr HcfgRow Seconds(const char16_t* label, int offset, int width) {
    return HcfgRowAt(HcfgRowKind::Number, label, offset, width, u"%d s");
}
// The format carries the unit, so a row without one can leave it at the default.
constexpr HcfgRow IPerfNumber(const char16_t* label, int offset, int width, const char16_t* format = u"%d") {
    return HcfgRowAt(HcfgRowKind::Number, label, offset, width, format);
}
// ---- the iPerf profile ---------------------------------------------------------------------

const HcfgRow kProfileRows[] = {
    HcfgTextAt(u"Profile name:", 349, 24, 24, HcfgText::BlankKept),
    HcfgChoiceAt(u"Destination IP address type:", 5, kIPerfAddressTypes),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Destination IPv4 address:", 6),
    HcfgRowAt(HcfgRowKind::Ipv6, u"Destination IPv6 address:", 10),
    HcfgTextAt(u"Destination domain:", 26, 50, 49),
    HcfgChoiceAt(u"iPerf version:", 76, kIPerfVersions),
    HcfgChoiceAt(u"Test direction v2:", 77, kDirectionsV2),
    HcfgChoiceAt(u"Test direction v3:", 78, kDirectionsV3),
    HcfgChoiceAt(u"Protocol:", 79, kProtocols),
    Seconds(u"Test duration:", 80, 2),
    IPerfNumber(u"Number of parallel streams:", 82, 1),
    IPerfNumber(u"Server port v2:", 185, 2),
    IPerfNumber(u"Server port v3:", 187, 2),
    HcfgChoiceAt(u"Bandwidth threshold:", 83, kIPerfYesNo),
    IPerfNumber(u"Bandwidth limit per stream:", 84, 2, u"%d MBit/s"),
    HcfgChoiceAt(u"Window size type:", 86, kWindowSizeTypes),
    IPerfNumber(u"Window size:", 87, 2, u"%d kByte"),
    IPerfUseAuthenticationRow(89),
    IPerfUsernameRow(131),
    IPerfPasswordRow(90),
    Seconds(u"Allowed server time differenz:", 181, 4),
};
// Limits find their rows by label, so a label changed in the row table must be changed here too,
// the odd spelling included. The time difference may reach 86400 s, one day, which is more than
// two bytes hold (65535); its field is therefore four bytes wide.
const HcfgLimit kProfileLimits[] = {
    HcfgLabelLimit(u"Window size:", 1, 300, u" kByte"),
    HcfgLabelLimit(u"Number of parallel streams:", 1, 20),
    HcfgLabelLimit(u"Allowed server time differenz:", 1, 86400, u" s"),
    HcfgLabelLimit(u"Server port v2:", 1, 65535),
    HcfgLabelLimit(u"Server port v3:", 1, 65535),
};

// ---- the clients ---------------------------------------------------------------------------

const HcfgRow kClient03Rows[] = {
    IPerfIpTableEntryRow(),
    HcfgChoiceAt(u"iPerf version:", 8, kIPerfVersions),
    HcfgChoiceAt(u"Test direction v2:", 9, kDirectionsV2),
    HcfgChoiceAt(u"Test direction v3:", 10, kDirectionsV3),
    HcfgChoiceAt(u"Protocol:", 11, kProtocols),
    Seconds(u"Test duration:", 12, 2),
    HcfgChoiceAt(u"Bandwidth threshold:", 14, kIPerfYesNo),
    IPerfNumber(u"Bandwidth limit per stream:", 15, 2, u"%d MBit/s"),
    HcfgChoiceAt(u"Window size type:", 17, kWindowSizeTypes),
    IPerfNumber(u"Window size:", 18, 2, u"%d kByte"),
    IPerfUseAuthenticationRow(20),
    IPerfUsernameRow(62),
    IPerfPasswordRow(21),
};
// Shared by both client pages, whose rows use the same "Window size:" label.
const HcfgLimit kWindowSizeLimit[] = {HcfgLabelLimit(u"Window size:", 1, 300, u" kByte")};

// The account rows of sub-block 0xab only.
constexpr HcfgShowIf kClientAccount = {.nOffset = 5, .nEquals = 0xab};
// One table for both sub-block kinds: the fields up to byte 23 are common, and the account follows
// from byte 24. The rows aren't in storage order: the use flag is at 24, the 41 password bytes at
// 25 to 65 and the 50 user name bytes from 66, yet the user name is shown first.
const HcfgRow kClient01Rows[] = {
    IPerfIpTableEntryRow(),
    HcfgChoiceAt(u"iPerf version:", 8, kIPerfVersions),
    HcfgChoiceAt(u"Test direction v2:", 9, kDirectionsV2),
    HcfgChoiceAt(u"Test direction v3:", 10, kDirectionsV3),
    IPerfNumber(u"Port v2:", 11, 2),
    IPerfNumber(u"Port v3:", 13, 2),
    HcfgChoiceAt(u"Protocol:", 15, kProtocols),
    Seconds(u"Test duration:", 16, 2),
    HcfgChoiceAt(u"Bandwidth threshold:", 18, kIPerfYesNo),
    IPerfNumber(u"Bandwidth limit per stream:", 19, 2, u"%d MBit/s"),
    HcfgChoiceAt(u"Window size type:", 21, kWindowSizeTypes),
    IPerfNumber(u"Window size:", 22, 2, u"%d kByte"),
    IPerfUseAuthenticationRow(24, kClientAccount),
    IPerfUsernameRow(66, kClientAccount),
    IPerfPasswordRow(25, kClientAccount),
};

// ---- the servers ---------------------------------------------------------------------------

// The account rows of sub-block 0xac only.
constexpr HcfgShowIf kServerAccount = {.nOffset = 5, .nEquals = 0xac};
// The account follows the protocol byte: use flag at 13, password at 14 to 54, user name at 55 to
// 104, time difference at 105 to 108. The last row is written out in full because Seconds() takes
// no show condition.
const HcfgRow kServer01Rows[] = {
    HcfgChoiceAt(u"iPerf version:", 7, kIPerfVersions),
    IPerfNumber(u"Port v2:", 8, 2),
    IPerfNumber(u"Port v3:", 10, 2),
    HcfgChoiceAt(u"Protocol:", 12, kProtocols),
    IPerfUseAuthenticationRow(13, kServerAccount),
    IPerfUsernameRow(55, kServerAccount),
    IPerfPasswordRow(14, kServerAccount),
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Allowed server time differenz:",
     .nOffset = 105,
     .nWidth = 4,
     .pszFormat = u"%d s",
     .show = kServerAccount},
};
// The port labels differ from the profile's "Server port v2:" and "Server port v3:", so the
// profile's limits can't be reused here. In a sub-block other than 0xac the time difference row
// isn't shown, and its limit then has no row to act on.
const HcfgLimit kServer01Limits[] = {
    HcfgLabelLimit(u"Allowed server time differenz:", 1, 86400, u" s"),
    HcfgLabelLimit(u"Port v2:", 1, 65535),
    HcfgLabelLimit(u"Port v3:", 1, 65535),
};

// Five iPerf profiles by number, each named by the 25 bytes from 349 (its
// 24 blank-padded characters and the byte behind them); placeholders even
// without any profile block.
const HcfgProfileSource kIPerfProfileNames[] = {{0x152, 349, 25}};
// The row below keeps a pointer to this lookup, so it must live as long as the table does.
const HcfgProfileLookup kIPerfProfiles = {.sources = kIPerfProfileNames, .nSlots = 5, .bAlwaysListed = true};
// When two profiles share a name the higher number is stored: with 1 and 3 named alike, choosing
// that name stores 3.
const HcfgRow kProfileChoiceRows[] = {
    {.kind = HcfgRowKind::Profiles,
     .pszLabel = u"iPerf profile:",
     .nOffset = 7,
     .pProfiles = &kIPerfProfiles,
     .bLastWins = true},
};

} // namespace

// The four offsets follow from the list length: 20 ports of two bytes from 189 end at 229, 20
// entries of two bytes end at 269, and the version 3 list runs the same way over 309 to 349, where
// the profile name begins. Changing the list length would shift all of them.
CIPerfProfile01::CIPerfProfile01(CWnd* pParent)
    : CIPerfPortListPage(pParent, kProfileRows, kProfileLimits, {189, 229}, {269, 309}) {}

// The lists start at 112, right behind the 50 user name bytes from 62, and end at 272.
CIPerfClient03::CIPerfClient03(CWnd* pParent)
    : CIPerfPortListPage(pParent, kClient03Rows, kWindowSizeLimit, {112, 152}, {192, 232}) {}

// Each edit checks the edited row and saves; no row depends on a value.
CIPerfClient01::CIPerfClient01(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kClient01Rows, kWindowSizeLimit, kIPerfAccountLengths) {
    // The account rows depend on byte 5, which no row of this page writes, so an edit can't change
    // which rows are shown.
    SetEditedRowOnly(true);
}

CIPerfServer01::CIPerfServer01(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kServer01Rows, kServer01Limits, kIPerfAccountLengths) {
    // As for the client, the rows shown hang on byte 5 alone, and the first field edited here is
    // byte 7.
    SetEditedRowOnly(true);
}

// A single choice row, so there are no limits or lengths to pass.
CIPerfServer03::CIPerfServer03(CWnd* pParent) : CHcfgRowTablePage(pParent, kProfileChoiceRows) {}

// The list is included with the macro set to the creator macro, so each IPERF_PAGE entry in it
// expands to HCFG_RUBRIC_PAGE for its class. It stands outside the unnamed namespace, and the
// macro is dropped again so that it can be defined differently elsewhere.
#define IPERF_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "iperfpagelist.inc"
#undef IPERF_PAGE
