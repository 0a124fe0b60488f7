#include "resources.h"

#include "resource.h"

#include "gdi/gdi_api.h"

#include <cstring>

namespace {

// The device class picture, 30 x 15: a PC card with its contact strip and
// a line socket, in the 16 standard colours.
const char* const kCardRows[15] = {
    "..............................", ".BBBBBBBBBBBBBBBBBBBBBBBBBB...", ".BWWWWWWWWWWWWWWWWWWWWWWWWB...",
    ".BWSSSSSSSSSSSSSSSSSSSSSSWB...", ".BWSNNNNNNNNNNNNNNNNNNNNSWBKK.", ".BWSNYYYYNNNNNNNNNNNNNNNSWBKGK",
    ".BWSNYYYYNNNNNNNNNNNNNNNSWBKGK", ".BWSNNNNNNNNNNNNNNNNNNNNSWBKGK", ".BWSNNNNNNNNNNNNNNNNNNNNSWBKGK",
    ".BWSNNNNNNNNNNNNNNNNNNNNSWBKK.", ".BWSSSSSSSSSSSSSSSSSSSSSSWB...", ".BWKWKWKWKWKWKWKWKWKWKWKWWB...",
    ".BWWWWWWWWWWWWWWWWWWWWWWWWB...", ".BBBBBBBBBBBBBBBBBBBBBBBBBB...", "..............................",
};

// Character to 0x00RRGGBB.
DWORD ColourOf(char c) {
    switch (c) {
    case 'B':
        return 0x000000; // black outline
    case 'W':
        return 0xFFFFFF; // white
    case 'S':
        return 0xC0C0C0; // silver
    case 'N':
        return 0x000080; // navy label
    case 'Y':
        return 0xFFFF00; // yellow chip
    case 'K':
        return 0x808080; // grey metal
    case 'G':
        return 0x008000; // green socket
    default:
        return 0xC0C0C0; // background: the button face
    }
}

} // namespace

HBITMAP LoadCardBitmap(UINT nId) {
    if (nId != IDB_CARD_CLASS) return NULL;
    const int w = 30, h = 15;
    DWORD bits[w * h];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bits[y * w + x] = ColourOf(kCardRows[y][x]);
    return CreateBitmap(w, h, 1, 32, bits);
}
