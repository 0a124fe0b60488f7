// The xDSL auto detection block: five entries, each with its availability,
// index, access type, access profile (by name) and time.
#pragma once

#include "fillsavepage.h"

#include <vector>

class CXdslAutoDetect : public CHcfgFillSavePage {
public:
    explicit CXdslAutoDetect(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;
    // A time row is corrected first; every edit stores the block.
    void OnEndEditCell(int nRow, int nCol) override;

private:
    void FindProfiles();
    std::vector<CString> m_Profiles; // the access-profile names, or the numbered texts without any
};
