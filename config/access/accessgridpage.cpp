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
    m_Grid.SetRowCount(1);
    if (m_pBlock) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(m_pBlock);
        const int length = m_pBlock->wLength;
        for (int offset = kFirstOffset; offset < length; offset += kBytesPerRow) {
            const int row = m_Grid.GetRowCount();
            m_Grid.SetRowCount(row + 1);
            CString name;
            name.Format(u"0x%.4X", offset);
            m_Grid.SetItemText(row, 0, name);
            m_Grid.SetItemText(row, 1,
                               FormatHexBytes(bytes + offset, std::min<int>(kBytesPerRow, length - offset)));
            m_Grid.SetItemState(row, 1, GVIS_READONLY);
        }
    }
    FitGridToPage();
    m_Grid.Invalidate();
}
