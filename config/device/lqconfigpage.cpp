// The line qualifying page: bandwidth, the band plan kept for it,
// impedance and send level.
#include "copperpages.h"

namespace {

constexpr int kBandwidthOffset = 4;
constexpr int kBandPlanOffset = 5; // + bandwidth
constexpr int kBandwidths = 6;

constexpr DWORD Bandwidths(std::initializer_list<int> list) {
    DWORD mask = 0;
    for (int b : list)
        mask |= DWORD(1) << b;
    return mask;
}

const HcfgOption kBandwidth[] = {{u"1,1 MHz", 0}, {u"2,2 MHz", 1},  {u"8,8 MHz", 2},
                                 {u"12 MHz", 3},  {u"17,6 MHz", 4}, {u"30 MHz", 5}};
const HcfgOption kImpedance[] = {{u"100 Ohm", 0}, {u"120 Ohm", 1}, {u"135 Ohm", 2}};
const HcfgOption kSendLevel[] = {{u"12 dBm", 0}, {u"6 dBm", 1}, {u"0 dBm", 2}};

// A band plan's gate holds the bandwidths it is offered for; those without
// any are never offered (a gate bit no bandwidth sets).
constexpr DWORD kNever = DWORD(1) << 31;
const HcfgOption kBandPlan[] = {
    {u"ADSL Annex A", 0, Bandwidths({0, 1})},
    {u"ADSL Annex B", 1, Bandwidths({0, 1})},
    {u"ADSL Annex M", 2, kNever},
    {u"ADSL Annex J", 3, kNever},
    {u"ADSL Annex L", 4, kNever},
    {u"VDSL 997-M2x-A", 5, kNever},
    {u"VDSL 997-M2x-M", 6, kNever},
    {u"VDSL 997E17-M2x-A", 7, kNever},
    {u"VDSL 997E30-M2x-NUS0", 8, kNever},
    {u"VDSL 998-M2x-A", 9, Bandwidths({2, 3})},
    {u"VDSL 998-M2x-B", 10, Bandwidths({2, 3})},
    {u"VDSL 998-M2x-M", 11, kNever},
    {u"VDSL 998-M2x-NUS0", 12, kNever},
    {u"VDSL 998E17-M2x-NUS0", 13, kNever},
    {u"VDSL 998E17-M2x-NUS0-M", 14, kNever},
    {u"VDSL 998E30-M2x-NUS0", 15, kNever},
    {u"VDSL 998E30-M2x-NUS0-M", 16, kNever},
    {u"VDSL 998ADE17-M2x-A", 17, Bandwidths({2, 3, 4})},
    {u"VDSL 998ADE17-M2x-B", 18, Bandwidths({2, 3, 4})},
    {u"VDSL 998ADE17-M2x-NUS0-M", 19, kNever},
    {u"VDSL 998ADE30-M2x-NUS0-A", 20, Bandwidths({5})},
    {u"VDSL 998ADE30-M2x-NUS0-M", 21, Bandwidths({5})},
};

// A bandwidth the page does not know counts as the first; the block keeps
// it until the bandwidth or the band plan row is edited.
int KnownBandwidth(HcfgBytes bytes) {
    const int bandwidth = int(HcfgGetField(bytes, kBandwidthOffset, 1));
    return bandwidth < kBandwidths ? bandwidth : 0;
}

} // namespace

CLQConfig::CLQConfig(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CLQConfig::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 5);
    HcfgSetLabel(m_Grid, 1, u"Bandwidth:");
    HcfgSetLabel(m_Grid, 2, u"Bandplan:");
    HcfgSetLabel(m_Grid, 3, u"Impedance:");
    HcfgSetLabel(m_Grid, 4, u"Send level:");
    HcfgFillChoiceRow(m_Grid, 1, bytes, kBandwidthOffset, 1, kBandwidth);
    const int bandwidth = KnownBandwidth(bytes);
    HcfgFillChoiceRow(m_Grid, 2, bytes, kBandPlanOffset + bandwidth, 1, kBandPlan, DWORD(1) << bandwidth);
    HcfgFillChoiceRow(m_Grid, 3, bytes, 11, 1, kImpedance);
    HcfgFillChoiceRow(m_Grid, 4, bytes, 12, 1, kSendLevel);
}

void CLQConfig::SaveGrid() {
    if (m_Grid.GetRowCount() < 5) return;
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // The band plan belongs to the bandwidth the row was filled for, so it
    // is stored before the bandwidth row.
    const int bandwidth = KnownBandwidth(bytes);
    if (HcfgAnyCellEdited(m_Grid, {1, 2}) && bytes.Has(kBandwidthOffset, 1))
        bytes.pData[kBandwidthOffset] = BYTE(bandwidth);
    HcfgSaveChoiceRow(m_Grid, 2, bytes, kBandPlanOffset + bandwidth, 1, kBandPlan);
    HcfgSaveChoiceRow(m_Grid, 1, bytes, kBandwidthOffset, 1, kBandwidth);
    HcfgSaveChoiceRow(m_Grid, 3, bytes, 11, 1, kImpedance);
    HcfgSaveChoiceRow(m_Grid, 4, bytes, 12, 1, kSendLevel);
}

void CLQConfig::OnEndEditCell(int, int) {
    SaveGrid();
    Refill();
    m_Grid.RedrawWindow();
}
