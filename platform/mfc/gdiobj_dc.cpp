// CDC and the window DCs (CPaintDC, CClientDC, CWindowDC).
#include "mfc/gdiobj.h"

#include "mfc/exceptions.h"
#include "mfc/opaque_pointer.h"
#include "mfc/wnd.h"

#include <map>

// Turns CDC calls into Win32 calls on one of two handles: drawing and setters go to m_hDC, while
// attribute, mapping and measuring queries mainly read m_hAttribDC. Attach and Detach move both
// handles together, and the CDC destructor deletes what m_hDC still holds unless the object is
// temporary. FromHandle keeps its temporaries in a map per thread, which DeleteTempMap empties.
// The window DCs attach a borrowed DC when built and must detach it before the base destructor
// runs, because such a DC is given back, not deleted. Overloads taking a point, rectangle or
// string unpack it and forward.
IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

struct CDCTempAccess {
    // The one way for the file's helpers to set the protected flag; CDC names this struct as a
    // friend.
    static void MarkTemporary(CDC* p) { p->m_bTemporary = true; }
};

namespace {

// FromHandle's temporary DCs of the thread; deleting one leaves its DC.
struct DCTemps {
    // Holds one wrapper per handle and owns the wrappers, never the DCs. The keys are raw handle
    // values, so a lookup can't tell whether the DC behind a key still exists.
    std::map<HDC, CDC*> dcs;
    // Runs when the thread ends and frees what the last DeleteTempMap left over.
    ~DCTemps() {
        for (auto& [h, p] : dcs) {
            // Clearing the handles first leaves ~CDC nothing to delete, whatever the temporary
            // flag says.
            p->m_hDC = p->m_hAttribDC = nullptr;
            delete p;
        }
    }
};
DCTemps& TempDCs() {
    // One map per thread, so no lock is needed. A pointer from FromHandle therefore belongs to the
    // calling thread, and another thread gets a different wrapper for the same DC.
    static thread_local DCTemps temps;
    return temps;
}

} // namespace

// ---- CDC ---------------------------------------------------------------------------------

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}

// Deletes any DC still held, whether it was created here or taken in with Attach. If somebody else
// owns an attached DC, call Detach before the object dies. m_hAttribDC is not looked at, so a
// separate query DC stays with whoever set it.
CDC::~CDC() {
    if (m_hDC && !m_bTemporary) ::DeleteDC(Detach());
}

HDC CDC::GetSafeHdc() const {
    // The method may be called through a null pointer and then gives null. A compiler may assume
    // that "this" is never null and drop a plain test, so the pointer goes through qx::Opaque
    // before it is compared.
    const CDC* self = qx::Opaque(this);
    return self ? self->m_hDC : nullptr;
}

