// The BERT page of record type 37: duration, amounts, bit error rate,
// pattern, the channels used and the G.821 and G.826 evaluations.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CBert01 : public CMDlgView {
public:
    explicit CBert01(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CStatic m_wndChannelCaption;
    CSpreadSheet m_wndUpper, m_wndLower, m_wndSmall, m_wndStatistics;
    CString m_strPattern, m_strPatternBits, m_strBitErrorRate, m_strDuration, m_strResult, m_strBitErrors;
    CString m_strAmountSent, m_strThreshold;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    void FinishGrids();
};

#pragma GCC visibility pop
