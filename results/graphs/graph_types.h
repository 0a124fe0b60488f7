// Data shared by the result graph widgets: points, axis descriptions, colour
// bands and range labels, and the attribute codes that choose a point's pen.
#pragma once

#include <afxwin.h>

// One point of a series; point k of a series belongs to tone (sample) k.
struct tagGraphPoint {
    DWORD nValue;     // y units above the plot bottom; kGraphNoValue: none
    DWORD nAttribute; // pen choice (kGraphAttr...), or a widget's own use
};

inline constexpr DWORD kGraphNoValue = 0xFFFFFFFF;

// Attributes of the per-tone, line and zoom graphs.
enum : DWORD {
    kGraphAttrUpstream = 0,
    kGraphAttrDownstream = 1,
    kGraphAttrHandshake = 2,
    kGraphAttrCursor = 3,
    kGraphAttrNoData = 4,
    kGraphAttrOrange = 5,
    kGraphAttrDarkBlue = 7,
    kGraphAttrLightBlue = 8,
    kGraphAttrDarkGreen = 9,
    kGraphAttrLightGreen = 10,
    kGraphAttrMagenta = 11,
};

// How a per-tone axis numbers the point of value index i (counted from 0).
enum GraphToneNumbering : int {
    kToneFromOne = 0,  // tone i + 1 at (i + 1) x kHz per tone; "0" at the origin
    kToneFromZero = 1, // tone i at i x kHz per tone
    kPointIndex = 2,   // the index i at (i + 1) x kHz per tone
};

// The position of point 0 on a per-tone axis: at the plot's start where
// the axis counts tones from 0, else one step right of the origin.
inline int FirstPointPosition(GraphToneNumbering numbering) {
    return numbering == kToneFromZero ? 0 : 1;
}

// Axis description as the scope records carry it (13 bytes, packed).
#pragma pack(push, 1)
struct tagScopeAxis {
    INT nMin;
    INT nMax;
    WORD nStep;    // label step in axis units
    WORD nDivisor; // a label shows value / divisor
    BYTE nUnit;    // unit text: string kIdsGraphUnitFirst + code; 0xFF none
};
#pragma pack(pop)
static_assert(sizeof(tagScopeAxis) == 13);

inline constexpr BYTE kGraphNoUnit = 0xFF;

// The value axis a line graph draws: a scope record's block, or the range
// of a record that holds more than a signed 32-bit maximum (a rate of up to
// 2^32 - 1): its ends in 64 bits.
struct GraphValueAxis {
    long long nMin = 0;
    long long nMax = 0;
    WORD nStep = 1;
    WORD nDivisor = 1;
    BYTE nUnit = kGraphNoUnit;

    constexpr GraphValueAxis() = default;
    constexpr GraphValueAxis(long long min, long long max, WORD step, WORD divisor, BYTE unit)
        : nMin(min), nMax(max), nStep(step), nDivisor(divisor), nUnit(unit) {}
    // A record's block, as it stands.
    constexpr GraphValueAxis(const tagScopeAxis& a)
        : nMin(a.nMin), nMax(a.nMax), nStep(a.nStep), nDivisor(a.nDivisor), nUnit(a.nUnit) {}
};

// The block a widget holds until a page copies a record's block over it:
// no range, step and divisor 1, no unit.
inline constexpr tagScopeAxis kGraphEmptyAxis{0, 0, 1, 1, kGraphNoUnit};

// A hatched colour band over a tone range of the per-tone graph.
struct tagGraphBand {
    DWORD nFirst;
    DWORD nLast; // a band with nFirst == nLast is not drawn
    DWORD nSpacing;
    DWORD nPenWidth;
    DWORD bBoundaryLines;
    DWORD nDirection; // nonzero: hatch rising to the right
    COLORREF crColour;
};

// A labelled x range of the line graph (x-axis units).
struct tagRangeLabel {
    char szText[16]; // ANSI, NUL-terminated
    INT nFrom;
    INT nTo;
};
