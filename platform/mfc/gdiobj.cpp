#include "mfc/gdiobj.h"

#include "mfc/exceptions.h"
#include "mfc/module_state.h"
#include "mfc/opaque_pointer.h"
#include "mfc/wnd.h"

#include <cstdlib>
#include <map>
#include <utility>

// The run-time classes set up here also serve as half of the key in the table of temporaries, so a
// wrapper class without one of its own would share its base's entries.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)

struct CGdiTempAccess {
    // The flag is what makes the destructor leave the handle alone; without it, emptying the table
    // would rely solely on the handle having been nulled first.
    static void MarkTemporary(CGdiObject* p) { p->m_bTemporary = true; }
};

namespace {

// Temporary GDI objects by (class, handle).
struct GdiTemps {
    // The class is part of the key because one handle may be asked for as two classes, say as
    // CGdiObject and as CPen. Each gets its own wrapper, which keeps the static_cast in TempObject
    // correct.
    std::map<std::pair<const CRuntimeClass*, void*>, CGdiObject*> objects;
    // Runs at thread exit, since the table is thread_local, and frees the wrappers still left.
    ~GdiTemps() { Clear(); }
    void Clear() {
        // The entries move to a local map first, so the loop walks a container that nothing
        // reached from a destructor can change. The clear() after it is needed because a
        // moved-from map is valid but not guaranteed to be empty.
        auto objs = std::move(objects);
        objects.clear();
        for (auto& [k, p] : objs) {
            // The wrapper never owned the handle, so it is emptied before it is deleted.
            p->m_hObject = nullptr;
            delete p;
        }
    }
};
GdiTemps& Temps() {
    // One table per thread means no locking, but also that a wrapper is found and freed only on
    // the thread that asked for it.
    static thread_local GdiTemps temps;
    return temps;
}

// Gives the same pointer for the same class and handle until the table is emptied. The table owns
// the result, so callers must not delete it. A null handle gives null and adds no entry.
template <class T> T* TempObject(HGDIOBJ h) {
    if (!h) return nullptr;
    auto key = std::make_pair((const CRuntimeClass*)T::GetThisClass(), (void*)h);
    auto& objects = Temps().objects;
    auto it = objects.find(key);
    if (it != objects.end()) return static_cast<T*>(it->second);
    T* p = new T;
    p->m_hObject = h;
    CGdiTempAccess::MarkTemporary(p);
    objects.emplace(key, p);
    return p;
}

} // namespace

// ---- CGdiObject ------------------------------------------------------------------------

CGdiObject::CGdiObject() : m_hObject(nullptr) {}

CGdiObject::~CGdiObject() {
    if (!m_bTemporary) DeleteObject();
}

// Meant to be usable through a null pointer, giving a null handle. The test is made on the pointer
// that Opaque returns, because a compiler may assume that "this" is never null and drop a direct
// check.
HGDIOBJ CGdiObject::GetSafeHandle() const {
    const CGdiObject* self = qx::Opaque(this);
    return self ? self->m_hObject : nullptr;
}

// A temporary of the handle's own class, so that the usual downcast of what
// SelectObject and SelectStockObject give (`(CFont*)dc.SelectStockObject(...)`)
// names an object of that class.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject) {
    switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return TempObject<CPen>(hObject);
    case OBJ_BRUSH:
        return TempObject<CBrush>(hObject);
    case OBJ_FONT:
        return TempObject<CFont>(hObject);
    case OBJ_BITMAP:
        return TempObject<CBitmap>(hObject);
    case OBJ_REGION:
        return TempObject<CRgn>(hObject);
    case OBJ_PAL:
        return TempObject<CPalette>(hObject);
    default:
        // Also reached for a null handle, whose type is 0; TempObject then returns null. Other
        // kinds of handle get a plain CGdiObject.
        return TempObject<CGdiObject>(hObject);
    }
}

// Empties the calling thread's table in the same way as GdiTemps::Clear. Every pointer FromHandle
// gave out on this thread is invalid afterwards.
void PASCAL CGdiObject::DeleteTempMap() {
    auto& objects = Temps().objects;
    auto objs = std::move(objects);
    objects.clear();
    for (auto& [k, p] : objs) {
        p->m_hObject = nullptr;
        delete p;
    }
}

// Refuses a null handle, which is how a failed GDI call becomes FALSE in the Create methods, and
// refuses to replace a handle already held. To reuse an object, call DeleteObject or Detach before
// creating again.
BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (!hObject || m_hObject) return FALSE;
    m_hObject = hObject;
    return TRUE;
}