CWnd* CDC::GetWindow() const {
    // A memory or printer DC belongs to no window, and WindowFromDC gives null for it.
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

// Repeated calls with one handle return the same object until DeleteTempMap runs. The search
// covers just this thread's temporaries, so a DC that already has a permanent CDC, such as a
// CPaintDC on the stack, still gets a second wrapper here.
CDC* PASCAL CDC::FromHandle(HDC hDC) {
    if (!hDC) return nullptr;
    auto& dcs = TempDCs().dcs;
    auto it = dcs.find(hDC);
    if (it != dcs.end()) return it->second;
    CDC* p = new CDC;
    p->m_hDC = p->m_hAttribDC = hDC;
    // Marked before it enters the map, so that deleting the wrapper can't delete a DC that belongs
    // to someone else.
    CDCTempAccess::MarkTemporary(p);
    dcs.emplace(hDC, p);
    return p;
}

// Pointers handed out earlier by FromHandle on this thread dangle after this call, so run it when
// no code still holds one.
void PASCAL CDC::DeleteTempMap() {
    auto& dcs = TempDCs().dcs;
    // The entries move to a local map before anything is deleted, so the shared map is already
    // empty and usable while the destructors run. The clear() matters because a moved-from map is
    // not promised to be empty.
    auto d = std::move(dcs);
    dcs.clear();
    for (auto& [h, p] : d) {
        p->m_hDC = p->m_hAttribDC = nullptr;
        delete p;
    }
}

BOOL CDC::Attach(HDC hDC) {
    // Refuses a null handle, so that a failed creation call passed straight in comes out as FALSE.
    // It also refuses when a DC is already held, which would otherwise lose its owner; Detach or
    // delete that one first.
    if (!hDC || m_hDC) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

// Returns the output handle and empties the object. A different handle in m_hAttribDC is dropped
// without being returned, so whoever set it must have kept a copy. The destructors and DeleteDC
// rely on the object being empty afterwards.
HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

// Changes the query side alone. From then on GetTextColor, GetMapMode or GetTextExtent answer for
// this DC, while drawing still goes to m_hDC.
void CDC::SetAttribDC(HDC hDC) {
    m_hAttribDC = hDC;
}
void CDC::SetOutputDC(HDC hDC) {
    m_hDC = hDC;
}
void CDC::ReleaseAttribDC() {
    m_hAttribDC = nullptr;
}
// Forgets the handle without deleting the DC. Drawing calls after this go to a null handle until
// SetOutputDC supplies another.
void CDC::ReleaseOutputDC() {
    m_hDC = nullptr;
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput,
                   const void* lpInitData) {
    // Attach turns the handle into the result: a null from CreateDCW gives FALSE. The object
    // should be empty beforehand.
    return Attach(::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODEW*)lpInitData));
}
BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput,
                   const void* lpInitData) {
    return Attach(::CreateICW(lpszDriverName, lpszDeviceName, lpszOutput, (const DEVMODEW*)lpInitData));
}
BOOL CDC::CreateCompatibleDC(CDC* pDC) {
    return Attach(::CreateCompatibleDC(qx::SafeHdc(pDC)));
}
BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // Detach runs before the Win32 call, so the object is empty even if that call fails and the
    // destructor won't try a second time.
    return ::DeleteDC(Detach());
}
int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int nSavedDC) {
    // A positive number names the state returned by SaveDC, and -1 means the latest. Restoring an
    // older state also drops the newer ones: after SaveDC returned 1 and then 2, RestoreDC(1)
    // undoes both. Objects selected since the save are deselected too.
    return ::RestoreDC(m_hDC, nSavedDC);
}
int CDC::GetDeviceCaps(int nIndex) const {
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

CPen* CDC::GetCurrentPen() const {
    // Asks the output DC, since that is where SelectObject puts things. The caller doesn't own the
    // result and must not delete it.
    return CPen::FromHandle((HPEN)::GetCurrentObject(m_hDC, OBJ_PEN));
}
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle((HBRUSH)::GetCurrentObject(m_hDC, OBJ_BRUSH));
}
CPalette* CDC::GetCurrentPalette() const {
    return CPalette::FromHandle((HPALETTE)::GetCurrentObject(m_hDC, OBJ_PAL));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP));
}
// Returns the pen that was selected before. Keep it and select it back before the new pen is
// destroyed, since GDI objects must not be deleted while a DC is using them. The brush, font and
// bitmap forms work the same way.
CPen* CDC::SelectObject(CPen* pPen) {
    return CPen::FromHandle((HPEN)::SelectObject(m_hDC, qx::SafeHandle(pPen)));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, qx::SafeHandle(pBrush)));
}
CFont* CDC::SelectObject(CFont* pFont) {
    return CFont::FromHandle((HFONT)::SelectObject(m_hDC, qx::SafeHandle(pFont)));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, qx::SafeHandle(pBitmap)));
}
int CDC::SelectObject(CRgn* pRgn) {
    // For a region GDI returns a small status code in place of a handle. The cast goes through
    // INT_PTR to turn the pointer-sized value into an integer before it is narrowed to int.
    return (int)(INT_PTR)::SelectObject(m_hDC, qx::SafeHandle(pRgn));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, qx::SafeHandle(pObject)));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) {
    return ::SelectObject(m_hDC, hObject);
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    // An index without a stock object returns null and leaves the DC's selection as it was.
    // Otherwise the result is the replaced object in the general type, so the caller casts it to
    // select it back.
    return hObject ? CGdiObject::FromHandle(::SelectObject(m_hDC, hObject)) : nullptr;
}
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    // bForceBackground TRUE keeps the palette in the background even when the window is active.
    // Selecting alone maps no colours; RealizePalette does that.
    return CPalette::FromHandle(::SelectPalette(m_hDC, (HPALETTE)qx::SafeHandle(pPalette), bForceBackground));
}
UINT CDC::RealizePalette() {
    return ::RealizePalette(m_hDC);
}

