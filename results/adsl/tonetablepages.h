// The grid-only per-tone pages of the line-result group: the bits table
// (CBitsTab) and the SNR margin table (CSnmTab), shown with the combined
// graphs page when the group holds a bits and an SNR margin record.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// The frame both share: one grid of tone pairs.
class CAdslToneTable : public CMDlgView {
public:
    CAdslToneTable(UINT templateId, CWnd* pParent);

    CSpreadSheet m_Grid;
    BOOL m_bTone512 = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Fills and lays the grid out.
    void ShowGrid(const struct IsdnGrid& grid, int tones);
};

class CBitsTab : public CAdslToneTable {
public:
    explicit CBitsTab(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
};

class CSnmTab : public CAdslToneTable {
public:
    explicit CSnmTab(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