// Ownership passes to the caller, and the destructor then has nothing to delete.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detaching first leaves the object empty even if GDI refuses the deletion, so a second call
    // returns FALSE and the object can take a new handle.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const {
    return ::GetObjectW(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const {
    return (UINT)::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    return Attach(::GetStockObject(nIndex));
}

BOOL CGdiObject::UnrealizeObject() {
    return m_hObject != nullptr;
}

// ---- pens, brushes, fonts ----------------------------------------------------------------

CPen* PASCAL CPen::FromHandle(HPEN hPen) {
    return TempObject<CPen>(hPen);
}
CPen::CPen() = default;
// The constructors that create a handle throw on failure, having no result to return. To get a
// BOOL instead, default-construct the object and call the Create method.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) {
    if (!CreatePen(nPenStyle, nWidth, crColor)) AfxThrowResourceException();
}
CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle) {
    if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle)) AfxThrowResourceException();
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount,
                     const DWORD* lpStyle) {
    return Attach(::ExtCreatePen((DWORD)nPenStyle, (DWORD)nWidth, pLogBrush, (DWORD)nStyleCount, lpStyle));
}
BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen) {
    return Attach(::CreatePenIndirect(lpLogPen));
}
int CPen::GetLogPen(LOGPEN* pLogPen) {
    return ::GetObjectW(m_hObject, sizeof(LOGPEN), pLogPen);
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush) {
    return TempObject<CBrush>(hBrush);
}
CBrush::CBrush() = default;
CBrush::CBrush(COLORREF crColor) {
    if (!CreateSolidBrush(crColor)) AfxThrowResourceException();
}
CBrush::CBrush(int nIndex, COLORREF crColor) {
    if (!CreateHatchBrush(nIndex, crColor)) AfxThrowResourceException();
}
CBrush::CBrush(CBitmap* pBitmap) {
    if (!CreatePatternBrush(pBitmap)) AfxThrowResourceException();
}
BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    return Attach(::CreateSolidBrush(crColor));
}
BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor) {
    return Attach(::CreateHatchBrush(nIndex, crColor));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    return Attach(::CreateBrushIndirect(lpLogBrush));
}
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    return pBitmap ? Attach(::CreatePatternBrush((HBITMAP)qx::SafeHandle(pBitmap))) : FALSE;
}
// The colour is read once, so a later change of the system colours does not reach this brush.
BOOL CBrush::CreateSysColorBrush(int nIndex) {
    // A brush of its own (deleting it must not delete the shared system one).
    return Attach(::CreateSolidBrush(::GetSysColor(nIndex)));
}
int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) {
    return ::GetObjectW(m_hObject, sizeof(LOGBRUSH), pLogBrush);
}

CFont* PASCAL CFont::FromHandle(HFONT hFont) {
    return TempObject<CFont>(hFont);
}
CFont::CFont() = default;
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) {
    return lpLogFont ? Attach(::CreateFontIndirectW(lpLogFont)) : FALSE;
}
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
    return Attach(::CreateFontW(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality,
                                nPitchAndFamily, lpszFacename));
}
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The height field carries tenths of a point here; CreatePointFontIndirect turns it into
    // logical units.
    lf.lfHeight = nPointSize;
    // At most LF_FACESIZE - 1 characters are copied, and since lf starts zeroed the name stays
    // terminated even when cut. A null name leaves the face name empty.
    if (lpszFaceName)
        for (int i = 0; i < LF_FACESIZE - 1 && lpszFaceName[i]; ++i)
            lf.lfFaceName[i] = lpszFaceName[i];
    return CreatePointFontIndirect(&lf, pDC);
}
// Takes lfHeight in tenths of a point and works on a copy, so the caller's structure is unchanged.
// The other fields pass through as given.
BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC) {
    if (!lpLogFont) return FALSE;
    // Without a DC the screen's is borrowed, and it must be released below.
    HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
    // Tenths of a point to device pixels, then to the DC's logical units.
    LOGFONT lf = *lpLogFont;
    // The product is formed in 64 bits so that a large height cannot overflow; 96 stands in when
    // no DC could be had.
    long long dpi = hDC ? ::GetDeviceCaps(hDC, LOGPIXELSY) : 96;
    long long num = dpi * lf.lfHeight;
    // An inch has 720 tenths of a point, and half of that is added away from zero to round to
    // nearest. For 12 points at 96 dpi: 96 * 120 = 11520, plus 360 is 11880, divided by 720 gives
    // 16 pixels.
    POINT pt{0, (LONG)((num >= 0 ? num + 360 : num - 360) / 720)};
    // The origin is converted too, so that subtracting it cancels any window or viewport offset
    // and leaves a pure length.
    POINT org{0, 0};
    if (hDC) {
        ::DPtoLP(hDC, &pt, 1);
        ::DPtoLP(hDC, &org, 1);
    }
    // A negative height asks GDI for character height rather than cell height. The abs is needed
    // because y grows upwards in some mapping modes, which would flip the sign of the difference.
    lf.lfHeight = -std::abs(pt.y - org.y);
    // Only the borrowed screen DC is released; one passed in stays the caller's.
    if (!pDC && hDC) ::ReleaseDC(nullptr, hDC);
    return CreateFontIndirect(&lf);
}
int CFont::GetLogFont(LOGFONT* pLogFont) {
    return ::GetObjectW(m_hObject, sizeof(LOGFONT), pLogFont);
}