COLORREF CDC::GetNearestColor(COLORREF crColor) const {
    return ::GetNearestColor(m_hAttribDC, crColor);
}
COLORREF CDC::GetBkColor() const {
    // Reads m_hAttribDC while SetBkColor writes m_hDC. With split handles a value just set is
    // therefore not what this returns, unless an override of the setter updates both.
    return ::GetBkColor(m_hAttribDC);
}
int CDC::GetBkMode() const {
    return ::GetBkMode(m_hAttribDC);
}
int CDC::GetPolyFillMode() const {
    return ::GetPolyFillMode(m_hAttribDC);
}
int CDC::GetROP2() const {
    return ::GetROP2(m_hAttribDC);
}
int CDC::GetStretchBltMode() const {
    return ::GetStretchBltMode(m_hAttribDC);
}
COLORREF CDC::GetTextColor() const {
    return ::GetTextColor(m_hAttribDC);
}
COLORREF CDC::SetBkColor(COLORREF crColor) {
    return ::SetBkColor(m_hDC, crColor);
}
int CDC::SetBkMode(int nBkMode) {
    return ::SetBkMode(m_hDC, nBkMode);
}
int CDC::SetPolyFillMode(int nPolyFillMode) {
    // Takes ALTERNATE or WINDING, which decides whether overlapping parts of a polygon are filled.
    return ::SetPolyFillMode(m_hDC, nPolyFillMode);
}
int CDC::SetROP2(int nDrawMode) {
    return ::SetROP2(m_hDC, nDrawMode);
}
int CDC::SetStretchBltMode(int nStretchMode) {
    return ::SetStretchBltMode(m_hDC, nStretchMode);
}
COLORREF CDC::SetTextColor(COLORREF crColor) {
    return ::SetTextColor(m_hDC, crColor);
}
UINT CDC::SetTextAlign(UINT nFlags) {
    return ::SetTextAlign(m_hDC, nFlags);
}
UINT CDC::GetTextAlign() const {
    return ::GetTextAlign(m_hAttribDC);
}
int CDC::SetTextCharacterExtra(int nCharExtra) {
    return ::SetTextCharacterExtra(m_hDC, nCharExtra);
}
int CDC::GetTextCharacterExtra() const {
    return ::GetTextCharacterExtra(m_hAttribDC);
}
int CDC::SetArcDirection(int nArcDirection) {
    return ::SetArcDirection(m_hDC, nArcDirection);
}
int CDC::GetArcDirection() const {
    return ::GetArcDirection(m_hAttribDC);
}
CPoint CDC::SetBrushOrg(int x, int y) {
    // Zeroed so that a failed call returns (0, 0) and not stray stack values. The caller can't
    // tell that from a real previous origin of (0, 0). The other setters that return an old point
    // or size use the same pattern.
    POINT old{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetBrushOrg(POINT point) {
    return SetBrushOrg(point.x, point.y);
}
CPoint CDC::GetBrushOrg() const {
    POINT pt{0, 0};
    ::GetBrushOrgEx(m_hDC, &pt);
    return pt;
}

int CDC::GetMapMode() const {
    return ::GetMapMode(m_hAttribDC);
}
CPoint CDC::GetViewportOrg() const {
    POINT pt{0, 0};
    ::GetViewportOrgEx(m_hAttribDC, &pt);
    return pt;
}
int CDC::SetMapMode(int nMapMode) {
    // Changing the mode can replace the window and viewport extents, so set the mode first and the
    // extents after it.
    return ::SetMapMode(m_hDC, nMapMode);
}
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT old{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetViewportOrg(POINT point) {
    // Forwards to the virtual two-integer form, so a derived class has to override just that one
    // to catch both.
    return SetViewportOrg(point.x, point.y);
}
// Adds to the origin and returns the one before: from (10, 10), an offset of (5, -3) leads to (15,
// 7) and returns (10, 10).
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
    POINT old{0, 0};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}
CSize CDC::GetViewportExt() const {
    SIZE size{0, 0};
    ::GetViewportExtEx(m_hAttribDC, &size);
    return size;
}
// Extents count only in MM_ISOTROPIC and MM_ANISOTROPIC; the other map modes have fixed scales and
// ignore the call. In isotropic mode set the window extent first, since GDI adjusts the viewport
// to keep both axes equal.
CSize CDC::SetViewportExt(int cx, int cy) {
    SIZE old{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}
CSize CDC::SetViewportExt(SIZE size) {
    return SetViewportExt(size.cx, size.cy);
}
// Multiplies, then divides, per axis. An extent of (200, 100) with 1, 2, 3, 1 becomes (100, 300),
// and the call returns (200, 100). Neither denominator may be 0.
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE old{0, 0};
    ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &old);
    return old;
}
CPoint CDC::GetWindowOrg() const {
    POINT pt{0, 0};
    ::GetWindowOrgEx(m_hAttribDC, &pt);
    return pt;
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetWindowOrg(POINT point) {
    return SetWindowOrg(point.x, point.y);
}
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight) {
    POINT old{0, 0};
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}
CSize CDC::GetWindowExt() const {
    SIZE size{0, 0};
    ::GetWindowExtEx(m_hAttribDC, &size);
    return size;
}
CSize CDC::SetWindowExt(int cx, int cy) {
    SIZE old{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}
CSize CDC::SetWindowExt(SIZE size) {
    return SetWindowExt(size.cx, size.cy);
}
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) {
    SIZE old{0, 0};
    ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &old);
    return old;
}
void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const {
    ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}
