// CPoint, CSize and CRect: the Win32 POINT, SIZE and RECT with MFC's members
// and operators. All inline; a CRect is a RECT, so it passes wherever a
// RECT* or LPCRECT is expected.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <utility>

// The three classes name each other in their signatures; members that need a later class complete
// are defined at the end of the header.
class CSize;
class CPoint;
class CRect;

// Adds no data and no virtual functions, so the layout stays that of SIZE and the object can go
// straight to Win32 calls.
class CSize : public tagSIZE {
public:
    CSize() noexcept { cx = cy = 0; }
    CSize(int initCX, int initCY) noexcept {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize) noexcept : tagSIZE(initSize) {}
    CSize(POINT initPt) noexcept {
        cx = initPt.x;
        cy = initPt.y;
    }
    // The low word is cx and the high word cy, as MAKELONG packs them.
    explicit CSize(DWORD dwSize) noexcept {
        // The casts to short keep the sign: 0xFFFF0005 gives cx = 5 and cy = -1, where the bare
        // high word would give 65535.
        cx = (short)LOWORD(dwSize);
        cy = (short)HIWORD(dwSize);
    }

    BOOL operator==(SIZE size) const noexcept { return cx == size.cx && cy == size.cy; }
    BOOL operator!=(SIZE size) const noexcept { return !(*this == size); }
    // Returns nothing, as do the other compound operators here, so these cannot be chained.
    void operator+=(SIZE size) noexcept {
        cx += size.cx;
        cy += size.cy;
    }
    void operator-=(SIZE size) noexcept {
        cx -= size.cx;
        cy -= size.cy;
    }
    void SetSize(int CX, int CY) noexcept {
        cx = CX;
        cy = CY;
    }
    CSize operator+(SIZE size) const noexcept { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const noexcept { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    inline CPoint operator+(POINT point) const noexcept;
    inline CPoint operator-(POINT point) const noexcept;
    // Adding a size to a rectangle moves the rectangle and does not grow it.
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

// Like CSize, only a POINT with members, so arrays and pointers of it serve where POINT is wanted.
class CPoint : public tagPOINT {
public:
    CPoint() noexcept { x = y = 0; }
    CPoint(int initX, int initY) noexcept {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt) noexcept : tagPOINT(initPt) {}
    CPoint(SIZE initSize) noexcept {
        x = initSize.cx;
        y = initSize.cy;
    }
    // From an lParam of a mouse message: signed low word x, high word y.
    CPoint(LPARAM dwPoint) noexcept {
        // Mouse positions can be negative, for example on a monitor left of the primary one: a low
        // word of 0xFFF6 must give x = -10, not 65526.
        x = (short)LOWORD(dwPoint);
        y = (short)HIWORD(dwPoint);
    }

    void Offset(int xOffset, int yOffset) noexcept {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) noexcept { Offset(point.x, point.y); }
    void Offset(SIZE size) noexcept { Offset(size.cx, size.cy); }
    void SetPoint(int X, int Y) noexcept {
        x = X;
        y = Y;
    }

    BOOL operator==(POINT point) const noexcept { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const noexcept { return !(*this == point); }
    void operator+=(SIZE size) noexcept { Offset(size); }
    void operator-=(SIZE size) noexcept { Offset(-size.cx, -size.cy); }
    void operator+=(POINT point) noexcept { Offset(point); }
    void operator-=(POINT point) noexcept { Offset(-point.x, -point.y); }

    CPoint operator+(SIZE size) const noexcept { return CPoint(x + size.cx, y + size.cy); }
    // Taking a size from a point gives another point, while taking a point from it gives a CSize;
    // the type of the operand decides.
    CPoint operator-(SIZE size) const noexcept { return CPoint(x - size.cx, y - size.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
    CPoint operator+(POINT point) const noexcept { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    CSize operator-(POINT point) const noexcept { return CSize(x - point.x, y - point.y); }
    inline CRect operator+(const RECT* lpRect) const noexcept;
    inline CRect operator-(const RECT* lpRect) const noexcept;
};

// The edges are kept just as given, and nothing here forces left <= right or top <= bottom. Code
// that builds a rectangle from a drag in any direction should call NormalizeRect before it tests
// or intersects it.
class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& srcRect) noexcept : tagRECT(srcRect) {}
    // A null pointer is allowed and gives the all-zero rectangle, through CopyRect.
    CRect(const RECT* lpSrcRect) noexcept { CopyRect(lpSrcRect); }
    CRect(POINT point, SIZE size) noexcept {
        left = point.x;
        top = point.y;
        // The right edge is exclusive: a width of 3 at x = 10 gives right = 13 and covers columns
        // 10 to 12.
        right = left + size.cx;
        bottom = top + size.cy;
    }
    // The corners are not sorted, so swapped ones give a negative width or height.
    CRect(POINT topLeft, POINT bottomRight) noexcept {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    // The reference points into the rectangle itself, so writing to it moves this corner and
    // leaves the opposite one. It relies on left and top lying side by side in the order of x and
    // y, as right and bottom do for BottomRight.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division rounds towards zero: edges 0 and 5 give 2, edges -5 and 0 give -2. The sum
    // of two opposite edges must fit in a LONG.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }
    void SwapLeftRight() noexcept { std::swap(left, right); }
    static void SwapLeftRight(LPRECT lpRect) noexcept { std::swap(lpRect->left, lpRect->right); }

    // Gives the address of the object itself, so a Win32 call that fills a RECT writes straight
    // into this rectangle.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    // Empty: no area (right <= left or bottom <= top).
    BOOL IsRectEmpty() const noexcept { return left >= right || top >= bottom; }
    // Stricter than IsRectEmpty: (5, 5, 5, 5) is empty but not null.
    BOOL IsRectNull() const noexcept { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Inside: the left and top edges belong to the rectangle, the right and
    // bottom ones do not.
    BOOL PtInRect(POINT point) const noexcept {
        // With left = 0 and right = 10, x = 9 is inside and x = 10 is not, so rectangles that
        // share an edge never both claim a point. One with swapped edges contains no point.
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    }

    void SetRect(int x1, int y1, int x2, int y2) noexcept {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRect(POINT topLeft, POINT bottomRight) noexcept {
        SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    }
    void SetRectEmpty() noexcept { left = top = right = bottom = 0; }
    void CopyRect(LPCRECT lpSrcRect) noexcept {
        if (lpSrcRect)
            *static_cast<RECT*>(this) = *lpSrcRect;
        else
            SetRectEmpty();
    }
    BOOL EqualRect(LPCRECT lpRect) const noexcept {
        // Compares the edges and not the area, so two empty rectangles at different places are
        // unequal. A null pointer gives FALSE.
        return lpRect && left == lpRect->left && top == lpRect->top && right == lpRect->right &&
               bottom == lpRect->bottom;
    }

    // Moves both opposite edges, so the width grows by 2 * x and the height by 2 * y. Negative
    // values shrink without a stop: a width of 4 with x = -3 ends at -2.
    void InflateRect(int x, int y) noexcept {
        left -= x;
        top -= y;
        right += x;
        bottom += y;
    }
    void InflateRect(SIZE size) noexcept { InflateRect(size.cx, size.cy); }
    // The argument is four margins, one for each edge, and not an area; positive values push the
    // edges outwards. It must not be null.
    void InflateRect(LPCRECT lpRect) noexcept {
        left -= lpRect->left;
        top -= lpRect->top;
        right += lpRect->right;
        bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b) noexcept {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) noexcept { InflateRect(-size.cx, -size.cy); }
    // Four margins again, here pulling each edge inwards.
    void DeflateRect(LPCRECT lpRect) noexcept {
        left += lpRect->left;
        top += lpRect->top;
        right -= lpRect->right;
        bottom -= lpRect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) noexcept {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) noexcept {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    void OffsetRect(SIZE size) noexcept { OffsetRect(size.cx, size.cy); }
    void OffsetRect(POINT point) noexcept { OffsetRect(point.x, point.y); }
    void MoveToY(int y) noexcept {
        // The bottom edge must be set first, because Height() still needs the old top. Moving top
        // 10 and bottom 30 to y = 5 gives bottom = 25, then top = 5.
        bottom = Height() + y;
        top = y;
    }
    void MoveToX(int x) noexcept {
        // Width() reads the old left edge, so the right one has to be set before it.
        right = Width() + x;
        left = x;
    }
    void MoveToXY(int x, int y) noexcept {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) noexcept { MoveToXY(point.x, point.y); }
    // Swaps the edges where needed so that width and height are not negative.
    void NormalizeRect() noexcept {
        // Each axis is handled alone: (30, 0, 10, 5) becomes (10, 0, 30, 5).
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }

    // The overlap of the two; empty (all zero) and FALSE when they do not
    // overlap, as ::IntersectRect gives it.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
        // Works in a local, so this rectangle may itself be one of the sources, as operator&=
        // needs. Columns 0 to 10 and 5 to 20 give 5 to 10. Neither pointer may be null.
        CRect r(Greater(lpRect1->left, lpRect2->left), Greater(lpRect1->top, lpRect2->top),
                Lesser(lpRect1->right, lpRect2->right), Lesser(lpRect1->bottom, lpRect2->bottom));
        // Rectangles that only touch count as apart: right edge 10 against left edge 10 leaves a
        // width of 0.
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        *this = r;
        return TRUE;
    }
    // The smallest rectangle holding both; an empty one does not count.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) noexcept {
        // Going through CRect makes a null pointer count as an empty rectangle. Empty ones must be
        // sorted out first, or their edges would stretch the result.
        const bool empty1 = CRect(lpRect1).IsRectEmpty(), empty2 = CRect(lpRect2).IsRectEmpty();
        if (empty1 && empty2) {
            SetRectEmpty();
            return FALSE;
        }
        if (empty1) {
            CopyRect(lpRect2);
            return TRUE;
        }
        if (empty2) {
            CopyRect(lpRect1);
            return TRUE;
        }
        // The gap between the two is included: (0, 0, 10, 10) and (20, 5, 30, 15) give (0, 0, 30,
        // 15). The arguments are computed before SetRect writes, so a source may be this
        // rectangle.
        SetRect(Lesser(lpRect1->left, lpRect2->left), Lesser(lpRect1->top, lpRect2->top),
                Greater(lpRect1->right, lpRect2->right), Greater(lpRect1->bottom, lpRect2->bottom));
        return TRUE;
    }
    // lpRectSrc1 without lpRectSrc2 when that leaves a rectangle, else
    // lpRectSrc1 itself.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) noexcept {
        // The copy lets the result overwrite its own source, and turns a null lpRectSrc1 into an
        // empty rectangle.
        CRect r(lpRectSrc1);
        if (r.IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        CRect cut;
        // The cut is the part of lpRectSrc1 that is covered, so it never reaches outside r. A cut
        // through one corner or a hole in the middle matches neither branch below and leaves r
        // whole.
        if (cut.IntersectRect(lpRectSrc1, lpRectSrc2)) {
            if (cut.left <= r.left && cut.right >= r.right) {
                // The cut spans the full width, so a band comes off the top or the bottom: (0, 0,
                // 10, 10) less (0, 0, 10, 4) gives (0, 4, 10, 10). A band in between would leave
                // two pieces, so nothing is taken.
                if (cut.top <= r.top)
                    r.top = Lesser(cut.bottom, r.bottom);
                else if (cut.bottom >= r.bottom)
                    r.bottom = cut.top;
            } else if (cut.top <= r.top && cut.bottom >= r.bottom) {
                // The same for a cut of full height, which takes a strip off the left or the
                // right.
                if (cut.left <= r.left)
                    r.left = Lesser(cut.right, r.right);
                else if (cut.right >= r.right)
                    r.right = cut.left;
            }
        }
        *this = r;
        // A source covered entirely had its top moved down to its bottom above; it is reported as
        // all zero and FALSE.
        if (IsRectEmpty()) {
            SetRectEmpty();
            return FALSE;
        }
        return TRUE;
    }

    void operator=(const RECT& srcRect) noexcept { CopyRect(&srcRect); }
    BOOL operator==(const RECT& rect) const noexcept { return EqualRect(&rect); }
    BOOL operator!=(const RECT& rect) const noexcept { return !EqualRect(&rect); }
    void operator+=(POINT point) noexcept { OffsetRect(point); }
    void operator+=(SIZE size) noexcept { OffsetRect(size); }
    // With a pointer to a rectangle this grows the edges by margins, while the point and size
    // forms above move the rectangle.
    void operator+=(LPCRECT lpRect) noexcept { InflateRect(lpRect); }
    void operator-=(POINT point) noexcept { OffsetRect(-point.x, -point.y); }
    void operator-=(SIZE size) noexcept { OffsetRect(-size.cx, -size.cy); }
    void operator-=(LPCRECT lpRect) noexcept { DeflateRect(lpRect); }
    // Passes this as source and target at once, which IntersectRect and UnionRect both allow.
    void operator&=(const RECT& rect) noexcept { IntersectRect(this, &rect); }
    void operator|=(const RECT& rect) noexcept { UnionRect(this, &rect); }

    CRect operator+(POINT pt) const noexcept {
        CRect r(*this);
        r.OffsetRect(pt);
        return r;
    }
    CRect operator-(POINT pt) const noexcept {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator+(SIZE size) const noexcept {
        CRect r(*this);
        r.OffsetRect(size);
        return r;
    }
    CRect operator-(SIZE size) const noexcept {
        CRect r(*this);
        r.OffsetRect(-size.cx, -size.cy);
        return r;
    }
    // Returns a grown copy, the pointer again being margins. With the rectangle on the right of a
    // size or a point, "+" moves it instead.
    CRect operator+(LPCRECT lpRect) const noexcept {
        CRect r(*this);
        r.InflateRect(lpRect);
        return r;
    }
    CRect operator-(LPCRECT lpRect) const noexcept {
        CRect r(*this);
        r.DeflateRect(lpRect);
        return r;
    }
    CRect operator&(const RECT& rect2) const noexcept {
        CRect r;
        r.IntersectRect(this, &rect2);
        return r;
    }
    CRect operator|(const RECT& rect2) const noexcept {
        CRect r;
        r.UnionRect(this, &rect2);
        return r;
    }
    // Scales the four edges one by one, so the new width can differ from the old width scaled:
    // edges 1 and 2 times 1/2 both round to 1, a width of 0.
    CRect MulDiv(int nMultiplier, int nDivisor) const noexcept {
        auto md = [&](int v) {
            // A zero divisor gives -1 for every edge, the error value of ::MulDiv.
            if (nDivisor == 0) return -1;
            // The product is taken in 64 bits, so a large edge times a large multiplier does not
            // overflow before the division.
            long long p = (long long)v * nMultiplier;
            // Half the divisor, signed like the product, makes halves round away from zero. For 5
            // * 3 / 2 it is (15 + 1) / 2 = 8; for -5 * 3 / 2 it is (-15 - 1) / 2 = -8.
            long long h = (p < 0) == (nDivisor < 0) ? nDivisor / 2 : -nDivisor / 2;
            return int((p + h) / nDivisor);
        };
        return CRect(md(left), md(top), md(right), md(bottom));
    }

private:
    // std::min and std::max without <algorithm>, which every source that
    // takes this header would otherwise parse.
    static constexpr LONG Lesser(LONG a, LONG b) noexcept { return b < a ? b : a; }
    static constexpr LONG Greater(LONG a, LONG b) noexcept { return a < b ? b : a; }
};

inline CPoint CSize::operator+(POINT point) const noexcept {
    return CPoint(cx + point.x, cy + point.y);
}
inline CPoint CSize::operator-(POINT point) const noexcept {
    return CPoint(cx - point.x, cy - point.y);
}
// A null lpRect counts as the zero rectangle, which is then moved like any other.
inline CRect CSize::operator+(const RECT* lpRect) const noexcept {
    return CRect(lpRect) + *this;
}
// Despite the order of the operands, the rectangle is moved back by the size: it computes
// rectangle minus size.
inline CRect CSize::operator-(const RECT* lpRect) const noexcept {
    return CRect(lpRect) - *this;
}
inline CRect CPoint::operator+(const RECT* lpRect) const noexcept {
    return CRect(lpRect) + *this;
}
// The same reversal as for a size: the result is the rectangle moved by the negated point.
inline CRect CPoint::operator-(const RECT* lpRect) const noexcept {
    return CRect(lpRect) - *this;
}

#pragma GCC visibility pop
