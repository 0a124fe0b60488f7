// The drawing calls: device contexts, objects, mapping, clipping, lines and
// shapes, bitmaps and blits, text, frame drawing, icons and printing.
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi_defs.h"

extern "C" {

// ---- device contexts ------------------------------------------------------------
HDC WINAPI CreateCompatibleDC(HDC hdc);
// The caller owns the context from this or CreateICW and ends it with DeleteDC.
HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init);
HDC WINAPI CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const DEVMODEW* init);
BOOL WINAPI DeleteDC(HDC hdc);
int WINAPI SaveDC(HDC hdc);
// A positive value names a level returned by SaveDC, a negative one counts back from the latest.
// After two saves, -1 undoes the second, while 1 goes back to the first and drops both.
BOOL WINAPI RestoreDC(HDC hdc, int savedDC);
int WINAPI GetDeviceCaps(HDC hdc, int index);
HWND WINAPI WindowFromDC(HDC hdc);
HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type);
BOOL WINAPI GdiFlush();

// ---- objects -------------------------------------------------------------------
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ obj);
// An object should not be deleted while selected into a context: keep what SelectObject returned,
// select it back, then delete.
BOOL WINAPI DeleteObject(HGDIOBJ obj);
HGDIOBJ WINAPI GetStockObject(int index);
// The kind of object decides the structure written to out, such as LOGFONTW for a font or BITMAP
// for a bitmap; size is in bytes.
int WINAPI GetObjectW(HGDIOBJ obj, int size, LPVOID out);
DWORD WINAPI GetObjectType(HGDIOBJ obj);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN* lp);
HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount,
                         const DWORD* styles);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color);
HBRUSH WINAPI CreatePatternBrush(HBITMAP bmp);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* lb);
BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetBrushOrgEx(HDC hdc, LPPOINT pt);
// Packs its arguments into a LOGFONTW and calls CreateFontIndirectW. With unscaled mapping a
// height of -11 asks for an em of 11 pixels, and 13 for a cell of 13.
HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                         DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR face);
// Copies the structure, so the caller may reuse it at once. A null pointer gives a null handle
// with ERROR_INVALID_PARAMETER.
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lf);
HPALETTE WINAPI CreatePalette(const LOGPALETTE* lp);
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
// Acts on the palette now selected, so SelectPalette comes first.
UINT WINAPI RealizePalette(HDC hdc);
UINT WINAPI GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY entries);
// The 256 colours GDI dithers to when stretching in HALFTONE mode.
HPALETTE WINAPI CreateHalftonePalette(HDC hdc);
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);

// ---- attributes ------------------------------------------------------------------
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC hdc);
// Like the other attribute setters, returns the previous value, which lets a caller put it back
// after drawing.
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetDCBrushColor(HDC hdc);
COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetDCPenColor(HDC hdc);
int WINAPI SetROP2(HDC hdc, int rop2);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int mode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int mode);
int WINAPI GetStretchBltMode(HDC hdc);
int WINAPI SetArcDirection(HDC hdc, int dir);
int WINAPI GetArcDirection(HDC hdc);
UINT WINAPI SetTextAlign(HDC hdc, UINT align);
UINT WINAPI GetTextAlign(HDC hdc);
int WINAPI SetTextCharacterExtra(HDC hdc, int extra);
int WINAPI GetTextCharacterExtra(HDC hdc);

// ---- mapping -------------------------------------------------------------------
int WINAPI SetMapMode(HDC hdc, int mode);
int WINAPI GetMapMode(HDC hdc);
// A logical x maps to (x - window origin) x viewport extent / window extent + viewport origin.
// With window origin 10 and extent 100, viewport origin 5 and extent 200, x = 30 gives 45.
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
// Extents take effect only in the isotropic and anisotropic modes. In isotropic mode set the
// window extent before the viewport extent, which is adjusted to keep both axes equal.
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT pt);
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT pt);
BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL WINAPI ScaleViewportExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
BOOL WINAPI ScaleWindowExtEx(HDC hdc, int xNum, int xDenom, int yNum, int yDenom, LPSIZE old);
// Converts the points in place, so a caller that still needs the originals copies them first.
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT pts, int count);
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT pts, int count);

