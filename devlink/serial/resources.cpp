// The device class bitmap (resource 5005): 30 x 15 pixels in 16 colours, a
// 9-pin serial connector.
#include "gdi/gdi_api.h"

#include <cstring>

namespace {
// One character per pixel: '.' background (light grey, 7), 'k' black (0),
// 'g' dark grey (8), 'b' blue (4), 'w' white (15).
const char* const kPicture[15] = {
    "..............................", "..kkkkkkkkkkkkkkkkkkkkkkkkkk..", "..kgggggggggggggggggggggggggk.",
    "..kgwwwwwwwwwwwwwwwwwwwwwwwgk.", "..kgwbwwbwwbwwbwwbwwwwwwwwwgk.", "..kgwwwwwwwwwwwwwwwwwwwwwwwgk.",
    "...kgwwbwwbwwbwwbwwwwwwwwwgk..", "...kgwwwwwwwwwwwwwwwwwwwwwgk..", "....kgwwwwwwwwwwwwwwwwwwwgk...",
    "....kgggggggggggggggggggggk...", ".....kkkkkkkkkkkkkkkkkkkkk....", "..............................",
    "..............................", "..............................", "..............................",
};
BYTE ColourIndex(char c) {
    switch (c) {
    case 'k': return 0;
    case 'g': return 8;
    case 'b': return 4;
    case 'w': return 15;
    default: return 7;
    }
}
} // namespace

HBITMAP MakeDeviceClassBitmap() {
    const int w = 30, h = 15, rowBytes = 16; // device-dependent rows are word-aligned
    BYTE bits[rowBytes * h];
    memset(bits, 0, sizeof bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE c = ColourIndex(kPicture[y][x]);
            bits[y * rowBytes + x / 2] |= BYTE((x % 2) ? c : c << 4);
        }
    return CreateBitmap(w, h, 1, 4, bits);
}
