// The management interface and the management profiles it chooses from.
#include "dhcprange.h"
#include "networkoptions.h"
#include "servicepages.h"

#include <array>

namespace {

// Each interface is offered while its bit is set in the block's mask.
const HcfgOption kInterfaces[] = {{u"Ethernet", 0, 1}, {u"USB / Ethernet", 1, 2}, {u"WLAN", 2, 4}};
// Has to equal the gate of the WLAN entry above, or the WLAN rows and the offered interface would
// disagree.
constexpr BYTE kWlanBit = 4;
const HcfgOption kWlanModes[] = {{u"Client", 0}, {u"Access point", 1}};
const HcfgOption kIpModes[] = {{u"Static IP", 0}, {u"DHCP client", 1}, {u"DHCP server", 2}};
const HcfgOption kManagAddressTypes[] = {{u"IPv4 number", 0}, {u"IPv6 number", 1}, {u"Name", 2}};

// The management profiles by their index byte, five slots.
const HcfgProfileSource kManagProfiles[] = {{0x141, 159, 25}, {0x14a, 424, 25}};
// Both record layouts share the five slots. Their name offsets, 159 and 424, must stay equal to
// those of the name rows on the two profile pages.
const HcfgProfileLookup kManagProfileSlots{.sources = kManagProfiles, .nSlots = 5, .bAlwaysListed = true};

// The interface row exists while the u16 mask of offered interfaces is not 0.
constexpr HcfgRow Interface(int offset, int maskOffset) {
    // The same mask decides whether the row exists and what it lists: 5 offers Ethernet (1) and
    // WLAN (4) but not USB / Ethernet (2), and 0 removes the row.
    return {.kind = HcfgRowKind::Choice,
            .pszLabel = u"Interface:",
            .nOffset = offset,
            .options = kInterfaces,
            .nGateOffset = maskOffset,
            .show = {.nOffset = maskOffset, .bNonZero = true, .nWidth = 2}};
}
constexpr HcfgRow Ipv4(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::Ipv4, .pszLabel = label, .nOffset = offset};
}
// The width is the field's size in the block and maxChars what may be typed; the callers here pass
// 50 and 49, so one byte stays beyond the longest text.
constexpr HcfgRow ManagText(const char16_t* label, int offset, int width, int maxChars) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = width,
            .nMaxChars = maxChars};
}
constexpr HcfgRow ManagPassword(const char16_t* label, int offset, int width) {
    return {.kind = HcfgRowKind::Scrambled,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = width,
            .pszMask = kHcfgManagMask};
}

const HcfgRow kInterface01Rows[] = {
    Interface(6, 4),
    Ipv4(u"IP address:", 7),
    Ipv4(u"Net mask:", 11),
    Ipv4(u"Gateway:", 15),
};
// The start flag sits at byte 6, between the mask and the interface, so the interface and the
// addresses lie one byte further on than in the first layout.
const HcfgRow kInterface02Rows[] = {
    HcfgChoiceRow(u"Start manag. interface:", 6, kHcfgNoYes),
    Interface(7, 4),
    Ipv4(u"IP address:", 8),
    Ipv4(u"Net mask:", 12),
    Ipv4(u"Gateway:", 16),
};
// This layout holds no addresses of its own; it refers to a management profile, which carries
// them. The host name fills bytes 5 to 24, and byte 25 belongs to no row.
const HcfgRow kInterface03Rows[] = {
    HcfgChoiceRow(u"Start manag. interface:", 4, kHcfgNoYes),
    {.kind = HcfgRowKind::Text,
     .pszLabel = u"Hostname:",
     .nOffset = 5,
     .nWidth = 20,
     .text = HcfgText::ZeroFilledTrimmed,
     .nMaxChars = 20},
    {.kind = HcfgRowKind::Profiles,
     .pszLabel = u"Management profile:",
     .nOffset = 26,
     .pProfiles = &kManagProfileSlots,
     .bLastWins = true},
};
const HcfgLength kInterface03Lengths[] = {{u"Hostname:", 20}};

// These labels are also the keys by which OnEndEditCell finds its rows. Fixed row numbers would
// not do, because the interface and WLAN rows come and go with the mask.
constexpr char16_t kStartLabel[] = u"DHCP server - Start IP:";
constexpr char16_t kEndLabel[] = u"DHCP server - End IP:";
constexpr char16_t kLeaseLabel[] = u"DHCP server - Reserv time:";
// The WLAN rows exist while the WLAN bit of the offered interfaces is set.
constexpr HcfgShowIf kWlanShown{.nOffset = 5, .bMask = kWlanBit};

// The rows of every profile up to the lease time.
constexpr HcfgRow kManagProfileRows[] = {
    Interface(7, 5),
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"WLAN - Mode:",
     .nOffset = 8,
     .options = kWlanModes,
     .show = kWlanShown},
    {.kind = HcfgRowKind::Text,
     .pszLabel = u"WLAN - SSID:",
     .nOffset = 9,
     .nWidth = 33,
     .nMaxChars = 32,
     .show = kWlanShown},
    {.kind = HcfgRowKind::Scrambled,
     .pszLabel = u"WLAN - Password:",
     .nOffset = 42,
     .nWidth = 41,
     .pszMask = kHcfgManagMask,
     .show = kWlanShown},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"WLAN - Channel (2,4 GHz = 1...11; 5 GHz = 52,56,60,64):",
     .nOffset = 83,
     .options = kHcfgWlanChannels,
     .show = kWlanShown},
    HcfgChoiceRow(u"IP mode:", 84, kIpModes),
    Ipv4(u"IP address:", 85),
    Ipv4(u"Net mask:", 89),
    Ipv4(u"Gateway:", 93),
    Ipv4(kStartLabel, 97),
    Ipv4(kEndLabel, 101),
    ManagText(u"DHCP server - Domain name:", 105, 50, 49),
    {.kind = HcfgRowKind::Scaled,
     .pszLabel = kLeaseLabel,
     .nOffset = 155,
     .nWidth = 4,
     .pszFormat = kHcfgHoursFormat,
     .nScale = kHcfgSecondsPerHour},
};

