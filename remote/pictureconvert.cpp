#include "pictureconvert.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kColorRowBytes = kColorWidth / 2;

// Transposes up to 8 column bytes of one band into the bytes of its 8 rows:
// bit 7-r of column byte k becomes bit 7-k of the byte of row r.
void TransposeInto(const BYTE* columns, int count, BYTE* firstRow, int stride, int rows) {
    for (int r = 0; r < rows; ++r) {
        BYTE out = 0;
        for (int k = 0; k < count; ++k)
            if (columns[k] & (0x80 >> r)) out |= BYTE(0x80 >> k);
        firstRow[r * stride] = out;
    }
}

// Rows of the band b that lie inside a picture of the given height from
// the row the band starts at.
int RowsInside(int firstRow, int height) {
    return std::min(8, std::max(0, height - firstRow));
}

} // namespace

SIZE PlainPictureSize(const DISPLAY_PARAMS& p) {
    return SIZE{p.nWidth, p.nHeight};
}

SIZE FramedPictureSize(const DISPLAY_PARAMS& p) {
    return SIZE{p.nWidth + 15, p.nHeight + 3};
}

bool MonoPictureFits(SIZE size) {
    return size.cx > 0 && size.cy > 0 && size.cx <= 4096 && size.cy <= 4096 &&
           (size.cx / 8) * size.cy <= PICTURE_MONO_BITS_SIZE;
}

MonoBits PlainRows(const BYTE* bands, const DISPLAY_PARAMS& params) {
    MonoBits out{};
    const int width = params.nWidth, height = params.nHeight;
    const int rowBytes = width / 8;
    // Every band read must lie in the band buffer, every row written in the
    // output.
    if (!bands || !MonoPictureFits(PlainPictureSize(params)) ||
        ((height + 7) / 8) * width > PICTURE_MONO_BITS_SIZE)
        return out;
    for (int b = 0; 8 * b < height; ++b)
        for (int g = 0; g < rowBytes; ++g)
            TransposeInto(bands + b * width + 8 * g, 8, out.data() + 8 * b * rowBytes + g, rowBytes,
                          RowsInside(8 * b, height));
    return out;
}

MonoBits FramedRows(const BYTE* bands, const DISPLAY_PARAMS& params) {
    MonoBits out{};
    const SIZE size = FramedPictureSize(params);
    const int width = params.nWidth;
    const int rowBytes = int(size.cx / 8);
    if (!bands || rowBytes < 2 || !MonoPictureFits(size)) return out;
    // The source bytes a band row uses: 8 for each middle byte, 1 for the last.
    const int used = 8 * (rowBytes - 2) + 1;
    for (int b = 0; 2 + 8 * b < params.nHeight + 2; ++b) {
        const BYTE* band = bands + b * width;
        if (b * width + used > PICTURE_MONO_BITS_SIZE) break;
        const int firstRow = 2 + 8 * b;
        const int rows = RowsInside(firstRow, int(size.cy) - 1);
        BYTE* row = out.data() + firstRow * rowBytes;
        for (int g = 1; g <= rowBytes - 2; ++g)
            TransposeInto(band + 8 * (g - 1), 8, row + g, rowBytes, rows);
        TransposeInto(band + 8 * (rowBytes - 2), 1, row + rowBytes - 1, rowBytes, rows);
    }
    return out;
}

void ColorRows(const BYTE* image, BYTE* out) {
    memset(out, 0, PICTURE_COLOR_BITS_SIZE);
    if (!image) return;
    for (int y = 0; y < kColorHeight; ++y) {
        const BYTE* src = image + (kColorHeight - 1 - y) * kColorRowBytes;
        BYTE* dst = out + y * kColorRowBytes;
        for (int x = 0; x < kColorRowBytes; x += 2) {
            dst[x] = src[x + 1];
            dst[x + 1] = src[x];
        }
    }
}
