/*
 * Turns the display's picture into a complete bitmap image in memory and then saves it. Monochrome
 * rows are shifted bit by bit to make room for the frame and stored bottom row first, whereas the
 * colour block is copied unchanged behind its header and palette. A builder returns an empty
 * vector for geometry it can't fit, and SaveImage gives up on that before asking for a path.
 */
#include "bmpfile.h"

#include <afxdlgs.h>

#include "win/file_replace.h"

#include <cstring>

namespace {

void Put16(std::vector<BYTE>& b, size_t at, DWORD v) {
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}

void Put32(std::vector<BYTE>& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = BYTE(v >> (8 * i));
}

// The bitmap file header and information header shared by both layouts.
void PutHeaders(std::vector<BYTE>& b, DWORD fileSize, DWORD offset, int width, int height, WORD bits,
                DWORD resolution, DWORD colours, DWORD important) {
    b[0] = 0x42;
    b[1] = 0x4D;
    Put32(b, 2, fileSize);
    Put32(b, 10, offset);
    Put32(b, 14, 40);
    Put32(b, 18, DWORD(width));
    // A positive height means the rows run from the bottom up, which is why the row builders count
    // down. Header fields not set here stay 0 from the zero-filled image, among them the
    // compression.
    Put32(b, 22, DWORD(height));
    Put16(b, 26, 1);
    Put16(b, 28, bits);
    Put32(b, 38, resolution);
    Put32(b, 42, resolution);
    Put32(b, 46, colours);
    Put32(b, 50, important);
}

// A source byte; the picture buffer ends after BMP_MONO_SOURCE_SIZE bytes.
BYTE Src(const BYTE* bits, long at) {
    return at >= 0 && at < BMP_MONO_SOURCE_SIZE ? bits[at] : 0;
}

// Row 0 and the top row: a dark line of 8N + 6 pixels.
void FrameLine(BYTE* row, int n) {
    memset(row, 0xFF, size_t(n));
    row[n] = 0xFC;
}

void FrameSides(BYTE* row, int n) {
    row[0] = 0x80;
    row[n] = 0x04;
}

// The text family's framed picture: the source moved left by 6 pixels.
bool FramedRows(const BYTE* bits, int w, int h, BYTE* rows) {
    // p is the source stride, s the file stride, n the full bytes in a frame line. A width of 129
    // gives p = 18, s = 20 and n = 16, so the frame is 8 * 16 + 6 = 134 pixels wide, the w + 5 of
    // the header.
    const int p = (w + 15) / 8, s = p + 2, n = s - 4, r = h + 6;
    if (n < 1 || long(r) * s > BMP_MONO_ROWS_SIZE) return false;
    FrameLine(rows, n);
    FrameLine(rows + (r - 1) * s, n);
    FrameSides(rows + s, n);
    // Source row 0 lands just below the top frame line. With h = 64, r is 70 and o runs from 68 to
    // 2, so 67 source rows (h + 3) are read.
    for (int o = r - 2, src = 0; o >= 2; --o, ++src) {
        BYTE* row = rows + o * s;
        const long a = long(src) * p;
        row[0] = 0x80;
        for (int i = 0; i < n; ++i)
            row[i] |= BYTE(Src(bits, a + i) << 6 | Src(bits, a + i + 1) >> 2);
        // 0x10 shifted right by 2 becomes 0x04, the right frame pixel.
        row[n] = BYTE(Src(bits, a + n) << 6 | (Src(bits, a + n + 1) | 0x10) >> 2);
    }
    return true;
}

// The LED family's plain picture: the source moved right by 3 pixels.
bool PlainRows(const BYTE* bits, int w, int h, BYTE* rows) {
    const int p = w / 8, n = p, s = n + 4, r = h + 6;
    if (n < 1 || h < 0 || long(r) * s > BMP_MONO_ROWS_SIZE) return false;
    FrameLine(rows, n);
    FrameLine(rows + (r - 1) * s, n);
    for (int o : {1, 2, r - 3, r - 2})
        FrameSides(rows + o * s, n);
    // Exactly h source rows fit between the blank ones: with h = 64, o runs from 66 to 3.
    for (int o = r - 4, src = 0; o >= 3; --o, ++src) {
        BYTE* row = rows + o * s;
        const long a = long(src) * p;
        row[0] = BYTE(0x80 | Src(bits, a) >> 3);
        for (int i = 1; i < n; ++i)
            row[i] = BYTE(Src(bits, a + i - 1) << 5 | Src(bits, a + i) >> 3);
        // Src(bits, a + n) is already the next source row; the mask 0xE4 keeps this row's last
        // three pixels and drops that row's bits, and 0x04 is the right frame pixel.
        row[n] = BYTE(((Src(bits, a + n - 1) << 5 | Src(bits, a + n) >> 3) & 0xE4) | 0x04);
    }
    return true;
}

} // namespace

