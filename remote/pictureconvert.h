// The tester's display data turned into bitmap rows: the monochrome band
// buffer (bands of 8 rows, a byte per column, top row in the high bit) into
// rows of bytes with the leftmost pixel in the high bit, plain or framed by
// an 8-pixel margin; the colour image (byte pairs swapped, top row first)
// into 4-bit rows, bottom row first.
#pragma once

#include "displayparams.h"

#include <array>

#define PICTURE_MONO_BITS_SIZE 2048
#define PICTURE_COLOR_BITS_SIZE 39688

using MonoBits = std::array<BYTE, PICTURE_MONO_BITS_SIZE>;

// The size of the monochrome picture of each layout, and whether its rows
// fit the 2048 bytes of a converted picture.
SIZE PlainPictureSize(const DISPLAY_PARAMS& params);
SIZE FramedPictureSize(const DISPLAY_PARAMS& params);
bool MonoPictureFits(SIZE size);

// H rows of W/8 bytes from the 2048-byte band buffer; zero bytes after
// them. A geometry beyond 2048 bytes gives all zero.
MonoBits PlainRows(const BYTE* bands, const DISPLAY_PARAMS& params);
// (H+3) rows of (W+15)/8 bytes: two clear rows, the display from x 8 and
// y 2, one clear row at the bottom.
MonoBits FramedRows(const BYTE* bands, const DISPLAY_PARAMS& params);
// 240 rows of 160 bytes, bottom row first, from the 39,688-byte image of
// the state record; zero bytes after them.
void ColorRows(const BYTE* image, BYTE* out);
