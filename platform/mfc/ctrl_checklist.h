// CCheckListBox: an owner-drawn list box (LBS_OWNERDRAWFIXED with
// LBS_HASSTRINGS) that draws a check box before each item. Two- and
// three-state checks; a click on the box or the space bar changes it and
// tells the parent CLBN_CHKCHANGE. The item data the application sets stays
// its own: the check state is kept beside it.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_listbox.h"

#define CLBN_CHKCHANGE 40
#define ON_CLBN_CHKCHANGE(id, memberFxn) ON_CONTROL(CLBN_CHKCHANGE, id, memberFxn)

class CCheckListBox : public CListBox {
    DECLARE_DYNAMIC(CCheckListBox)

public:
    CCheckListBox() = default;
    ~CCheckListBox() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;

    // BS_CHECKBOX, BS_AUTOCHECKBOX, BS_3STATE or BS_AUTO3STATE.
    void SetCheckStyle(UINT nStyle);
    UINT GetCheckStyle();
    void SetCheck(int nIndex, int nCheck);
    int GetCheck(int nIndex);
    void Enable(int nIndex, BOOL bEnabled = TRUE);
    BOOL IsEnabled(int nIndex);
    // Where the box goes within an item; derived classes may move it.
    virtual CRect OnGetCheckPosition(CRect rectItem, CRect rectCheckBox);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int CalcMinimumItemHeight();

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    struct CheckData {
        int check = 0;
        BOOL enabled = TRUE;
        DWORD_PTR user = 0;
    };
    CheckData* DataOf(int nIndex);
    CRect CheckRect(int nIndex);
    bool OnBox(CPoint point, int* pIndex);
    // A click or the space bar on item nIndex: the next state, for every
    // selected item too when nIndex is one of them in a multiple-selection list.
    void Toggle(int nIndex);

    UINT m_nStyle = BS_AUTOCHECKBOX;
    // The check data this list made, known by address (a set that stays out
    // of this header, made when the first item comes).
    struct OwnedData;
    OwnedData* m_pOwned = nullptr;
    OwnedData& Owned();
};

#pragma GCC visibility pop
