/*
 * Fills a grid with the block's bytes in hexadecimal. The base class's Transfer runs first; a
 * save, or a grid without a window, ends there.
 */
#include "accessgridpage.h"

#include "hcfgpagehelpers.h"
#include "structfile.h"

#include <algorithm>

void CAccessGridPage::InitGrid() {
    InitStandardGrid();
}

void CAccessGridPage::Transfer(BOOL bSave) {
    CHcfgGridBasicDialog::Transfer(bSave);
    if (bSave || !m_Grid.GetSafeHwnd()) return;
    const int length = m_pBlock ? m_pBlock->wLength : 0;
    // Rounds up: a 13-byte block gives (13 - 4 + 7) / 8 = 2 rows, and a block of four bytes or
    // fewer gives none.
    const int rows = length > kFirstOffset ? (length - kFirstOffset + kBytesPerRow - 1) / kBytesPerRow : 0;
    m_Grid.SetRowCount(1 + rows);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(m_pBlock);
    for (int row = 1; row <= rows; ++row) {
        const int offset = kFirstOffset + (row - 1) * kBytesPerRow;
        CString name;
        name.Format(u"0x%.4X", offset);
        m_Grid.SetItemText(row, 0, name);
        // The last row may be short: at length 13 the second row starts at 12 and has one byte.
        m_Grid.SetItemText(row, 1,
                           FormatHexBytes(bytes + offset, std::min<int>(kBytesPerRow, length - offset)));
        m_Grid.SetItemState(row, 1, GVIS_READONLY);
    }
    FitGridToPage();
    m_Grid.Invalidate();
}
