// The display side of a simulated remote tester: the records a tester sends
// while the PC shows its display. Text lines, LEDs and cursors are 0xFC
// answers (codes 0, 1, 2); a monochrome picture goes as bands of 8 rows
// (code 16, a byte per column, top row in the high bit) and a
// picture-complete answer (code 17); colour data (palette, header, picture
// blocks) goes in 0x96 records (or as 0xFC code 18).
//
//   testersim::MonoPicture pic(128, 64);
//   pic.Set(3, 5);
//   tester.SendRecords(testersim::MonoPictureRecords(pic));
//   testersim::ColorPicture screen;   // 320 x 240, 4 bits a pixel
//   tester.SendRecords(testersim::FullScreenRecords(screen, palette, {.language = 2, .last = true}));
#pragma once

#include "testersim.h"

#include <string>
#include <vector>

namespace testersim {

struct MonoPicture {
    MonoPicture(int width, int height) : width(width), height(height), bits(size_t(width * height), 0) {}
    void Set(int x, int y, bool on = true) {
        if (x >= 0 && y >= 0 && x < width && y < height) bits[size_t(y * width + x)] = on;
    }
    bool At(int x, int y) const { return bits[size_t(y * width + x)] != 0; }
    int width, height;
    std::vector<uint8_t> bits;
};

struct ColorPicture {
    static constexpr int kWidth = 320, kHeight = 240;
    ColorPicture() : pixels(size_t(kWidth * kHeight), 0) {}
    void Set(int x, int y, uint8_t colour) { pixels[size_t(y * kWidth + x)] = colour & 15; }
    uint8_t At(int x, int y) const { return pixels[size_t(y * kWidth + x)]; }
    // The tester's image: rows of 160 bytes from the top, two pixels a byte
    // (the left one in the high nibble), each byte pair swapped.
    Bytes Image() const;
    std::vector<uint8_t> pixels;
};

struct ScreenHeader {
    uint16_t x0 = 0, y0 = 0, x1 = 320, y1 = 240;
    uint8_t language = 0;
    bool last = false;
};

// 0xFC answers.
SimRecord TextLinesRecord(const std::vector<std::pair<uint8_t, std::string>>& lines);
SimRecord LedRecord(uint8_t led, uint8_t state);
SimRecord CursorRecord(uint8_t cursor, uint8_t position);
// The bands of the picture, then the picture-complete answer.
std::vector<SimRecord> MonoPictureRecords(const MonoPicture& picture);

// Colour data in 0x96 records: palette 0 (16 times red, green, blue).
SimRecord PaletteRecord(const Bytes& palette48);
// A header, then the whole screen in 1024-byte blocks.
std::vector<SimRecord> FullScreenRecords(const ColorPicture& picture, const ScreenHeader& header);
// A header for the rectangle, then its rows in blocks of blockSize bytes.
std::vector<SimRecord> RectangleRecords(const ColorPicture& picture, const ScreenHeader& rect,
                                        size_t blockSize);

// Pictures the simulator draws for scripts and for a person trying the
// program: a frame round the display with a bar whose place follows n.
MonoPicture DemoMonoPicture(int width, int height, int n);
ColorPicture DemoColorPicture(int n);
Bytes DemoPalette();
// What a tester's display shows after the n-th key: for a monochrome
// display of width x height a text line, an LED and the picture; for the
// colour display (width 320) the palette and a full screen.
std::vector<SimRecord> DemoDisplayRecords(int width, int height, uint8_t key, int n);

} // namespace testersim
