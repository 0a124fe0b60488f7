// The traffic generator pages' shared body: fill and save around the VLAN
// rows, and the rules of the end of an edit.
#include "trafficgenpages.h"

#include "vlanrecordrows.h"
#include "vlbgp01.h"

namespace {

constexpr int kDurationRow = 4;
constexpr int kFramesRow = 5;

// Hours before the first ":", minutes from the two characters behind it,
// seconds behind the next ":"; without a ":" minutes from the first two
// characters and seconds from the whole text.
bool IsZeroDuration(const CString& text) {
    const int first = text.Find(u':');
    const long long hours = first < 0 ? 0 : HcfgReadInteger(text.Left(first));
    const long long minutes = HcfgReadInteger(text.Mid(first + 1, 2));
    const int second = first < 0 ? -1 : text.Find(u':', first + 1);
    const long long seconds = first < 0    ? HcfgReadInteger(text)
                              : second < 0 ? 0
                                           : HcfgReadInteger(text.Mid(second + 1));
    return hours == 0 && minutes == 0 && seconds == 0;
}

} // namespace

CTrafficGenPage::CTrafficGenPage(CWnd* pParent, std::span<const HcfgRow> front, int vlanOffset,
                                 std::span<const HcfgRow> back, std::span<const HcfgLimit> limits)
    : CHcfgFillSavePage(pParent), m_Front(front), m_nVlanOffset(vlanOffset), m_Back(back), m_Limits(limits) {}

CTrafficGenPage::CTrafficGenPage(CWnd* pParent, std::span<const HcfgRow> front,
                                 std::span<const HcfgRow> vlanRows, std::span<const HcfgRow> back,
                                 std::span<const HcfgLimit> limits)
    : CHcfgFillSavePage(pParent), m_Front(front), m_VlanRows(vlanRows), m_Back(back), m_Limits(limits) {}

CTrafficGenPage::CTrafficGenPage(CWnd* pParent, std::span<const HcfgRow> front, int vlanOffset,
                                 std::span<const HcfgRow> back, int bgpOffset, std::span<const HcfgRow> tail,
                                 std::span<const HcfgLimit> limits)
    : CHcfgFillSavePage(pParent), m_Front(front), m_nVlanOffset(vlanOffset), m_Back(back),
      m_nBgpOffset(bgpOffset), m_Tail(tail), m_Limits(limits) {
    m_bRulesByLabel = true;
}

HcfgRowContext CTrafficGenPage::Context() {
    return {m_Grid, HcfgBlockBytes(m_pBlock), m_pConfig, CString(), m_pFlags};
}

void CTrafficGenPage::FillGrid() {
    const HcfgRowContext ctx = Context();
    HcfgSetRowCount(m_Grid, 1 + HcfgShownRows(ctx.bytes, m_Front));
    int row = 1;
    HcfgFillRows(ctx, m_Front, &row);
    if (m_nVlanOffset >= 0) {
        HcfgFillVlanRecordRows(m_Grid, ctx.bytes, m_nVlanOffset, &row);
    } else {
        HcfgSetRowCount(m_Grid, row + HcfgShownRows(ctx.bytes, m_VlanRows));
        HcfgFillRows(ctx, m_VlanRows, &row);
    }
    const int bgpRows = m_nBgpOffset >= 0 ? CVLBgp01::kRowCount : 0;
    HcfgSetRowCount(m_Grid,
                    row + HcfgShownRows(ctx.bytes, m_Back) + bgpRows + HcfgShownRows(ctx.bytes, m_Tail));
    HcfgFillRows(ctx, m_Back, &row);
    if (bgpRows) CVLBgp01::FillBgpRows(ctx.bytes.From(m_nBgpOffset), u"L3 - BGP - ", &row, &m_Grid);
    HcfgFillRows(ctx, m_Tail, &row);
}

void CTrafficGenPage::SaveGrid() {
    const HcfgRowContext ctx = Context();
    int row = 1;
    HcfgSaveRows(ctx, m_Front, &row);
    if (m_nVlanOffset >= 0)
        HcfgSaveVlanRecordRows(m_Grid, ctx.bytes, m_nVlanOffset, &row);
    else
        HcfgSaveRows(ctx, m_VlanRows, &row);
    HcfgSaveRows(ctx, m_Back, &row);
    if (m_nBgpOffset >= 0) CVLBgp01::ReadBgpRows(ctx.bytes.From(m_nBgpOffset), &row, &m_Grid);
    HcfgSaveRows(ctx, m_Tail, &row);
}

// Number of frames and duration are only rewritten: their values reach the
// block with the next save. Layouts 01 and 02 limit any other row and save.
// From layout 03 on, bandwidth, the limit table and the VLAN numbers are
// only rewritten too, and any other edit saves and refills from the header,
// so a new VLAN mode shows its rows and every moved row gets a cell of its
// own kind.
void CTrafficGenPage::OnEndEditCell(int nRow, int nCol) {
    if (nRow < 1 || nRow >= m_Grid.GetRowCount()) return;
    const CString label = m_Grid.GetItemText(nRow, 0);
    if (m_bRulesByLabel ? label == u"Number of frames:" : nRow == kFramesRow) {
        HcfgApplyLimit(m_Grid, nRow, {HcfgLimitMatch::Row, nRow, nullptr, 1, 0xFFFFFFFFLL, u" Packets"});
        return;
    }
    if (m_bRulesByLabel ? label == u"Duration:" : nRow == kDurationRow) {
        if (IsZeroDuration(HcfgCellText(m_Grid, nRow))) HcfgSetCellText(m_Grid, nRow, u"0:00:01");
        return;
    }
    if (m_nVlanOffset < 0) {
        if (m_bRulesByLabel) // the first layout clamps every limited row at any edit
            HcfgApplyLimits(m_Grid, m_Limits);
        else
            for (const HcfgLimit& limit : m_Limits)
                if (HcfgLimitApplies(m_Grid, nRow, limit)) HcfgApplyLimit(m_Grid, nRow, limit);
        SaveGrid();
        return;
    }
    if (label == u"Bandwidth:") {
        // Sub id 0xb0 (a layout 10) goes down to 0.1 Mbit/s.
        const double least = HcfgGetField(HcfgBlockBytes(m_pBlock), 5, 2) == 0xB0 ? 0.1 : 1.0;
        HcfgApplyDecimalLimit(m_Grid, nRow,
                              {.dMin = least, .dMax = 1000.0, .pszFormat = u"%.03f Mbit/s", .bComma = true});
        return;
    }
    for (const HcfgLimit& limit : m_Limits)
        if (HcfgLimitApplies(m_Grid, nRow, limit)) {
            HcfgApplyLimit(m_Grid, nRow, limit);
            return;
        }
    if (HcfgLimitVlanRow(m_Grid, nRow)) return;
    // Their containment match limits the page's own "TTL:" row too.
    if (m_nBgpOffset >= 0) CVLBgp01::LimitBgpRow(&nRow, &nCol, &m_Grid);
    SaveGrid();
    HcfgSetRowCount(m_Grid, 1);
    Refill();
}
