// Selecting a clicked graph's record.
#include "graphclick.h"

#include "graphwnd.h"

namespace graphclick {

// Carries one record to whichever of the three targets is not null.
void SelectRecord(CGraphTableTarget* pTable, CGraphDecodeTarget* pDecode, CGraphWnd* pWnd, int record) {
    if (pTable) {
        // Rows run one ahead of records: record 0 selects row 1.
        pTable->SelectRow(record + 1, 0);
        pTable->SetCurrentRow(record + 1);
    }
    if (pWnd) pWnd->Repaint();
    // A pane already on this record is not asked again.
    if (pDecode && pDecode->GetShownRecord() != (UINT)record) pDecode->ShowRecord((UINT)record);
}

} // namespace graphclick