// A RECT is laid out as two points, left/top and right/bottom, so it converts as an array of 2.
// Nothing is sorted afterwards: in a mode whose y axis points up, top can end up greater than
// bottom.
void CDC::DPtoLP(LPRECT lpRect) const {
    ::DPtoLP(m_hAttribDC, (LPPOINT)lpRect, 2);
}
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const {
    ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}
void CDC::LPtoDP(LPRECT lpRect) const {
    ::LPtoDP(m_hAttribDC, (LPPOINT)lpRect, 2);
}
// A size converts as the difference of two points (so it keeps its sign).
void CDC::DPtoLP(LPSIZE lpSize) const {
    // The origin is converted along with the size and then subtracted, which cancels any offset.
    // With viewport origin (50, 50) and two pixels per unit, size (20, 10) gives the points (-25,
    // -25) and (-15, -20), hence (10, 5).
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::DPtoLP(m_hAttribDC, pts, 2);
    lpSize->cx = pts[1].x - pts[0].x;
    lpSize->cy = pts[1].y - pts[0].y;
}
void CDC::LPtoDP(LPSIZE lpSize) const {
    // The reverse in the same setup: size (10, 5) gives the points (50, 50) and (70, 60), hence
    // (20, 10).
    POINT pts[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::LPtoDP(m_hAttribDC, pts, 2);
    lpSize->cx = pts[1].x - pts[0].x;
    lpSize->cy = pts[1].y - pts[0].y;
}

// The result is the kind of clip region, where NULLREGION means that nothing would show and
// drawing can be skipped. The rectangle is in logical units.
int CDC::GetClipBox(LPRECT lpRect) const {
    return ::GetClipBox(m_hDC, lpRect);
}
BOOL CDC::PtVisible(int x, int y) const {
    return ::PtVisible(m_hDC, x, y);
}
BOOL CDC::PtVisible(POINT point) const {
    return PtVisible(point.x, point.y);
}
BOOL CDC::RectVisible(LPCRECT lpRect) const {
    return ::RectVisible(m_hDC, lpRect);
}
// GDI copies the region, so the caller may change or delete pRgn right after. Region coordinates
// are device units, unlike those of IntersectClipRect and ExcludeClipRect, which are logical.
int CDC::SelectClipRgn(CRgn* pRgn) {
    return ::SelectClipRgn(m_hDC, (HRGN)qx::SafeHandle(pRgn));
}
int CDC::SelectClipRgn(CRgn* pRgn, int nMode) {
    return ::ExtSelectClipRgn(m_hDC, (HRGN)qx::SafeHandle(pRgn), nMode);
}
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
    return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
}
int CDC::ExcludeClipRect(LPCRECT lpRect) {
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
// Can only shrink the clip area. To widen it again, restore a state saved with SaveDC or select a
// new region.
int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
}
int CDC::IntersectClipRect(LPCRECT lpRect) {
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::OffsetClipRgn(int x, int y) {
    return ::OffsetClipRgn(m_hDC, x, y);
}
int CDC::OffsetClipRgn(SIZE size) {
    return OffsetClipRgn(size.cx, size.cy);
}

CPoint CDC::GetCurrentPosition() const {
    POINT pt{0, 0};
    ::GetCurrentPositionEx(m_hAttribDC, &pt);
    return pt;
}
// Sets the start for LineTo, PolylineTo, ArcTo and PolyBezierTo without drawing, and returns the
// old position.
CPoint CDC::MoveTo(int x, int y) {
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::MoveTo(POINT point) {
    return MoveTo(point.x, point.y);
}
// The end pixel itself is not drawn, though the current position moves there. A chain of LineTo
// calls therefore leaves just the last point open.
BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}
BOOL CDC::LineTo(POINT point) {
    return LineTo(point.x, point.y);
}
BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Arc(LPCRECT r, POINT s, POINT e) {
    // s and e need not lie on the curve: the arc runs between the rays from the centre through
    // those points, in the direction set by SetArcDirection.
    return Arc(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::ArcTo(LPCRECT r, POINT s, POINT e) {
    return ArcTo(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle) {
    // Angles are in degrees. The radius must not be negative, since the cast would turn -1 into
    // 4294967295.
    return ::AngleArc(m_hDC, x, y, (DWORD)nRadius, fStartAngle, fSweepAngle);
}
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) {
    return ::Polyline(m_hDC, lpPoints, nCount);
}
BOOL CDC::PolylineTo(const POINT* lpPoints, int nCount) {
    return ::PolylineTo(m_hDC, lpPoints, (DWORD)nCount);
}
BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount) {
    return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, (DWORD)nCount);
}
BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount) {
    // The count must be one more than a multiple of three: a start point, then two control points
    // and an end point per curve, such as 4 or 7. PolyBezierTo starts at the current position and
    // takes 3 or 6.
    return ::PolyBezier(m_hDC, lpPoints, (DWORD)nCount);
}
BOOL CDC::PolyBezierTo(const POINT* lpPoints, int nCount) {
    return ::PolyBezierTo(m_hDC, lpPoints, (DWORD)nCount);
}
void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FillRect(m_hDC, lpRect, (HBRUSH)qx::SafeHandle(pBrush));
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FrameRect(m_hDC, lpRect, (HBRUSH)qx::SafeHandle(pBrush));
}
// Inverting the same rectangle twice brings the old pixels back. DrawFocusRect can be undone the
// same way, so calls to it must come in matching pairs.
void CDC::InvertRect(LPCRECT lpRect) {
    ::InvertRect(m_hDC, lpRect);
}
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) {
    return ::DrawIcon(m_hDC, x, y, hIcon);
}
BOOL CDC::DrawIcon(POINT point, HICON hIcon) {
    return DrawIcon(point.x, point.y, hIcon);
}
void CDC::DrawFocusRect(LPCRECT lpRect) {
    ::DrawFocusRect(m_hDC, lpRect);
}
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) {
    // With BF_ADJUST in nFlags the rectangle shrinks to the area inside the edge, so pass a copy
    // if the original is still needed.
    return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}
BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}
BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Chord(LPCRECT r, POINT s, POINT e) {
    return Chord(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}
BOOL CDC::Ellipse(LPCRECT r) {
    return Ellipse(r->left, r->top, r->right, r->bottom);
}
BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}
BOOL CDC::Pie(LPCRECT r, POINT s, POINT e) {
    return Pie(r->left, r->top, r->right, r->bottom, s.x, s.y, e.x, e.y);
}
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) {
    return ::Polygon(m_hDC, lpPoints, nCount);
}
BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}
BOOL CDC::Rectangle(LPCRECT r) {
    return Rectangle(r->left, r->top, r->right, r->bottom);
}
BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}
BOOL CDC::RoundRect(LPCRECT r, POINT point) {
    // The point carries the width and height of the corner ellipse, not a position.
    return RoundRect(r->left, r->top, r->right, r->bottom, point.x, point.y);
}
// Opaque text output with no characters paints just the rectangle in the background colour, so no
// brush has to be made or selected.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // The right and bottom sides are exclusive: x 10 with cx 5 gives right 15 and fills columns 10
    // to 14.
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}
void CDC::Draw3dRect(LPCRECT r, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, clrTopLeft, clrBottomRight);
}
// Draws four strips one pixel wide, and the bottom-right colour owns the two shared corners. For x
// 10, y 10, cx 5, cy 4 the top covers columns 10 to 13 and the left side rows 10 to 12; the right
// side takes column 14 over rows 10 to 13 and the bottom takes row 13 over columns 10 to 14. The
// background colour ends up as clrBottomRight.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}
BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush) {
    return ::FillRgn(m_hDC, (HRGN)qx::SafeHandle(pRgn), (HBRUSH)qx::SafeHandle(pBrush));
}
BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, (HRGN)qx::SafeHandle(pRgn), (HBRUSH)qx::SafeHandle(pBrush), nWidth, nHeight);
}
BOOL CDC::InvertRgn(CRgn* pRgn) {
    return ::InvertRgn(m_hDC, (HRGN)qx::SafeHandle(pRgn));
}
BOOL CDC::PaintRgn(CRgn* pRgn) {
    return ::PaintRgn(m_hDC, (HRGN)qx::SafeHandle(pRgn));
}

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    // The source rectangle has the same logical size as the target. Use StretchBlt when the two
    // differ.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, qx::SafeHdc(pSrcDC), xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, qx::SafeHdc(pSrcDC), xSrc, ySrc, nSrcWidth, nSrcHeight,
                        dwRop);
}
BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc,
                         int ySrc, int nSrcWidth, int nSrcHeight, UINT clrTransparent) {
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, qx::SafeHdc(pSrcDC), xSrc, ySrc,
                            nSrcWidth, nSrcHeight, clrTransparent);
}
BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend) {
    return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, qx::SafeHdc(pSrcDC), xSrc, ySrc,
                        nSrcWidth, nSrcHeight, blend);
}
COLORREF CDC::GetPixel(int x, int y) const {
    // Reads the output DC, where the pixels are. A point outside the clip region gives
    // CLR_INVALID, which should be ruled out before the value is used as a colour.
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::GetPixel(POINT point) const {
    return GetPixel(point.x, point.y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
    return ::SetPixel(m_hDC, x, y, crColor);
}
COLORREF CDC::SetPixel(POINT point, COLORREF crColor) {
    return SetPixel(point.x, point.y, crColor);
}
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor) {
    // Reports success alone, while SetPixel returns the colour that was really set, which may be
    // an approximation.
    return ::SetPixelV(m_hDC, x, y, crColor);
}
BOOL CDC::SetPixelV(POINT point, COLORREF crColor) {
    return SetPixelV(point.x, point.y, crColor);
}

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount) {
    return ::TextOutW(m_hDC, x, y, lpszString, nCount);
}
BOOL CDC::TextOut(int x, int y, const CString& str) {
    // Passes the stored length, so no search for a terminator is needed, and calls the virtual
    // form, so an override sees string output too.
    return TextOut(x, y, str.GetString(), str.GetLength());
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                     LPINT lpDxWidths) {
    return ::ExtTextOutW(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths) {
    return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), (UINT)str.GetLength(), lpDxWidths);
}
int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextW(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
}
int CDC::DrawTextEx(LPTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams) {
    return ::DrawTextExW(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC, lpszString, nCount, &size);
    return size;
}
CSize CDC::GetTextExtent(const CString& str) const {
    return GetTextExtent(str.GetString(), str.GetLength());
}
CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, lpszString, nCount, &size);
    return size;
}
CSize CDC::GetOutputTextExtent(const CString& str) const {
    return GetOutputTextExtent(str.GetString(), str.GetLength());
}
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const {
    return ::GetTextMetricsW(m_hAttribDC, lpMetrics);
}
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const {
    return ::GetTextMetricsW(m_hDC, lpMetrics);
}
int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const {
    return ::GetTextFaceW(m_hAttribDC, nCount, lpszFacename);
}
int CDC::GetTextFace(CString& rString) const {
    // Zero-filled, so a failed call leaves rString empty. Face names fit LF_FACESIZE characters
    // including the terminator; the array and the size passed below must stay the same.
    WCHAR face[LF_FACESIZE] = {};
    int n = ::GetTextFaceW(m_hAttribDC, LF_FACESIZE, face);
    rString = face;
    return n;
}
BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const {
    // Writes one width per character with both ends included, so lpBuffer needs nLastChar -
    // nFirstChar + 1 entries: 26 for 'A' to 'Z'.
    return ::GetCharWidth32W(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

int CDC::StartDoc(LPDOCINFO lpDocInfo) {
    return ::StartDocW(m_hDC, lpDocInfo);
}
int CDC::StartDoc(LPCTSTR lpszDocName) {
    // The zeroed structure leaves the output name null, so the job goes to the device of the DC.
    // Windows checks cbSize, so it must be set. The name is borrowed for the duration of the call.
    DOCINFO di{};
    di.cbSize = sizeof(di);
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}
// Comes after StartDoc, with EndPage closing the page before the next StartPage or EndDoc.
// Attributes set on the DC should be set again for a new page.
int CDC::StartPage() {
    return ::StartPage(m_hDC);
}
int CDC::EndPage() {
    return ::EndPage(m_hDC);
}
int CDC::SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int)) {
    return ::SetAbortProc(m_hDC, lpfn);
}
int CDC::AbortDoc() {
    return ::AbortDoc(m_hDC);
}
int CDC::EndDoc() {
    return ::EndDoc(m_hDC);
}

