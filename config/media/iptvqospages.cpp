// IPTV QoS marking, MDI analysis of multicast streams and the multicast
// VCs of an ADSL access.
#include "iptvpages.h"

#include <algorithm>

namespace {

// Describes four settings pages as row tables, tying labels to byte offsets in the block, and
// hands the tables to base classes that fill and save the grid. Two of the pages also correct a
// cell's text at the end of an edit, before the base handler runs. Row numbers in the limit tables
// and row constants count from 1 in table order, so inserting or moving a row means renumbering
// them.
const HcfgOption kIptvInputTypes[] = {{u"TOS", 0}, {u"DSCP", 1}};
const HcfgOption kMdiModes[] = {{u"Auto", 0}, {u"Manual", 1}};
const HcfgOption kEncapsulations[] = {{u"LLC", 0}, {u"VC-MUX", 1}};

constexpr HcfgRow Hex(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::HexByte, .pszLabel = label, .nOffset = offset, .bHexAfterX = true};
}
const HcfgRow kIptvQosRows[] = {
    HcfgChoiceAt(u"Input type:", 7, kIptvInputTypes),
    Hex(u"ToS:", 8),
    Hex(u"DSCP:", 9),
    HcfgRowAt(HcfgRowKind::Number, u"L2 - VLAN priority:", 10),
};
const HcfgLimit kIptvQosLimits[] = {{.nRow = 4, .nMin = 0, .nMax = 7}};
// Counts from 1 like the limits: DSCP is the third entry of kIptvQosRows.
constexpr int kDscpRow = 3;
constexpr int kIptvMaxDscp = 63;

// One constant serves the row, its fraction and its decimal limit, because CIptvTablePage finds a
// fraction by the row's label; differing texts would break the match.
const char16_t kPacketLoss[] = u"Threshold packet loss as %:";
// The order matters beyond display: the shorter MDI page takes the first five entries, so rows for
// the second layout only belong after them.
const HcfgRow kMdiRows[] = {
    HcfgChoiceAt(u"Mode:", 7, kMdiModes),
    HcfgRowAt(HcfgRowKind::Number, u"Scan time:", 8, 2, u"%d Sec."),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Multicast address:", 10),
    HcfgRowAt(HcfgRowKind::Number, u"Port:", 14, 2),
    HcfgChoiceAt(u"Use IP header:", 16, kHcfgNoYes),
    HcfgRowAt(HcfgRowKind::Number, u"Threshold delay factor:", 17, 4, u"%d ms"),
    HcfgRowAt(HcfgRowKind::Number, u"Threshold media loss ratio:", 21, 2, u"%d/s"),
    HcfgRowAt(HcfgRowKind::Number, kPacketLoss, 23, 4),
};
const HcfgLimit kMdiLimits[] = {{.nRow = 2, .nMin = 1, .nMax = 10}};
const HcfgLimit kMdi02Limits[] = {{.nRow = 2, .nMin = 1, .nMax = 10},
                                  {.nRow = 4, .nMin = 1, .nMax = 65535},
                                  {.nRow = 6, .nMin = 0, .nMax = 1000, .pszUnit = u" ms"},
                                  {.nRow = 7, .nMin = 0, .nMax = 65535, .pszUnit = u"/s"}};
// Hundredths in a 4-byte field: 1.25 % is stored as 125, read in double precision. The range here
// is that of the field; the 100.00 bound comes from kPacketLossLimit during editing.
const IptvFractionRow kMdiFractions[] = {{kPacketLoss, 23, 4, 100, u"%.2f %%", false, 0, 0xFFFFFFFF}};
const HcfgDecimalLimit kPacketLossLimit{kPacketLoss, 0.0, 100.0, u"%.2f %%"};
constexpr int kPacketLossRow = 8;

// VC n's record at 7 + 5(n - 1): VPI and VCI read from their last three characters.
#define IPTV_VC_ROWS(n, at)                                                                                  \
    HcfgChoiceAt(u"" #n ". Multicast VC available:", at, kHcfgNoYes),                                        \
        HcfgRow{                                                                                             \
            .kind = HcfgRowKind::Number, .pszLabel = u"" #n ". VPI:", .nOffset = at + 1, .nReadLast = 3},    \
        HcfgRow{.kind = HcfgRowKind::Number,                                                                 \
                .pszLabel = u"" #n ". VCI:",                                                                 \
                .nOffset = at + 2,                                                                           \
                .nWidth = 2,                                                                                 \
                .nReadLast = 3,                                                                              \
                .nStoredBits = 8},                                                                           \
        HcfgChoiceAt(u"" #n ". Encapsulation:", at + 4, kEncapsulations)
// Records are five bytes long and follow each other without gaps: VC 2 has its flag at 12, VPI at
// 13, VCI at 14 and 15, encapsulation at 16, and VC 3 starts at 17.
const HcfgRow kVcRows[] = {IPTV_VC_ROWS(1, 7), IPTV_VC_ROWS(2, 12), IPTV_VC_ROWS(3, 17)};
#undef IPTV_VC_ROWS
// Four rows per VC put VPI at rows 2, 6 and 10 and VCI at 3, 7 and 11.
const HcfgLimit kVcLimits[] = {
    {.nRow = 2, .nMin = 0, .nMax = 127},  {.nRow = 6, .nMin = 0, .nMax = 127},
    {.nRow = 10, .nMin = 0, .nMax = 127}, {.nRow = 3, .nMin = 32, .nMax = 255},
    {.nRow = 7, .nMin = 32, .nMax = 255}, {.nRow = 11, .nMin = 32, .nMax = 255},
};

} // namespace

CIPTVQoS::CIPTVQoS(CWnd* pParent) : CHcfgRowTablePage(pParent, kIptvQosRows, kIptvQosLimits) {}

void CIPTVQoS::OnEndEditCell(int nRow, int nCol) {
    if (nRow == kDscpRow) {
        CString text;
        // An entry of 0x40 becomes 0x3F, and 5 is rewritten as 0x05. The 0x prefix has to stay, as
        // the row's value is read after the x.
        text.Format(u"0x%.2X", std::clamp(HcfgReadHexAfterX(HcfgCellText(m_Grid, nRow)), 0, kIptvMaxDscp));
        HcfgSetCellText(m_Grid, nRow, text);
    }
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

// The span stops after the IP header choice at offset 16, so the three threshold fields from 17 on
// are neither shown nor saved here.
CAdslMDIAnalysis::CAdslMDIAnalysis(CWnd* pParent)
    : CHcfgRowTablePage(pParent, std::span<const HcfgRow>(kMdiRows, 5), kMdiLimits) {}

CAdslMDIAnalysis02::CAdslMDIAnalysis02(CWnd* pParent)
    : CIptvTablePage(pParent, kMdiRows, kMdi02Limits, {}, kMdiFractions) {}

void CAdslMDIAnalysis02::OnEndEditCell(int nRow, int nCol) {
    if (nRow == kPacketLossRow) HcfgApplyDecimalLimit(m_Grid, kPacketLossRow, kPacketLossLimit);
    // CIptvTablePage declares no handler of its own, so this direct call bypasses nothing.
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

CAdslMultipleVc::CAdslMultipleVc(CWnd* pParent) : CHcfgRowTablePage(pParent, kVcRows, kVcLimits) {}