// ---- regions and clipping ---------------------------------------------------------
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
// The right and bottom edges lie outside the region: 0, 0, 10, 10 covers 10 x 10 pixels.
HRGN WINAPI CreateRectRgnIndirect(const RECT* rc);
HRGN WINAPI CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rc);
HRGN WINAPI CreatePolygonRgn(const POINT* pts, int count, int fillMode);
// pts holds the polygons one after another, and counts gives the points in each: counts of 3 and 4
// need 7 points.
HRGN WINAPI CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polygons, int fillMode);
// dest must already be a region; its old contents are replaced, and it may also be one of the
// sources.
int WINAPI CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int WINAPI OffsetRgn(HRGN rgn, int dx, int dy);
BOOL WINAPI PtInRegion(HRGN rgn, int x, int y);
BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rc);
int WINAPI GetRgnBox(HRGN rgn, LPRECT rc);
BOOL WINAPI EqualRgn(HRGN a, HRGN b);
BOOL WINAPI SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
DWORD WINAPI GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data);
// The context works from a copy, so the caller still owns rgn and deletes it. A null region
// removes the clipping.
int WINAPI SelectClipRgn(HDC hdc, HRGN rgn);
int WINAPI ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
// Can only narrow the clip area; widening it again takes SelectClipRgn or a RestoreDC to an
// earlier state.
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy);
int WINAPI GetClipBox(HDC hdc, LPRECT rc);
int WINAPI GetClipRgn(HDC hdc, HRGN rgn);
BOOL WINAPI PtVisible(HDC hdc, int x, int y);
BOOL WINAPI RectVisible(HDC hdc, const RECT* rc);
BOOL WINAPI FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL WINAPI FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int w, int h);
BOOL WINAPI PaintRgn(HDC hdc, HRGN rgn);
BOOL WINAPI InvertRgn(HDC hdc, HRGN rgn);

// ---- lines and shapes -----------------------------------------------------------------
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// Draws from the current position up to but not including the end point, then moves the position
// there, so joined segments do not draw the shared pixel twice.
BOOL WINAPI LineTo(HDC hdc, int x, int y);
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT pt);
BOOL WINAPI Polyline(HDC hdc, const POINT* pts, int count);
// Starts at the current position and leaves it at the last point, whereas Polyline neither uses
// nor moves it.
BOOL WINAPI PolylineTo(HDC hdc, const POINT* pts, DWORD count);
BOOL WINAPI PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polylines);
BOOL WINAPI Polygon(HDC hdc, const POINT* pts, int count);
BOOL WINAPI PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons);
// Takes one starting point and three for each curve: 4 points give one curve, 7 give two.
// PolyBezierTo starts at the current position, so it takes 3 or 6.
BOOL WINAPI PolyBezier(HDC hdc, const POINT* pts, DWORD count);
BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* pts, DWORD count);
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int w, int h);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The last two points only set directions from the centre of the ellipse and need not lie on the
// curve.
BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
BOOL WINAPI AngleArc(HDC hdc, int x, int y, DWORD r, FLOAT startAngle, FLOAT sweepAngle);
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);

// Window-manager level rectangle painting (these take a logical rectangle).
int WINAPI FillRect(HDC hdc, const RECT* rc, HBRUSH brush);
int WINAPI FrameRect(HDC hdc, const RECT* rc, HBRUSH brush);
// Inverting the same rectangle twice restores it; DrawFocusRect is likewise erased by drawing it
// again.
BOOL WINAPI InvertRect(HDC hdc, const RECT* rc);
BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rc);
// The rectangle is not const because the flags can ask for it to be shrunk to the area inside the
// edge.
BOOL WINAPI DrawEdge(HDC hdc, LPRECT rc, UINT edge, UINT flags);
BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT rc, UINT type, UINT state);
// Draws text, an icon, a bitmap or what a callback draws, normally or in a
// state: DSS_DISABLED embossed, DSS_MONO in hbrFore, DSS_UNION dithered.
BOOL WINAPI DrawStateW(HDC hdc, HBRUSH hbrFore, DRAWSTATEPROC proc, LPARAM lData, WPARAM wData, int x, int y,
                       int cx, int cy, UINT flags);
DWORD WINAPI GetSysColor(int index);
HBRUSH WINAPI GetSysColorBrush(int index);

