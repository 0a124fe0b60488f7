// The ping pages: CPing02 (types 43, 257, 296) and the older CPing (type
// 38), both also pages of an older protocol's ping block.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CPing02 : public CIpTwoGridPage {
public:
    explicit CPing02(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class CPing : public CMDlgView {
public:
    explicit CPing(CWnd* pParent = nullptr);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CButton m_wndConfigBox;
    CString m_strReceived, m_strRepeated, m_strChecksumErrors, m_strSent, m_strAverage, m_strMaximum,
        m_strMinimum, m_strTestError, m_strScriptExit, m_strPppdExit, m_strErrors;
    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
