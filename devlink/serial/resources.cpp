// The device class bitmap, resource 5005: 30 x 15 pixels in colours of the
// 16-colour palette, a 9-pin serial connector.
#include "ui/res_tables.h"

namespace {
const char* const kConnector[15] = {
    "..............................", "..kkkkkkkkkkkkkkkkkkkkkkkkkk..", "..kgggggggggggggggggggggggggk.",
    "..kgwwwwwwwwwwwwwwwwwwwwwwwgk.", "..kgwbwwbwwbwwbwwbwwwwwwwwwgk.", "..kgwwwwwwwwwwwwwwwwwwwwwwwgk.",
    "...kgwwbwwbwwbwwbwwwwwwwwwgk..", "...kgwwwwwwwwwwwwwwwwwwwwwgk..", "....kgwwwwwwwwwwwwwwwwwwwgk...",
    "....kgggggggggggggggggggggk...", ".....kkkkkkkkkkkkkkkkkkkkk....", "..............................",
    "..............................", "..............................", "..............................",
};
// Black, dark grey, blue, white and light grey of the 16-colour palette.
const qx::PixelColor kColours[] = {
    {'k', 0xFF000000}, {'g', 0xFF808080}, {'b', 0xFF000080}, {'w', 0xFFFFFFFF}, {'.', 0xFFC0C0C0},
};
const qx::ImageResource kClassBitmap{.width = 30, .height = 15, .rows = kConnector, .palette = kColours};
} // namespace

QX_BITMAP(5005, kClassBitmap);
