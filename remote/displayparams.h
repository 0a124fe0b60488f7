// The display geometry of a tester family, five signed 32-bit integers in
// this order (the families' values live with the main window).
#pragma once

#include <windows.h>

struct DISPLAY_PARAMS {
    int nWidth;          // display width in pixels
    int nHeight;         // display height in pixels
    int nLines;          // text lines the height is divided into; the lowest is the soft-key line
    int nSoftKeyZones;   // zones of the soft-key line, left to right
    int bScaledPainting; // 0: the framed picture of the text family; else the plain picture
};
static_assert(sizeof(DISPLAY_PARAMS) == 20);

// The display geometry of each tester family.
inline constexpr DISPLAY_PARAMS kTextFamilyDisplay = {97, 32, 4, 3, 0};
inline constexpr DISPLAY_PARAMS kLedFamilyDisplay = {128, 64, 8, 3, 1};
inline constexpr DISPLAY_PARAMS kColorFamilyDisplay = {320, 240, 10, 3, 0};

// The colour family's picture in pixels.
inline constexpr int kColorWidth = kColorFamilyDisplay.nWidth;
inline constexpr int kColorHeight = kColorFamilyDisplay.nHeight;
