// The colour indexes of the xDSL time graph and its legend: 0 green, 1 light
// blue, 2 red, 3 yellow, 4 grey (no valid value), 5 orange.
#pragma once

#include <afxwin.h>

inline constexpr UINT kXdslColourCount = 6;
inline constexpr UINT kXdslNoValue = 4;

COLORREF XdslColour(UINT index);

// A pen and a solid brush per index, and a black pen.
struct XdslColourObjects {
    CPen pens[kXdslColourCount];
    CBrush brushes[kXdslColourCount];
    CPen black;
    explicit XdslColourObjects(int penWidth);
    // Selects the pen and brush of an index below kXdslColourCount.
    void Select(CDC* dc, UINT index);
};
