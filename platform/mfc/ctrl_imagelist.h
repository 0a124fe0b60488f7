// CImageList: an image list handle with MFC's wrapper calls. A list made
// from a bitmap resource finds the bitmap through AfxFindResourceHandle, so a
// library's bitmap is found from the program once it joined the search.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/gdiobj.h"
#include "ui/commctrl_views.h"

class CDC;

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)

public:
    CImageList();
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Images of width cx cut from bitmap resource nBitmapID; pixels of
    // crMask are transparent (CLR_NONE: none are).
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCTSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);

    HIMAGELIST m_hImageList;
    operator HIMAGELIST() const { return GetSafeHandle(); }
    HIMAGELIST GetSafeHandle() const;
    // The object that holds the handle (a temporary one when none does).
    static CImageList* PASCAL FromHandle(HIMAGELIST hImageList);
    static CImageList* PASCAL FromHandlePermanent(HIMAGELIST hImageList);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const;
    BOOL SetImageCount(UINT uNewCount);
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;
    BOOL GetIconSize(int* cx, int* cy) const;

    // The index of the first image added, -1 on failure.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon);
    BOOL Remove(int nImage);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    int Replace(int nImage, HICON hIcon);

    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

private:
    bool m_bTemporary = false;
    friend struct CImageListTempAccess;
};

#pragma GCC visibility pop
