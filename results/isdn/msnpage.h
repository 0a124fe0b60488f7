// The MSN interrogation page (record type 30).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// Declares the page that shows an MSN interrogation either as a grid of numbers or as failure
// texts, with a string member beside each static control.
class CMSNInter : public CMDlgView {
public:
    explicit CMSNInter(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_wndGrid;
    CStatic m_wndFurther, m_wndErrorExtra, m_wndErrorNumber, m_wndErrorLabel, m_wndMessage;
    CString m_strMessage, m_strErrorLabel, m_strErrorNumber, m_strErrorExtra, m_strFurther;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
