// CTabCtrl: the tab control; owner-drawn tabs draw in DrawItem, which the
// parent reflects.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_imagelist.h"
#include "mfc/wnd.h"

// Gives a tab control a typed interface, with tabs addressed by zero-based index. The tabs live in
// the control, so inserting or deleting one shifts the indexes behind it and stored indexes must
// be adjusted. A derived class that draws its own tabs overrides DrawItem and leaves OnChildNotify
// alone.
class CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)

public:
    CTabCtrl() = default;
    ~CTabCtrl() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The tabs' images (TCIF_IMAGE indexes); returns the previous list.
    CImageList* GetImageList() const;
    // Pass null to remove the images. The control does not own the list, so it must outlive its
    // use here.
    CImageList* SetImageList(CImageList* pImageList);
    int GetItemCount() const;
    BOOL GetItem(int nItem, TCITEM* pTabCtrlItem) const;
    BOOL SetItem(int nItem, TCITEM* pTabCtrlItem);
    BOOL SetItemExtra(int nBytes);
    BOOL GetItemRect(int nItem, LPRECT lpRect) const;
    int GetCurSel() const;
    int SetCurSel(int nItem);
    void SetCurFocus(int nItem);
    int GetCurFocus() const;
    CSize SetItemSize(CSize size);
    void SetPadding(CSize size);
    int GetRowCount() const;
    CWnd* GetToolTips() const;
    void SetToolTips(CWnd* pWndTip);
    int SetMinTabWidth(int cx);
    DWORD GetExtendedStyle() const;
    // The default mask of 0 replaces the whole set of extended styles; name the bits in dwExMask
    // to change just those.
    DWORD SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask = 0);
    DWORD GetItemState(int nItem, DWORD dwMask) const;
    BOOL SetItemState(int nItem, DWORD dwMask, DWORD dwState);

    LONG InsertItem(int nItem, TCITEM* pTabCtrlItem);
    // A bare nullptr as second argument is ambiguous between this overload and the TCITEM one.
    LONG InsertItem(int nItem, LPCTSTR lpszItem);
    LONG InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam);
    // This form can also set the tab's initial state.
    LONG InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                    DWORD dwStateMask);
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    void AdjustRect(BOOL bLarger, LPRECT lpRect);
    void RemoveImage(int nImage);
    int HitTest(TCHITTESTINFO* pHitTestInfo) const;
    void DeselectAll(BOOL fExcludeFocus);
    BOOL HighlightItem(int idItem, BOOL fHighlight = TRUE);

    // The structure is valid only during the call.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

#pragma GCC visibility pop