std::vector<BYTE> CBmpFile::BuildMonochrome(const BYTE* bits, const DISPLAY_PARAMS& params) {
    std::vector<BYTE> image(BMP_MONO_FILE_SIZE, 0);
    const int w = params.nWidth, h = params.nHeight;
    if (!bits || w < 0 || h < 0 || w > 8 * BMP_MONO_ROWS_SIZE || h > BMP_MONO_ROWS_SIZE) return {};
    BYTE* rows = image.data() + BMP_MONO_HEADER_SIZE;
    bool ok = params.bScaledPainting ? PlainRows(bits, w, h, rows) : FramedRows(bits, w, h, rows);
    if (!ok) return {};
    PutHeaders(image, BMP_MONO_FILE_SIZE, BMP_MONO_HEADER_SIZE, params.bScaledPainting ? w + 6 : w + 5, h + 6,
               1, 0, 2, 2);
    // Palette entries are blue, green, red, 0. A clear bit selects light, a set bit dark.
    const BYTE light[4] = {191, 191, 191, 0}, dark[4] = {64, 64, 64, 0};
    memcpy(image.data() + 54, light, 4);
    memcpy(image.data() + 58, dark, 4);
    return image;
}

std::vector<BYTE> CBmpFile::BuildColor(const BYTE* block, const DISPLAY_PARAMS& params, const BYTE* palette) {
    const int w = params.nWidth, h = params.nHeight;
    if (!block || !palette || w < 0 || h < 0 || w > 0x10000 || h > 0x10000) return {};
    std::vector<BYTE> image(BMP_COLOR_HEADER_SIZE + BMP_COLOR_BLOCK_SIZE, 0);
    // Four bits per pixel, rows padded to w + 8 pixels: 320 by 240 gives 328 * 242 / 2 = 39688
    // bytes, the size of the block.
    const DWORD fileSize = DWORD((long(w) + 8) * (long(h) + 2) / 2 + BMP_COLOR_HEADER_SIZE);
    PutHeaders(image, fileSize, BMP_COLOR_HEADER_SIZE, w + 2, h + 2, 4, 5668, 16, 0);
    for (int i = 0; i < 16; ++i) {
        image[54 + 4 * i] = palette[3 * i + 2];
        image[55 + 4 * i] = palette[3 * i + 1];
        image[56 + 4 * i] = palette[3 * i];
    }
    // Copies the full block size whatever the geometry, so the caller's buffer must hold that
    // much, already laid out as bitmap rows.
    memcpy(image.data() + BMP_COLOR_HEADER_SIZE, block, BMP_COLOR_BLOCK_SIZE);
    return image;
}

namespace {

// The save dialog's path; empty on cancel.
CString AskBmpPath() {
    CFileDialog dlg(FALSE, u"bmp", nullptr, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN,
                    u"Bmp Files (*.bmp)|*.bmp|All Files (*.*)|*.*||", nullptr);
    return dlg.DoModal() == IDOK ? dlg.GetPathName() : CString();
}

} // namespace

BOOL CBmpFile::SaveMonochrome(const BYTE* bits, const DISPLAY_PARAMS* params) {
    if (!bits || !params) return FALSE;
    std::vector<BYTE> image = BuildMonochrome(bits, *params);
    return SaveImage(image, CString());
}

BOOL CBmpFile::SaveImage(const std::vector<BYTE>& image, CString name) {
    m_dwError = 0;
    if (image.empty()) return FALSE;
    if (name.IsEmpty()) name = AskBmpPath();
    if (name.IsEmpty()) return FALSE;
    m_strPath = name;
    if (qx::ReplaceFileContents(name, image.data(), image.size())) return TRUE;
    // The fallback keeps a failed write from reporting 0, which stands for a save that was never
    // tried.
    m_dwError = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    return FALSE;
}

BOOL CBmpFile::SaveColor(const BYTE* block, const DISPLAY_PARAMS* params, const BYTE* palette, CString name) {
    if (!block || !params || !palette) return FALSE;
    std::vector<BYTE> image = BuildColor(block, *params, palette);
    return SaveImage(image, name);
}
