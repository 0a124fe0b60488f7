// The access-profile PPP pages: user name, password, set IP and activation
// delay in four layouts of one sub-block.
#include "accesspages.h"

namespace {

// The two table layouts below differ only in the password row, so the rows around it are macros to
// keep labels and offsets equal in both. The fields adjoin: the name takes bytes 7 to 56, the
// password 57 to 76, Set IP byte 77 and the delay byte 78.
#define HCFG_PPP_USER_ROW                                                                                    \
    { .kind = HcfgRowKind::Text, .pszLabel = u"User name:", .nOffset = 7, .nWidth = 50, .nMaxChars = 49 }
#define HCFG_PPP_LATER_ROWS                                                                                  \
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Set IP:", .nOffset = 77, .options = kHcfgNoYes}, {           \
        .kind = HcfgRowKind::Number, .pszLabel = u"Activation delay:", .nOffset = 78,                        \
        .pszFormat = u"%d Sec."                                                                              \
    }

const HcfgRow kAccessPppRows[] = {
    HCFG_PPP_USER_ROW,
    {.kind = HcfgRowKind::Masked,
     .pszLabel = u"Password:",
     .nOffset = 57,
     .nWidth = 20,
     .nMaxChars = 19,
     .bPasswordCell = true},
    HCFG_PPP_LATER_ROWS,
};
// Both spans are views of the front of kAccessPppRows, so its row order matters: two rows give
// name and password, three add Set IP.
const std::span<const HcfgRow> kPppFirstRows{kAccessPppRows, 2};
const std::span<const HcfgRow> kAccessPpp02Rows{kAccessPppRows, 3};
const HcfgRow kPpp04Rows[] = {
    HCFG_PPP_USER_ROW,
    {.kind = HcfgRowKind::Scrambled, .pszLabel = u"Password:", .nOffset = 57, .nWidth = 20},
    HCFG_PPP_LATER_ROWS,
};
#undef HCFG_PPP_USER_ROW
#undef HCFG_PPP_LATER_ROWS

// Grid rows count from 1 below the heading, which makes the delay row 4. The unit text must agree
// with the "%d Sec." format of that row.
const HcfgLimit kDelayLimit{HcfgLimitMatch::Row, 4, nullptr, 2, 10, u" Sec."};
const HcfgLength kPppLengths[] = {{u"User name:", 49}, {u"Password:", 19}};

} // namespace

CAdslPppProtocol::CAdslPppProtocol(CWnd* pParent) : CHcfgRowTablePage(pParent, kPppFirstRows) {}
CAdslPppProto02::CAdslPppProto02(CWnd* pParent) : CHcfgRowTablePage(pParent, kAccessPpp02Rows) {}
// No limits go to the base here, since OnEndEditCell applies the delay limit itself.
CAdslPppProto03::CAdslPppProto03(CWnd* pParent)
    : CAccessPppDelayPage(pParent, kAccessPppRows, {}, kPppLengths) {}
CAdslPppProto04::CAdslPppProto04(CWnd* pParent) : CAccessPppDelayPage(pParent, kPpp04Rows, {}, kPppLengths) {}

// The delay is limited only when its own row was edited.
void CAccessPppDelayPage::OnEndEditCell(int nRow, int nCol) {
    // The limit runs before the base handler, so that handler already finds the corrected delay in
    // the cell.
    if (nRow == 4 && m_Grid.GetRowCount() > 4) HcfgApplyLimit(m_Grid, 4, kDelayLimit);
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}