// Copies the shared rows first and the tail after them, so the grid keeps that order: the 13
// shared rows become 14 with the first tail and 24 with the second.
template <size_t N, size_t M>
constexpr std::array<HcfgRow, N + M> Joined(const HcfgRow (&a)[N], const HcfgRow (&b)[M]) {
    std::array<HcfgRow, N + M> rows{};
    for (size_t i = 0; i < N; ++i)
        rows[i] = a[i];
    for (size_t i = 0; i < M; ++i)
        rows[N + i] = b[i];
    return rows;
}

// The name follows directly on the lease time, which takes bytes 155 to 158. In the second layout
// the VPN fields start at that place and push the name to 424.
constexpr HcfgRow kManagProfile01Tail[] = {HcfgProfileNameRow(159)};
constexpr HcfgRow kManagProfile02Tail[] = {
    HcfgChoiceRow(u"Use VPN:", 159, kHcfgNoYes),
    HcfgChoiceRow(u"VPN Server address type:", 160, kManagAddressTypes),
    Ipv4(u"VPN IPv4 number:", 161),
    {.kind = HcfgRowKind::Ipv6, .pszLabel = u"VPN IPv6 number:", .nOffset = 165},
    ManagText(u"VPN IP name:", 181, 50, 49),
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"VPN Local port (0 = automatic):",
     .nOffset = 231,
     .nWidth = 2},
    ManagText(u"VPN Gateway ID:", 233, 50, 49),
    ManagPassword(u"VPN Shared secret:", 283, 50),
    ManagText(u"VPN Username:", 333, 50, 49),
    ManagPassword(u"VPN Password:", 383, 41),
    HcfgProfileNameRow(424),
};
constexpr auto kManagProfile01Rows = Joined(kManagProfileRows, kManagProfile01Tail);
constexpr auto kManagProfile02Rows = Joined(kManagProfileRows, kManagProfile02Tail);

// The lengths of the texts, checked on the edited row: a shorter text
// becomes the filler's digits, a longer one is cut, each with its message.
struct TextLength {
    const char16_t* pszLabel;
    int nMin;
    int nMax;
};
// A label must match its row's label exactly, or the row goes unchecked. The maximum is one below
// the field width (32 of 33, 40 of 41, 49 of 50), except for the profile name, which may fill its
// 24. The password mask is eight characters long, so a cell still showing it meets the minimum of
// 8.
const TextLength kProfileLengths[] = {
    {u"WLAN - SSID:", 1, 32},  {u"WLAN - Password:", 8, 40}, {u"DHCP server - Domain name:", 0, 49},
    {u"VPN IP name:", 0, 49},  {u"VPN Gateway ID:", 0, 49},  {u"VPN Shared secret:", 0, 49},
    {u"VPN Username:", 0, 49}, {u"VPN Password:", 8, 40},    {u"Profile name:", 0, 24},
};
// The upper limit keeps the stored seconds within the four-byte field: 99999 hours are 359,996,400
// seconds.
const HcfgLimit kLeaseLimit{
    .match = HcfgLimitMatch::Label, .pszLabel = kLeaseLabel, .nMin = 1, .nMax = 99999, .pszUnit = u" Hours"};

} // namespace

CManagInterface::CManagInterface(CWnd* pParent) : CHcfgRowTablePage(pParent, kInterface01Rows) {}
CManagInterface02::CManagInterface02(CWnd* pParent) : CHcfgRowTablePage(pParent, kInterface02Rows) {}
// Only this interface page has a text row, so it alone passes a table of lengths.
CManagInterface03::CManagInterface03(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kInterface03Rows, {}, kInterface03Lengths) {}

CManagProfile01::CManagProfile01(CWnd* pParent) : CManagProfilePage(pParent, kManagProfile01Rows) {}
CManagProfile02::CManagProfile02(CWnd* pParent) : CManagProfilePage(pParent, kManagProfile02Rows) {}

// Corrects the edited row, and for a DHCP address its partner too, then saves the grid. The
// corrections must come before SaveGrid so that the block receives the corrected texts.
void CManagProfilePage::OnEndEditCell(int nRow, int) {
    // Row 0 is the header, and a row number beyond the grid has no label to compare.
    if (nRow >= 1 && nRow < m_Grid.GetRowCount()) {
        const CString label = m_Grid.GetItemText(nRow, 0);
        // The start and end addresses are neighbours in the shared table and neither has a show
        // condition, so the partner is always the next or the previous row. A row placed between
        // them would break this.
        if (label == kStartLabel)
            HcfgKeepDhcpRange(m_Grid, nRow, nRow + 1);
        else if (label == kEndLabel)
            HcfgKeepDhcpRange(m_Grid, nRow - 1, nRow);
        if (label == kLeaseLabel) HcfgApplyLimit(m_Grid, nRow, kLeaseLimit);
        for (const TextLength& length : kProfileLengths)
            if (label == length.pszLabel) {
                KeepCellLength(nRow, 1, length.nMin, length.nMax);
                break;
            }
    }
    SaveGrid();
}
