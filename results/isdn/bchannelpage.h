// The B-channel page: the two S0 channels as "+" or "-" (record type 13),
// or the 30 S2M channels in two grids (record type 4).
#pragma once

#include "mdlgview.h"
#include "isdnbytes.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CBChannelDlg : public CMDlgView {
public:
    explicit CBChannelDlg(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_wndGrid1, m_wndGrid2;
    CStatic m_wndChannel1, m_wndChannel2, m_wndLabel1, m_wndLabel2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void ShowS0(bool show);
    void SetS0Texts(int state);
    void FillS2mGrids(IsdnBytes s2m);
};

#pragma GCC visibility pop
