// CMemDC: off-screen drawing copied to its target when done.
#include "grid/MemDC.h"

CMemDC::CMemDC(CDC* pDC, const CRect* pRect) : m_pDC(pDC) {
    if (!pDC) return;
    if (pRect) m_rect = *pRect;
    else pDC->GetClipBox(&m_rect);
    m_bMemDC = !pDC->IsPrinting();
    if (m_bMemDC) {
        // The bitmap is in device units; drawing keeps the target's logical ones.
        CRect device(m_rect);
        pDC->LPtoDP(&device);
        device.NormalizeRect();
        if (device.IsRectEmpty() || !CreateCompatibleDC(pDC) ||
            !m_bitmap.CreateCompatibleBitmap(pDC, device.Width(), device.Height())) {
            m_bMemDC = FALSE;
        } else {
            m_oldBitmap = SelectObject(&m_bitmap);
            SetMapMode(pDC->GetMapMode());
            SetWindowExt(pDC->GetWindowExt());
            SetViewportExt(pDC->GetViewportExt());
            SetWindowOrg(m_rect.left, m_rect.top);
            FillSolidRect(&m_rect, pDC->GetBkColor());
            return;
        }
    }
    // Straight into the target: a printer, or no room for a bitmap.
    m_bPrinting = pDC->m_bPrinting;
    m_hDC = pDC->m_hDC;
    m_hAttribDC = pDC->m_hAttribDC;
}

CMemDC::~CMemDC() {
    if (!m_pDC) return;
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top,
                      SRCCOPY);
        SelectObject(m_oldBitmap);
    } else {
        // Borrowed handles are not ours to delete.
        m_hDC = m_hAttribDC = nullptr;
    }
}
