// The bits and SNR pages of the minimum, current and maximum curves: one
// bar graph of 256 or 512 tones, check boxes that show or hide each curve,
// a tone cursor moved by a click or by Ctrl+Left/Right, and the readouts of
// the cursor tone. The two pages differ by their record and texts only.
#pragma once

#include "adslgraphic.h"
#include "curves_data.h"
#include "mdlgview.h"
#include "mptypes.h"

#pragma GCC visibility push(default)

class CAdslCurvePage : public CMDlgView {
    DECLARE_DYNAMIC(CAdslCurvePage)

public:
    CAdslCurvePage(bool snr, CWnd* pParent);

    void StepCursorLeft();
    void StepCursorRight();
    // The readouts of tone t (1 to the tone count).
    void ShowToneValues(UINT tone);
    int ToneCount() const { return m_bTone512 ? 512 : 256; }
    // The series' squares beside their labels and, on the SNR page, the
    // receive range's box: printing prints them with their names.
    std::vector<MpColourKey> GetColourKeys() const override;

    CRect m_rcGraph;
    UINT m_nCursor = 0;
    BOOL m_bTone512 = FALSE;
    CStatic m_wndOptLegend, m_wndTxLegend, m_wndRxLegend, m_wndHandshake;
    CADSLGraphic m_Graph;
    CButton m_wndShowCur, m_wndShowMax, m_wndShowMin;
    CString m_strOptLegend, m_strTxLegend, m_strRxLegend;
    CString m_strTone, m_strKHz, m_strMax, m_strCur, m_strMin;
    CString m_strMaxLabel, m_strCurLabel, m_strMinLabel;
    AdslCurveContents m_contents;
    CRect m_rcCheck[3]; // current, maximum, minimum

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnShowCurrent();
    afx_msg void OnShowMaximum();
    afx_msg void OnShowMinimum();
    DECLARE_MESSAGE_MAP()

private:
    void MoveCursor(UINT tone);
    void ShowSeries(CButton& box, int series);
    CRect ClientRectOf(int id) const;

    bool m_bSnr;
};

class CAdslBits : public CAdslCurvePage {
    DECLARE_DYNCREATE(CAdslBits)

public:
    explicit CAdslBits(CWnd* pParent = nullptr) : CAdslCurvePage(false, pParent) {}
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

class CAdslSnr : public CAdslCurvePage {
    DECLARE_DYNCREATE(CAdslSnr)

public:
    explicit CAdslSnr(CWnd* pParent = nullptr) : CAdslCurvePage(true, pParent) {}
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);
};

#pragma GCC visibility pop
