// Virtual-line DHCP client, server and option pages.
#include "dhcpoptionrows.h"
#include "vlpages.h"

namespace {

// Binds each DHCP page to a table of rows, where a row ties one labelled cell to an offset in the
// page's block, and passes the tables to CHcfgRowTablePage, which does the filling and saving. The
// vendor, user class and user-defined option pages build their rows from one shared macro and use
// one shared length table. Only the server page adds behaviour: its edit handler puts the address
// range in order within the grid, then hands over to the base handler.
const HcfgOption kDhcpMode[] = {{u"Default", 0}, {u"Freebox mode", 1}};

// The client's timeout is the one-number save of a u16 at offset 7.
const HcfgRow kClientRows[] = {
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Timeout:",
     .nOffset = 7,
     .nWidth = 2,
     .pszFormat = u"%d Sec."},
};
// Byte 7 says which rows the tester offers; the page never writes it.
const HcfgRow kClient02Rows[] = {
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Timeout:",
     .nOffset = 8,
     .nWidth = 2,
     .pszFormat = u"%d Sec.",
     .show = {.nOffset = 7, .bMask = 0x01}},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"DHCP mode:",
     .nOffset = 10,
     .options = kDhcpMode,
     .show = {.nOffset = 7, .bMask = 0x02}},
};

// Shared by the row and its limit, because the limit finds its row by label and both must stay the
// same.
const char16_t kReserveTime[] = u"Reserve time:";
// The two addresses must stay first, as OnEndEditCell reads the start from grid row 1 and the end
// from row 2. Reserve time is stored in seconds and shown in hours: 24 hours is stored as 86400.
const HcfgRow kServerRows[] = {
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Start IP:", .nOffset = 7},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"End IP:", .nOffset = 11},
    {.kind = HcfgRowKind::Text, .pszLabel = u"Domain name:", .nOffset = 15, .nWidth = 50, .nMaxChars = 49},
    {.kind = HcfgRowKind::Scaled,
     .pszLabel = kReserveTime,
     .nOffset = 65,
     .nWidth = 4,
     .pszFormat = u"%d Hours",
     .nScale = 3600},
};
// Even 99999 hours, 359996400 seconds, fits the four-byte field.
const HcfgLimit kServerLimits[] = {{HcfgLimitMatch::Label, 0, kReserveTime, 1, 99999, u" Hours"}};
const HcfgLength kServerLengths[] = {{u"Domain name:", 49}};

const HcfgRow kVendorIdRows[] = {HCFG_DHCP_OPTION_ROWS(u"Vendor ID type:", 7, 32)};
const HcfgRow kVendorInfoRows[] = {HCFG_DHCP_OPTION_ROWS(u"Vendor info type:", 7, 32)};
const HcfgRow kUserClassRows[] = {HCFG_DHCP_OPTION_ROWS(u"User class type:", 7, 32)};
// The option number takes byte 7, so the option rows start at 8.
const HcfgRow kUserOptionRows[] = {
    {.kind = HcfgRowKind::Number, .pszLabel = u"Number:", .nOffset = 7},
    HCFG_DHCP_OPTION_ROWS(u"Vendor info type:", 8, 32),
};

} // namespace

CVLIPDhcpClient::CVLIPDhcpClient(CWnd* pParent) : CHcfgRowTablePage(pParent, kClientRows) {}
CVLIPDhcpClient02::CVLIPDhcpClient02(CWnd* pParent) : CHcfgRowTablePage(pParent, kClient02Rows) {}
CVLIPDhcpVendorID::CVLIPDhcpVendorID(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kVendorIdRows, {}, kHcfgDhcpOptionLengths) {}
CVLIPDhcpVendorInfo::CVLIPDhcpVendorInfo(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kVendorInfoRows, {}, kHcfgDhcpOptionLengths) {}
CVLIPDhcpUserClassInfo::CVLIPDhcpUserClassInfo(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kUserClassRows, {}, kHcfgDhcpOptionLengths) {}
CVLIPDhcpUserdefOption::CVLIPDhcpUserdefOption(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kUserOptionRows, {}, kHcfgDhcpOptionLengths) {}

CVLIPDhcpServer::CVLIPDhcpServer(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kServerRows, kServerLimits, kServerLengths) {}

// An end address below the start (compared from the first dotted number on)
// becomes the start.
void CVLIPDhcpServer::OnEndEditCell(int nRow, int nCol) {
    // A text that is no address is refused by the save; it orders nothing.
    if (m_Grid.GetRowCount() > 2 && HcfgIsIpv4Text(HcfgCellText(m_Grid, 1)) &&
        HcfgIsIpv4Text(HcfgCellText(m_Grid, 2))) {
        BYTE start[4], end[4];
        HcfgParseIpv4(HcfgCellText(m_Grid, 1), start);
        HcfgParseIpv4(HcfgCellText(m_Grid, 2), end);
        for (int i = 3; i >= 0; --i) {
            if (start[i] == end[i]) continue;
            if (end[i] < start[i]) HcfgSetCellText(m_Grid, 2, HcfgFormatIpv4(start));
            break;
        }
    }
    // Runs last so that the base handler works on the corrected end cell.
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}
