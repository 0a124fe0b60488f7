// CChangeTraceDir: the direction flags of the first 15 sources of a trace
// window, one check box each; the boxes of empty entries are hidden.
#pragma once

#include "childfrm.h"

#include <afxwin.h>

class CChangeTraceDir : public CDialog {
public:
    static constexpr int kBoxes = 15;
    // The check boxes of entries 0 to 14, top to bottom.
    static const int kBoxIds[kBoxes];

    explicit CChangeTraceDir(CWnd* pParent = nullptr);

    // Runs the dialog on the first 15 entries of table; on OK each entry's
    // direction flags become its box's state (0 or 1).
    int Run(TraceDirEntry* table);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    TraceDirEntry* m_pTable = nullptr;
};