// ---- window DCs ----------------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* pWnd) : m_ps{}, m_hWnd(qx::SafeHwnd(pWnd)) {
    // BeginPaint also clears the window's update region, so build this object just while handling
    // WM_PAINT. If it gives no DC, Attach returns FALSE and the exception leaves the constructor:
    // ~CPaintDC then doesn't run and EndPaint isn't called, while ~CDC finds a null handle.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps))) AfxThrowResourceException();
}
CPaintDC::~CPaintDC() {
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already released the DC. Without this, ~CDC, which runs next, would pass the
    // stale handle to ::DeleteDC.
    Detach();
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(qx::SafeHwnd(pWnd)) {
    // A null window handle makes ::GetDC return the DC of the whole screen.
    if (!Attach(::GetDC(m_hWnd))) AfxThrowResourceException();
}
// Detach does two jobs in the call: it supplies the handle to release and empties the object, so
// that ~CDC has nothing left to delete.
CClientDC::~CClientDC() {
    ::ReleaseDC(m_hWnd, Detach());
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(qx::SafeHwnd(pWnd)) {
    // This DC's origin is the window's top left corner, with the title bar and borders included,
    // so client coordinates don't apply here.
    if (!Attach(::GetWindowDC(m_hWnd))) AfxThrowResourceException();
}
// Pairs with ::GetWindowDC on the same window, which is why the stored handle is used and not a
// fresh lookup.
CWindowDC::~CWindowDC() {
    ::ReleaseDC(m_hWnd, Detach());
}
