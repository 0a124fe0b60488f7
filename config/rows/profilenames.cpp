/*
 * Moves a profile name between row 1 of a grid and a fixed field of the block, with the width
 * supplied by the page class. The end of an edit cuts the cell first and saves second, so the
 * block receives the shortened text.
 */
#include "profilenames.h"

namespace {

constexpr int kNameOffset = 7;
const char16_t kProfileNameLabel[] = u"Profile name:";

} // namespace

void HcfgFillProfileName(CGridCtrl& grid, HcfgBytes block, int width) {
    HcfgSetRowCount(grid, 2);
    HcfgSetLabel(grid, 1, kProfileNameLabel);
    HcfgFillTextRow(grid, 1, block, kNameOffset, width, HcfgText::BlankPadded);
}

void HcfgSaveProfileName(CGridCtrl& grid, HcfgBytes block, int width) {
    // The width is both the field size and the character limit: a name of 15 characters may fill a
    // 15-byte field.
    HcfgSaveTextRow(grid, 1, block, kNameOffset, width, HcfgText::BlankPadded, width);
}

void HcfgSaveOneNumberU16(CGridCtrl& grid, HcfgBytes block) {
    HcfgSaveNumberRow(grid, 1, block, 7, 2);
}

void HcfgSaveOneNumberU8(CGridCtrl& grid, HcfgBytes block) {
    HcfgSaveNumberRow(grid, 1, block, 4, 1);
}

CHcfgProfileNamePage::CHcfgProfileNamePage(CWnd* pParent, int width, bool bNoted)
    : CHcfgFillSavePage(pParent), m_nWidth(width), m_bNoted(bNoted) {}

void CHcfgProfileNamePage::FillGrid() {
    HcfgFillProfileName(m_Grid, HcfgBlockBytes(m_pBlock), m_nWidth);
}

void CHcfgProfileNamePage::SaveGrid() {
    HcfgSaveProfileName(m_Grid, HcfgBlockBytes(m_pBlock), m_nWidth);
}

void CHcfgProfileNamePage::OnEndEditCell(int, int) {
    // A grid holding only its header has no name cell to cut.
    if (m_Grid.GetRowCount() > 1) {
        if (m_bNoted)
            HcfgKeepCellLengthNoted(m_Grid, 1, m_nWidth);
        else
            KeepCellLength(1, 1, 0, m_nWidth);
    }
    SaveGrid();
}
