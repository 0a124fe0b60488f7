#include "toolbarpictures.h"

#include "traceviewids.h"

namespace toolbar_pictures {

namespace {

struct Picture {
    UINT command;
    const char* rows[kHeight];
};

// clang-format off
const Picture kPictures[] = {
    {ID_FILE_NEW,
     {"................",
      "...KKKKKKK......",
      "...KWWWWWKK.....",
      "...KWWWWWKWK....",
      "...KWWWWWKKKK...",
      "...KWWWWWWWWK...",
      "...KWWWWWWWWK...",
      "...KWWBWWWWWK...",
      "...KWBWBWWBWK...",
      "...KBWWWBBWBK...",
      "...KWWWWWWWWK...",
      "...KWWWWWWWWK...",
      "...KWWWWWWWWK...",
      "...KKKKKKKKKK...",
      "................"}},
    {ID_FILE_OPEN,
     {"................",
      "................",
      "................",
      ".KKKK...........",
      "KYWYYK..........",
      "KWYYYKKKKKKK....",
      "KYYYYYYYYYYK....",
      "KYYYKKKKKKKKKKK.",
      "KYYKyyyyyyyyyyK.",
      "KYYKyyyyyyyyyK..",
      "KYKyyyyyyyyyyK..",
      "KYKyyyyyyyyyK...",
      "KKyyyyyyyyyyK...",
      "KKKKKKKKKKKK....",
      "................"}},
    {ID_FILE_SAVE,
     {"................",
      ".KKKKKKKKKKKKKK.",
      ".KBKWWWWWWWWKBK.",
      ".KBKWWWWWWWWKBK.",
      ".KBKWWWWWWWWKBK.",
      ".KBKWWWWWWWWKBK.",
      ".KBBKKKKKKKKBBK.",
      ".KBBBBBBBBBBBBK.",
      ".KBBKKKKKKKKBBK.",
      ".KBBKDDKDDDDKBK.",
      ".KBBKDDKDDDDKBK.",
      ".KBBKDDKDDDDKBK.",
      "..KBKKKKKKKKKKK.",
      "...KKKKKKKKKKKK.",
      "................"}},
    {ID_FILE_PRINT,
     {"................",
      "....KKKKKKKK....",
      "....KWWWWWWK....",
      "....KWKKKKWK....",
      "....KWWWWWWK....",
      "..KKKKKKKKKKKK..",
      ".KggggggggggggK.",
      ".KggggggggggGgK.",
      ".KDDDDDDDDDDDDK.",
      ".KggggggggggggK.",
      ".KKKKKKKKKKKKKK.",
      "...KWWWWWWWWK...",
      "...KWKKKKKKWK...",
      "...KKKKKKKKKK...",
      "................"}},
    {ID_CONNECT_BUTTON,
     {"................",
      "................",
      "................",
      "................",
      "..........KKKK..",
      "....KKKKKKKGGK..",
      "KKKKKDDDDDKGGKKK",
      "GGGGKDDDDDKGGGGG",
      "KKKKKDDDDDKGGKKK",
      "....KKKKKKKGGK..",
      "..........KKKK..",
      "................",
      "................",
      "................",
      "................"}},
    {ID_DISCONNECT_BUTTON,
     {"................",
      "................",
      "................",
      "................",
      "...........KKKK.",
      "..KKKKK....KRRK.",
      "KKKDDDKKK..KRRKK",
      "RRKDDDK.K..KRRRR",
      "KKKDDDKKK..KRRKK",
      "..KKKKK....KRRK.",
      "...........KKKK.",
      "................",
      "................",
      "................",
      "................"}},
    {ID_AUTO_SCROLL,
     {"................",
      ".KKKKKK.........",
      "...........K....",
      ".KKKKKKK...K....",
      "...........K....",
      ".KKKKK.....K....",
      "...........K....",
      ".KKKKKKK.KKKKK..",
      "..........KKK...",
      ".KKKKKK....K....",
      "................",
      ".BBBBBBBBBBBBBB.",
      ".BWWWWWWWWWWWWB.",
      ".BBBBBBBBBBBBBB.",
      "................"}},
    {ID_WINDOW_CASCADE,
     {"KKKKKKKKK.......",
      "KBBBBBBBK.......",
      "KWWKKKKKKKKK....",
      "KWWKBBBBBBBK....",
      "KWWKWWKKKKKKKKK.",
      "KWWKWWKBBBBBBBK.",
      "KKKKWWKWWWWWWWK.",
      "...KWWKWWWWWWWK.",
      "...KKKKWWWWWWWK.",
      "......KWWWWWWWK.",
      "......KWWWWWWWK.",
      "......KKKKKKKKK.",
      "................",
      "................",
      "................"}},
    {ID_WINDOW_TILE_HORZ,
     {"................",
      ".KKKKKKKKKKKKKK.",
      ".KBBBBBBBBBBBBK.",
      ".KWWWWWWWWWWWWK.",
      ".KWWWWWWWWWWWWK.",
      ".KWWWWWWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      ".KBBBBBBBBBBBBK.",
      ".KWWWWWWWWWWWWK.",
      ".KWWWWWWWWWWWWK.",
      ".KWWWWWWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      "................",
      "................",
      "................"}},
    {ID_GRAPH_BUTTON,
     {"................",
      ".K..............",
      ".K..........R...",
      ".K.........R....",
      ".K.........R....",
      ".K...RR...R.....",
      ".K..R..R..R.....",
      ".K..R...RR......",
      ".K.R............",
      ".KR.............",
      ".K..............",
      ".KKKKKKKKKKKKKK.",
      ".K..K..K..K..K..",
      "................",
      "................"}},
    {ID_FILTER_ON_OFF,
     {"................",
      ".KKKKKKKKKKKKKK.",
      ".KCCCCCCCCCCCCK.",
      "..KCCCCCCCCCCK..",
      "...KCCCCCCCCK...",
      "....KCCCCCCK....",
      ".....KCCCCK.....",
      "......KCCK......",
      "......KCCK......",
      "......KCCK......",
      "......KKKK......",
      "................",
      ".......BB.......",
      "................",
      ".......BB......."}},
    {ID_CONFIG_MANAGEMENT2,
     {"....KKKKKKK.....",
      "....KDDDDDK.....",
      "....KGGGGGK.....",
      "....KGGGGGK.....",
      "....KDDDDDK.....",
      "....KWKWKWK.....",
      "....KWKWKWK.....",
      "....KKKKKKK.....",
      "................",
      "..........R.....",
      "..........RR....",
      ".RRRRRRRRRRRR...",
      "..........RR....",
      "..........R.....",
      "................"}},
    {ID_FILTER_SETTINGS,
     {"................",
      ".KKKKKKKKKKKK...",
      ".KCCCCCCCCCCK...",
      "..KCCCCCCCCK....",
      "...KCCCCCCK.....",
      "....KCCCCK......",
      ".....KCCK.......",
      ".....KCCK....KK.",
      ".....KCCK...KYK.",
      ".....KKKK..KYK..",
      "..........KYK...",
      ".........KYK....",
      "........KYK.....",
      "........KK......",
      "................"}},
    {ID_ALL_ROWS_DEFAULT,
     {"................",
      ".KKKKKKKKKKKKKK.",
      ".KDDDDKDDDDDDDK.",
      ".KKKKKKKKKKKKKK.",
      ".KWWWWKWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      ".KWWWWKWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      ".KWWWWKWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      ".KWWWWKWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      "................",
      "................",
      "................"}},
    {ID_ROWS_FIT_TEXT,
     {".KKKKKKKKKKKKKK.",
      ".KWWWWWWWWWWWWK.",
      ".KWKKKKKKKKWWWK.",
      ".KWKKKKKKWWWWWK.",
      ".KWKKKKKKKKKWWK.",
      ".KWWWWWWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      ".KWKKKKKKWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      ".KWWWWWWWWWWWWK.",
      ".KWKKKKKKKKKWWK.",
      ".KWKKKKKWWWWWWK.",
      ".KWWWWWWWWWWWWK.",
      ".KKKKKKKKKKKKKK.",
      "................"}},
    {ID_DECODE_TITLE,
     {"................",
      ".KKKKKKKKKK.....",
      ".KKKKKKKKKK.....",
      "....KKKK........",
      "....KKKK........",
      "....KKKK........",
      "....KKKK........",
      "....KKKK........",
      "................",
      ".DDDDDDDDDDDD...",
      "................",
      ".DDDDDDDDD......",
      "................",
      ".DDDDDDDDDDD....",
      "................"}},
    {ID_DECODE_HEX,
     {"................",
      "................",
      ".KKK...KKKK.....",
      "K...K..K........",
      "K..KK..K........",
      "K.K.K..KKK......",
      "KK..K..K........",
      "K...K..K........",
      ".KKK...K........",
      "................",
      "..BB.BB.BB.BB...",
      "..BB.BB.BB.BB...",
      "................",
      "..BB.BB.BB......",
      "..BB.BB.BB......"}},
    {ID_SEGMENTED_MESSAGES,
     {"................",
      ".KKK.KKK.KKK....",
      ".KBK.KBK.KBK....",
      ".KKK.KKK.KKK....",
      "..K...K...K.....",
      "..K...K...K.....",
      "..KKKKKKKKK.....",
      "......K.........",
      "......K.........",
      ".KKKKKKKKKKKKK..",
      ".KBBBBBBBBBBBK..",
      ".KBBBBBBBBBBBK..",
      ".KKKKKKKKKKKKK..",
      "................",
      "................"}},
};
// clang-format on

COLORREF ColorOf(char key) {
    switch (key) {
    case 'K':
        return RGB(0, 0, 0);
    case 'W':
        return RGB(255, 255, 255);
    case 'g':
        return RGB(224, 224, 224);
    case 'D':
        return RGB(128, 128, 128);
    case 'B':
        return RGB(0, 0, 160);
    case 'Y':
        return RGB(255, 224, 64);
    case 'y':
        return RGB(176, 136, 0);
    case 'R':
        return RGB(200, 0, 0);
    case 'G':
        return RGB(0, 150, 0);
    case 'C':
        return RGB(0, 128, 128);
    default:
        return kBackground;
    }
}

// The decode levels: the layer's digit and a step for each of its levels,
// those shown in colour.
struct LevelPicture {
    UINT command;
    int layer;
    int level;
    int levels;
};
const LevelPicture kLevels[] = {
    {ID_DECODE_L2_LEVEL1, 2, 1, 2}, {ID_DECODE_L2_LEVEL2, 2, 2, 2}, {ID_DECODE_L3_LEVEL1, 3, 1, 4},
    {ID_DECODE_L3_LEVEL2, 3, 2, 4}, {ID_DECODE_L3_LEVEL3, 3, 3, 4}, {ID_DECODE_L3_LEVEL4, 3, 4, 4},
};
// 5 x 7 digits 2 and 3.
const char* const kDigits[2][7] = {
    {".KKK.", "K...K", "....K", "...K.", "..K..", ".K...", "KKKKK"},
    {"KKKK.", "....K", "....K", ".KKK.", "....K", "....K", "KKKK."},
};

void PaintRows(HDC dc, int left, int top, const char* const* rows, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; rows[y][x]; ++x)
            if (rows[y][x] != '.') ::SetPixelV(dc, left + x, top + y, ColorOf(rows[y][x]));
}

void PaintLevel(HDC dc, int left, const LevelPicture& p) {
    PaintRows(dc, left + 1, 4, kDigits[p.layer - 2], 7);
    for (int n = 0; n < p.levels; ++n) {
        const int x = left + 7 + 2 * n;
        if (n < p.level)
            for (int y = 11 - 3 * n; y < 13; ++y)
                ::SetPixelV(dc, x, y, ColorOf('B'));
        else
            ::SetPixelV(dc, x, 12, ColorOf('D'));
    }
}

// Paints the command's picture at left (nothing for a command without one).
void PaintPicture(HDC dc, int left, UINT command) {
    for (const Picture& p : kPictures)
        if (p.command == command) return PaintRows(dc, left, 0, p.rows, kHeight);
    for (const LevelPicture& p : kLevels)
        if (p.command == command) return PaintLevel(dc, left, p);
}

} // namespace

void PaintRow(HDC dc, std::span<const WORD> commands) {
    RECT all{0, 0, kWidth * PictureCount(commands), kHeight};
    HBRUSH back = ::CreateSolidBrush(kBackground);
    ::FillRect(dc, &all, back);
    ::DeleteObject(back);
    int left = 0;
    for (WORD id : commands) {
        if (id == 0) continue;
        PaintPicture(dc, left, id);
        left += kWidth;
    }
}

} // namespace toolbar_pictures
