// The combined graphs page of the line-result group: bits and SNR margin
// per tone as two graphs with the band plan, a four-line readout and a tone
// cursor moved by clicks and by Ctrl+Left/Right. Its record is the group's
// combined bits and SNR block.
#pragma once

#include "adslgraphic.h"
#include "mdlgview.h"

#pragma GCC visibility push(default)

class CGraphs : public CMDlgView {
    DECLARE_DYNAMIC(CGraphs)

public:
    explicit CGraphs(CWnd* pParent);

    void StepCursorLeft();
    void StepCursorRight();
    // The four readouts of a tone (1 to n).
    void ShowToneValues(int tone);

    CRect m_rcHit, m_rcGraph2;
    UINT m_nCursorTone = 0;
    BOOL m_bTone512 = FALSE;
    CADSLGraphic m_BitsGraph, m_SnrGraph;
    CString m_strRxLegend, m_strTxLegend, m_strOptLegend, m_strKHz, m_strTone, m_strBits, m_strSnr;
    BYTE m_abBits[512] = {};
    float m_afSnr[512] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    int ToneCount() const { return m_bTone512 ? 512 : 256; }
    void MoveCursor(UINT tone);
};

#pragma GCC visibility pop