// ---- bitmaps, regions, palettes -------------------------------------------------------------

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap) {
    return TempObject<CBitmap>(hBitmap);
}
CBitmap::CBitmap() = default;
BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName) {
    return Attach(::LoadBitmapW(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return LoadBitmap(MAKEINTRESOURCEW(nIDResource));
}
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap) {
    return Attach(::CreateBitmapIndirect(lpBitmap));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(qx::SafeHdc(pDC), nWidth, nHeight));
}
// Makes an ordinary compatible bitmap, which the system will not discard.
BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight) {
    return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}
int CBitmap::GetBitmap(BITMAP* pBitMap) {
    return ::GetObjectW(m_hObject, sizeof(BITMAP), pBitMap);
}
DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
    return (DWORD)::SetBitmapBits((HBITMAP)m_hObject, dwCount, lpBits);
}
DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const {
    return (DWORD)::GetBitmapBits((HBITMAP)m_hObject, (LONG)dwCount, lpBits);
}
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight) {
    // Stays 0 by 0 if the call fails, for instance with no bitmap attached.
    SIZE old{0, 0};
    ::SetBitmapDimensionEx((HBITMAP)m_hObject, nWidth, nHeight, &old);
    return old;
}
CSize CBitmap::GetBitmapDimension() const {
    SIZE size{0, 0};
    ::GetBitmapDimensionEx((HBITMAP)m_hObject, &size);
    return size;
}

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn) {
    return TempObject<CRgn>(hRgn);
}
CRgn::CRgn() = default;
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) {
    return Attach(::CreateRectRgnIndirect(lpRect));
}
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect) {
    return Attach(::CreateEllipticRgnIndirect(lpRect));
}
BOOL CRgn::CreatePolygonRgn(LPPOINT lpPoints, int nCount, int nMode) {
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}
BOOL CRgn::CreatePolyPolygonRgn(LPPOINT lpPoints, LPINT lpPolyCounts, int nCount, int nPolyFillMode) {
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}
BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}
// Reshapes the region already held and keeps its handle, so a region must have been created first.
void CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
    ::SetRectRgn((HRGN)m_hObject, x1, y1, x2, y2);
}
void CRgn::SetRectRgn(LPCRECT lpRect) {
    ::SetRectRgn((HRGN)m_hObject, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
// The result is written into the region this object already holds, so create one beforehand, even
// an empty one. The return value is the kind of region that resulted, or ERROR, not a BOOL.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode) {
    return ::CombineRgn((HRGN)m_hObject, (HRGN)qx::SafeHandle(pRgn1), (HRGN)qx::SafeHandle(pRgn2),
                        nCombineMode);
}
// RGN_COPY reads only the first source, hence the null second one. The destination must already
// exist here as well.
int CRgn::CopyRgn(const CRgn* pRgnSrc) {
    return ::CombineRgn((HRGN)m_hObject, (HRGN)qx::SafeHandle(pRgnSrc), nullptr, RGN_COPY);
}
BOOL CRgn::EqualRgn(const CRgn* pRgn) const {
    return ::EqualRgn((HRGN)m_hObject, (HRGN)qx::SafeHandle(pRgn));
}
int CRgn::OffsetRgn(int x, int y) {
    return ::OffsetRgn((HRGN)m_hObject, x, y);
}
int CRgn::OffsetRgn(POINT point) {
    return OffsetRgn(point.x, point.y);
}
int CRgn::GetRgnBox(LPRECT lpRect) const {
    return ::GetRgnBox((HRGN)m_hObject, lpRect);
}
BOOL CRgn::PtInRegion(int x, int y) const {
    return ::PtInRegion((HRGN)m_hObject, x, y);
}
BOOL CRgn::PtInRegion(POINT point) const {
    return PtInRegion(point.x, point.y);
}
BOOL CRgn::RectInRegion(LPCRECT lpRect) const {
    return ::RectInRegion((HRGN)m_hObject, lpRect);
}
// The arguments are in the opposite order to the GDI function's. With a null buffer the result is
// the size in bytes to allocate.
int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const {
    return (int)::GetRegionData((HRGN)m_hObject, (DWORD)nCount, lpRgnData);
}

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette) {
    return TempObject<CPalette>(hPalette);
}
CPalette::CPalette() = default;
BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette) {
    return Attach(::CreatePalette(lpLogPalette));
}
// For a palette, GetObject writes just a WORD holding the number of entries. No handle or a failed
// call gives 0.
int CPalette::GetEntryCount() {
    WORD count = 0;
    if (!m_hObject || ::GetObjectW(m_hObject, sizeof(WORD), &count) == 0) return 0;
    return count;
}
UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const {
    return ::GetPaletteEntries((HPALETTE)m_hObject, nStartIndex, nNumEntries, lpPaletteColors);
}

namespace qx {
// Covers the calling thread's GDI wrappers and then the separate table that CDC keeps. Call it
// only when no code on the thread still uses a pointer from FromHandle.
void DeleteGdiTempMaps() {
    Temps().Clear();
    CDC::DeleteTempMap();
}
} // namespace qx
