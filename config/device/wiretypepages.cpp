// The pages choosing a wire type of the wire type table: the Ethernet cable
// test and TDR.
#include "copperpages.h"

namespace {

const HcfgOption kModes[] = {{u"First peak", 0, 1u << 0},
                             {u"Max peak", 1, 1u << 1},
                             {u"Plotter", 2, 1u << 2},
                             {u"Offset mode", 3, 1u << 3},
                             {u"Sample point mode", 4, 1u << 4}};

// The wire type row: the cell shows the entry of the field; a save stores
// the last entry whose name equals the cell, the field kept when none does.
void FillWireType(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, const std::vector<CString>& names) {
    HcfgSetLabel(grid, row, u"Wire type:");
    HcfgFillListChoiceRow(grid, row, bytes, offset, 1, &names);
}
void SaveWireType(CGridCtrl& grid, int row, HcfgBytes bytes, int offset, const std::vector<CString>& names) {
    HcfgSaveListChoiceRow(grid, row, bytes, offset, 1, &names, true);
}

} // namespace

CEthCableTest::CEthCableTest(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CEthCableTest::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 3);
    HcfgSetLabel(m_Grid, 1, u"Mode:");
    HcfgFillChoiceRow(m_Grid, 1, bytes, 5, 1, kModes, HcfgGetField(bytes, 4, 1));
    FillWireType(m_Grid, 2, bytes, 6, m_WireTypes.Options(m_pConfig));
}

void CEthCableTest::SaveGrid() {
    if (m_Grid.GetRowCount() < 3) return;
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSaveChoiceRow(m_Grid, 1, bytes, 5, 1, kModes);
    SaveWireType(m_Grid, 2, bytes, 6, m_WireTypes.Options(m_pConfig));
}

CTDRConfig::CTDRConfig(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CTDRConfig::FillGrid() {
    HcfgSetRowCount(m_Grid, 2);
    FillWireType(m_Grid, 1, HcfgBlockBytes(m_pBlock), 4, m_WireTypes.Options(m_pConfig));
}

void CTDRConfig::SaveGrid() {
    if (m_Grid.GetRowCount() < 2) return;
    SaveWireType(m_Grid, 1, HcfgBlockBytes(m_pBlock), 4, m_WireTypes.Options(m_pConfig));
}
