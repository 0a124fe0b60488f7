// The WLAN spectrum analyser page (type 468, a tab of its own): the sweep as
// up to three traces over the 2.4 GHz band with the channels 1 to 14
// marked, a cursor read out beside the graph (clicks, Ctrl+Left/Right) and
// check boxes that show or hide each trace and the channel marks.
#pragma once

#include "../../graphs/graphicline.h"
#include "mdlgview.h"
#include "wlanspectrum_data.h"

#pragma GCC visibility push(default)

class CWlanSpectrumAnalyse : public CMDlgView {
    DECLARE_DYNCREATE(CWlanSpectrumAnalyse)

public:
    explicit CWlanSpectrumAnalyse(CWnd* pParent = nullptr);
    ~CWlanSpectrumAnalyse() override;

    void StepCursorLeft();
    void StepCursorRight();
    // The legend marks left of the trace labels and the channel box left of
    // "Channel", each named by its label; printing prints them too.
    std::vector<MpColourKey> GetColourKeys() const override;

    CGraphicLine m_graph;
    CString m_strFrequency, m_strCurrent, m_strMaximum, m_strMinimum;
    CStatic m_wndCurLabel, m_wndMaxLabel, m_wndMinLabel, m_wndChannelLabel;
    CButton m_wndCurCheck, m_wndMaxCheck, m_wndMinCheck, m_wndChannelCheck;
    RECT m_rcGraph{}, m_rcCurLabel{}, m_rcMaxLabel{}, m_rcMinLabel{}, m_rcChannelLabel{};
    unsigned m_nPoints = 1;
    unsigned m_nCursor = 0;
    bool m_bLoaded = false;
    WlanSpectrum m_sweep;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnPaint();
    afx_msg void OnCurrentTraceCheck();
    afx_msg void OnMaxTraceCheck();
    afx_msg void OnMinTraceCheck();
    afx_msg void OnChannelLabelsCheck();
    DECLARE_MESSAGE_MAP()

private:
    void FillGraph();
    void MoveCursor(unsigned index);
    void UpdateCursorTexts(unsigned index);
    void ShowSeries(CButton& box, BOOL& shown);
};

#pragma GCC visibility pop
