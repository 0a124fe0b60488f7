// The resources of QXCardWDM.
#include "resource.h"

#include "ui/res_tables.h"

namespace {

// The device class picture, 30 x 15: a PC card with its contact strip and
// a line socket, in the 16 standard colours.
const char* const kCardRows[] = {
    "..............................", //
    ".BBBBBBBBBBBBBBBBBBBBBBBBBB...", //
    ".BWWWWWWWWWWWWWWWWWWWWWWWWB...", //
    ".BWSSSSSSSSSSSSSSSSSSSSSSWB...", //
    ".BWSNNNNNNNNNNNNNNNNNNNNSWBKK.", //
    ".BWSNYYYYNNNNNNNNNNNNNNNSWBKGK", //
    ".BWSNYYYYNNNNNNNNNNNNNNNSWBKGK", //
    ".BWSNNNNNNNNNNNNNNNNNNNNSWBKGK", //
    ".BWSNNNNNNNNNNNNNNNNNNNNSWBKGK", //
    ".BWSNNNNNNNNNNNNNNNNNNNNSWBKK.", //
    ".BWSSSSSSSSSSSSSSSSSSSSSSWB...", //
    ".BWKWKWKWKWKWKWKWKWKWKWKWWB...", //
    ".BWWWWWWWWWWWWWWWWWWWWWWWWB...", //
    ".BBBBBBBBBBBBBBBBBBBBBBBBBB...", //
    "..............................", //
};

const qx::PixelColor kCardColours[] = {
    {'.', 0xFFC0C0C0}, // the button face
    {'B', 0xFF000000}, // outline
    {'W', 0xFFFFFFFF}, //
    {'S', 0xFFC0C0C0}, // silver
    {'N', 0xFF000080}, // navy label
    {'Y', 0xFFFFFF00}, // chip
    {'K', 0xFF808080}, // metal
    {'G', 0xFF008000}, // line socket
};

const qx::ImageResource kCardBitmap{.width = 30, .height = 15, .rows = kCardRows, .palette = kCardColours};

} // namespace

QX_BITMAP(IDB_CARD_CLASS, kCardBitmap);