// ---- bitmaps and blits -------------------------------------------------------------
HBITMAP WINAPI CreateBitmap(int w, int h, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bm);
// Follows the bitmap selected into a memory context. A new memory context holds a monochrome one,
// so pass the screen or window context to get a colour bitmap.
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int w, int h);
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage);
// The pixel memory returned through bits belongs to the bitmap and goes when the bitmap is
// deleted.
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset);
// With null bits only the header in info is filled in, which lets a caller size the buffer before
// a second call.
int WINAPI GetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                     UINT usage);
int WINAPI SetDIBits(HDC hdc, HBITMAP bmp, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage);
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT start,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc,
                         int hSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
LONG WINAPI GetBitmapBits(HBITMAP bmp, LONG size, LPVOID bits);
LONG WINAPI SetBitmapBits(HBITMAP bmp, DWORD size, const void* bits);
BOOL WINAPI GetBitmapDimensionEx(HBITMAP bmp, LPSIZE size);
BOOL WINAPI SetBitmapDimensionEx(HBITMAP bmp, int w, int h, LPSIZE old);
// There is no source here, so only raster operations that combine brush and destination make
// sense.
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL WINAPI BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop);
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                       DWORD rop);
BOOL WINAPI MaskBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm,
                    int ym, DWORD rop4);
BOOL WINAPI TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                           UINT transparent);
// With per-pixel alpha the source colours must already be multiplied by it: half-transparent full
// red is stored as red 128, alpha 128.
BOOL WINAPI AlphaBlend(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs,
                       BLENDFUNCTION blend);

// ---- text ---------------------------------------------------------------------
BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
// dx gives the distance from each character cell to the next, one entry per character; null uses
// the font's own advances.
BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count,
                        const INT* dx);
// A count of -1 means the text is null-terminated. With DT_CALCRECT nothing is drawn and rc
// receives the measured size.
int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format);
// The text is writable because DT_MODIFYSTRING stores the shortened string back into it.
int WINAPI DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params);
BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                  LPSIZE size);
BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm);
int WINAPI GetTextFaceW(HDC hdc, int count, LPWSTR face);
// The range includes last, so widths needs last - first + 1 entries: 26 for 'A' to 'Z'.
BOOL WINAPI GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths);

// ---- icons ---------------------------------------------------------------------
HICON WINAPI CreateIconIndirect(PICONINFO info);
HICON WINAPI CopyIcon(HICON icon);
BOOL WINAPI DestroyIcon(HICON icon);
// The mask and colour bitmaps placed in info are new ones that the caller has to delete.
BOOL WINAPI GetIconInfo(HICON icon, PICONINFO info);
BOOL WINAPI DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL WINAPI DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree,
                       UINT flags);

// ---- printing ------------------------------------------------------------------
int WINAPI StartDocW(HDC hdc, const DOCINFOW* info);
int WINAPI EndDoc(HDC hdc);
int WINAPI AbortDoc(HDC hdc);
// Each page lies between StartPage and EndPage, and all pages between StartDocW and EndDoc.
int WINAPI StartPage(HDC hdc);
int WINAPI EndPage(HDC hdc);
int WINAPI SetAbortProc(HDC hdc, ABORTPROC proc);

// ---- resources ---------------------------------------------------------------------
// GR_GDIOBJECTS: the GDI objects the process holds now (device contexts,
// pens, brushes, fonts, bitmaps, regions, palettes; stock objects not
// counted). Other kinds give 0 with ERROR_INVALID_PARAMETER; a handle other
// than the current process's gives 0 with ERROR_INVALID_HANDLE.
DWORD WINAPI GetGuiResources(HANDLE hProcess, DWORD uiFlags);

} // extern "C"

// These are plain text replacements: a class method called GetObject or DrawText is renamed too
// wherever this header is included. Code that declares such a method and code that calls it must
// agree on whether the macros are in force.
#define CreateDC CreateDCW
#define CreateIC CreateICW
#define GetObject GetObjectW
#define CreateFont CreateFontW
#define CreateFontIndirect CreateFontIndirectW
#define TextOut TextOutW
#define ExtTextOut ExtTextOutW
#define DrawText DrawTextW
#define DrawTextEx DrawTextExW
#define DrawState DrawStateW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTextMetrics GetTextMetricsW
#define GetTextFace GetTextFaceW
#define GetCharWidth32 GetCharWidth32W
#define StartDoc StartDocW

#pragma GCC visibility pop
