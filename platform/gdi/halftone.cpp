// The halftone palette: the 20 static colours of the system palette around
// a 6 x 6 x 6 colour cube and 20 greys between the cube's own.
#include "gdi/gdi_internal.h"

#include <cstddef>
#include <cstring>
#include <vector>

// Builds a 256-entry logical palette in a local list, copies it into a LOGPALETTE buffer and
// returns what CreatePalette makes of it; the DC argument plays no part.
extern "C" HPALETTE WINAPI CreateHalftonePalette(HDC) {
    static const PALETTEENTRY kLow[10] = {
        {0, 0, 0, 0},     {128, 0, 0, 0},   {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    };
    static const PALETTEENTRY kHigh[10] = {
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0}, {255, 255, 255, 0},
    };
    std::vector<PALETTEENTRY> entries(kLow, kLow + 10);
    // Red varies fastest, so colour (r, g, b) lands at index 10 + r + 6g + 36b; r=1, g=2, b=0
    // gives entry 23.
    for (int b = 0; b < 6; ++b)
        for (int g = 0; g < 6; ++g)
            for (int r = 0; r < 6; ++r)
                entries.push_back(PALETTEENTRY{(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), 0});
    for (int i = 1; i <= 20; ++i) {
        // Dividing by 21 leaves out black and white: the greys run from 12 to 242 and hit no
        // multiple of 51.
        BYTE v = (BYTE)(i * 255 / 21);
        entries.push_back(PALETTEENTRY{v, v, v, 0});
    }
    entries.insert(entries.end(), kHigh, kHigh + 10);
    // LOGPALETTE already holds one entry, so this size leaves one to spare.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* lp = (LOGPALETTE*)buffer.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)entries.size();
    std::memcpy(buffer.data() + offsetof(LOGPALETTE, palPalEntry), entries.data(),
                entries.size() * sizeof(PALETTEENTRY));
    return CreatePalette(lp);
}
