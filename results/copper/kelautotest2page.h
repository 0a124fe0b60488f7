// The second-generation Kelvane auto-test page (record types 204, 206 to
// 213, 217, 220, 222): results, symmetry, cable and steps grids stacked on
// one page taller than the tab, which scrolls itself.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CKelAutoTest2 : public CMDlgView {
public:
    explicit CKelAutoTest2(CWnd* pParent);
    ~CKelAutoTest2() override;

    CStatic m_stcConfiguration;
    CSpreadSheet m_gridSteps;
    CSpreadSheet m_gridCable;
    CSpreadSheet m_gridResults;
    CSpreadSheet m_gridSymmetry;
    CWnd* m_pView;
    RECT m_rcClient{};
    int m_nVisibleHeight = 0;
    int m_nScrollOffset = 0;
    float m_fScrollScale = 0;

    static constexpr int kVisibleHeight = 455;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Fill();
    void Stack();
    void SetUpScrolling();
    int Range() const;
    void OnVScrollCode(int code, int thumbPosition);
    void OnWheelDelta(int delta);
    void ScrollTo(int offset);
};

#pragma GCC visibility pop
