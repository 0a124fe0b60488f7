// CMemDC: an off-screen DC over another DC. Drawing goes into a bitmap of
// the target's clip box (or a given rectangle), filled first with the
// target's background colour, and is copied to the target when the CMemDC
// is destroyed. On a printer it draws straight into the printer DC.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/gdiobj.h"

class CMemDC : public CDC {
public:
    explicit CMemDC(CDC* pDC, const CRect* pRect = nullptr);
    ~CMemDC() override;

    CMemDC* operator->() { return this; }
    operator CMemDC*() { return this; }
    // The area covered, in the target's logical coordinates.
    const CRect& GetRect() const { return m_rect; }

private:
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    BOOL m_bMemDC = FALSE;
};

#pragma GCC visibility pop
