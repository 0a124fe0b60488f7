// The colours every result graph widget draws with.
#pragma once

#include <afxwin.h>

namespace graph_palette {
inline constexpr COLORREF kGreen = RGB(61, 156, 76);
inline constexpr COLORREF kBlue = RGB(50, 50, 220);
inline constexpr COLORREF kRed = RGB(201, 0, 49);
inline constexpr COLORREF kYellow = RGB(242, 241, 0);
inline constexpr COLORREF kGrey = RGB(203, 200, 196);
inline constexpr COLORREF kOrange = RGB(253, 117, 17);
inline constexpr COLORREF kLightBlue = RGB(150, 150, 255);
inline constexpr COLORREF kDarkBlue = RGB(10, 10, 130);
inline constexpr COLORREF kDarkGreen = RGB(10, 130, 10);
inline constexpr COLORREF kLightGreen = RGB(150, 255, 150);
inline constexpr COLORREF kMagenta = RGB(226, 0, 116);
inline constexpr COLORREF kBrown = RGB(150, 75, 0);
inline constexpr COLORREF kDarkGrey = RGB(102, 102, 102);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
// Fills and cursor pens.
inline constexpr COLORREF kLight = RGB(237, 234, 228);       // cursor on a zero value
inline constexpr COLORREF kZoomShade = RGB(230, 230, 230);   // shaded zoom window
inline constexpr COLORREF kLightYellow = RGB(255, 255, 210); // range labels
} // namespace graph_palette
