// The feature page: the supplementary services the network offers (record
// types 7, 16, 24, 27, 34), named by the access data's D-channel protocol.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CSupplServiceDlg4 : public CMDlgView {
public:
    explicit CSupplServiceDlg4(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_wndGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
