/*
 * Builds the records with which a simulated tester draws its display: short answers for text,
 * LEDs, cursors and monochrome bands, and numbered block transfers for colour pictures. Each
 * public builder fills a payload and hands it to one of two wrappers, which add the record type
 * and the leading bytes. For colour, the picture becomes the tester's byte image, the image is cut
 * into blocks, and a header with the block count goes in front. Nothing is kept between calls; the
 * caller sends the records in the order returned.
 */
#include "simdisplay.h"
#include "simrecords.h"

#include <algorithm>

namespace testersim {

namespace {

constexpr uint8_t kNotify = 0x96;
constexpr uint8_t kTextLines = 0, kLed = 1, kCursor = 2, kBand = 16, kPictureDone = 17;
constexpr uint8_t kColorFormat = 2;
enum : uint8_t { kPalette = 0, kHeader = 1, kBlock = 2 };
constexpr size_t kTextEntryChars = 25;
constexpr size_t kFullScreenBlock = 1024;
constexpr int kRowBytes = ColorPicture::kWidth / 2;

SimRecord Answer(uint8_t code, const Bytes& payload) {
    Bytes data = {0, code};
    data.insert(data.end(), payload.begin(), payload.end());
    return SimRecord{kRemoteAnswer, data, false};
}

// A 0x96 record of colour data: {0, 0, kind, length, format, body}.
SimRecord ColorRecord(uint8_t kind, const Bytes& body) {
    // The length covers the body alone, not the format byte that stands between them: a header's
    // 13-byte body gives 13.
    Bytes data = {0, 0, kind};
    Put16(data, uint16_t(body.size()));
    data.push_back(kColorFormat);
    data.insert(data.end(), body.begin(), body.end());
    return SimRecord{kNotify, data, false};
}

SimRecord HeaderRecord(const ScreenHeader& h, uint8_t mode, uint16_t blocks) {
    Bytes body;
    Put16(body, h.x0);
    Put16(body, h.y0);
    Put16(body, h.x1);
    Put16(body, h.y1);
    body.push_back(h.language);
    body.push_back(mode);
    Put16(body, blocks);
    body.push_back(h.last ? 1 : 0);
    return ColorRecord(kHeader, body);
}

// Each block's body starts with its number, so its length field is two more than its share of the
// picture. blockSize must be above 0, as the loop advances by it. The 38400 bytes of a full screen
// in blocks of 1024 give 38 blocks, the last with 512 bytes.
std::vector<SimRecord> Blocks(const Bytes& bytes, size_t blockSize) {
    std::vector<SimRecord> out;
    uint16_t number = 0;
    for (size_t at = 0; at < bytes.size(); at += blockSize, ++number) {
        Bytes body;
        Put16(body, number);
        body.insert(body.end(), bytes.begin() + long(at),
                    bytes.begin() + long(std::min(bytes.size(), at + blockSize)));
        out.push_back(ColorRecord(kBlock, body));
    }
    return out;
}

} // namespace

Bytes ColorPicture::Image() const {
    Bytes image(size_t(kRowBytes * kHeight), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int c = 0; c < kRowBytes; ++c) {
            const uint8_t byte = uint8_t(At(2 * c, y) << 4 | At(2 * c + 1, y));
            // c ^ 1 swaps neighbours: pixels 0 and 1 form byte 0, which is stored at place 1, and
            // pixels 2 and 3 go to place 0.
            image[size_t(y * kRowBytes + (c ^ 1))] = byte;
        }
    return image;
}

SimRecord TextLinesRecord(const std::vector<std::pair<uint8_t, std::string>>& lines) {
    Bytes payload = {uint8_t(lines.size())};
    for (const auto& [line, text] : lines) {
        payload.push_back(line);
        // An entry has a fixed width: shorter text is filled with zeros, longer text is cut, and a
        // text of 25 characters has no zero after it.
        for (size_t i = 0; i < kTextEntryChars; ++i)
            payload.push_back(i < text.size() ? uint8_t(text[i]) : 0);
    }
    return Answer(kTextLines, payload);
}

SimRecord LedRecord(uint8_t led, uint8_t state) {
    return Answer(kLed, {led, state});
}

SimRecord CursorRecord(uint8_t cursor, uint8_t position) {
    return Answer(kCursor, {cursor, position});
}

std::vector<SimRecord> MonoPictureRecords(const MonoPicture& p) {
    std::vector<SimRecord> out;
    // A height that is no multiple of 8 still gets a band for its rest: 60 rows make 8 bands, the
    // last with 4 rows in the high bits and zeros below.
    for (int band = 0; 8 * band < p.height; ++band) {
        Bytes payload = {uint8_t(band)};
        for (int x = 0; x < p.width; ++x) {
            uint8_t column = 0;
            for (int r = 0; r < 8 && 8 * band + r < p.height; ++r)
                if (p.At(x, 8 * band + r)) column |= uint8_t(0x80 >> r);
            payload.push_back(column);
        }
        out.push_back(Answer(kBand, payload));
    }
    out.push_back(Answer(kPictureDone, {}));
    return out;
}

SimRecord PaletteRecord(const Bytes& palette48) {
    Bytes body = {0};
    body.insert(body.end(), palette48.begin(), palette48.end());
    return ColorRecord(kPalette, body);
}

std::vector<SimRecord> FullScreenRecords(const ColorPicture& picture, const ScreenHeader& header) {
    const Bytes image = picture.Image();
    std::vector<SimRecord> blocks = Blocks(image, kFullScreenBlock);
    std::vector<SimRecord> out{HeaderRecord(header, 0, uint16_t(blocks.size()))};
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

std::vector<SimRecord> RectangleRecords(const ColorPicture& picture, const ScreenHeader& rect,
                                        size_t blockSize) {
    // The rectangle's rows of the image, one after the other; x0 counts bytes
    // from the row start as the tester addresses them.
    const Bytes image = picture.Image();
    // The width is halved from pixels to bytes, while x0 is added below as it stands: x0 10 and x1
    // 50 at row 2 give 20 bytes from 330 on.
    const int rowBytes = (int(rect.x1) - int(rect.x0)) / 2;
    Bytes bytes;
    for (int y = rect.y0; y < rect.y1 && y < ColorPicture::kHeight; ++y)
        for (int c = 0; c < rowBytes; ++c) {
            const int at = y * kRowBytes + rect.x0 + c;
            // A rectangle that runs past the end of the image gets zeros, so that its last rows
            // keep their full length.
            bytes.push_back(at < int(image.size()) ? image[size_t(at)] : 0);
        }
    std::vector<SimRecord> blocks = Blocks(bytes, blockSize);
    std::vector<SimRecord> out{HeaderRecord(rect, 1, uint16_t(blocks.size()))};
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

MonoPicture DemoMonoPicture(int width, int height, int n) {
    MonoPicture p(width, height);
    for (int x = 0; x < width; ++x) {
        p.Set(x, 0);
        p.Set(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        p.Set(0, y);
        p.Set(width - 1, y);
    }
    // The bar moves 7 columns a step and wraps inside the frame: at width 128, n 3 puts it at
    // column 23 and n 18 at column 8. The max keeps the divisor above 0 for widths of 8 or less.
    const int bar = 2 + (n * 7) % std::max(1, width - 8);
    for (int y = 2; y < height - 2; ++y)
        for (int x = bar; x < bar + 4 && x < width - 1; ++x)
            p.Set(x, y);
    return p;
}

ColorPicture DemoColorPicture(int n) {
    ColorPicture p;
    for (int y = 0; y < ColorPicture::kHeight; ++y)
        for (int x = 0; x < ColorPicture::kWidth; ++x)
            p.Set(x, y, uint8_t((x / 20 + y / 20 + n) % 16));
    return p;
}

Bytes DemoPalette() {
    Bytes palette;
    for (int i = 0; i < 16; ++i) {
        palette.push_back(uint8_t(i * 16));
        palette.push_back(uint8_t(255 - i * 16));
        palette.push_back(uint8_t((i * 64) % 256));
    }
    return palette;
}

std::vector<SimRecord> DemoDisplayRecords(int width, int height, uint8_t key, int n) {
    if (width == ColorPicture::kWidth) {
        std::vector<SimRecord> out{PaletteRecord(DemoPalette())};
        // A rectangle: the colour display shows rectangle transfers.
        auto screen = RectangleRecords(DemoColorPicture(n), ScreenHeader{0, 0, 320, 240}, 1000);
        out.insert(out.end(), screen.begin(), screen.end());
        return out;
    }
    std::vector<SimRecord> out{TextLinesRecord({{0, "Key " + std::to_string(key)}}),
                               LedRecord(uint8_t(n % 5), uint8_t(n % 2 ? 0x15 : 1))};
    auto picture = MonoPictureRecords(DemoMonoPicture(width, height, n));
    out.insert(out.end(), picture.begin(), picture.end());
    return out;
}

} // namespace testersim
