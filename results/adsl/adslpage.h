// The ADSL line result page of the classic records (types 23 to 129): the
// synchronisation, times, own number and modes, and the result evaluation.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CADSL : public CMDlgView {
public:
    explicit CADSL(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_Grid;
    // 1 synchronised, 0 not; any other value hides nothing.
    int m_bSyncState = -1;
    CString m_strCause, m_strSync, m_strActivation, m_strConfiguredMode, m_strOwnNumber, m_strDetectedMode,
        m_strShowtime, m_strShutdown, m_strTargetMargin;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void Show(int id, bool shown);
};

#pragma GCC visibility pop
