// CPPPTrace: the PPP trace page (types 142, 280, 228, 491, 558): a notice
// when events were dropped and the stored events, oldest first.
#pragma once

#include "iptestpage.h"

#pragma GCC visibility push(default)

class CPPPTrace : public CMDlgView {
public:
    explicit CPPPTrace(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CStatic m_wndNotice;
    CString m_strNotice;
    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
